/*
 * Builds the main window and wires it to the core. Both constructors end in Build, which makes the
 * fields, the command column and the menu, connects the labels and then creates the core that
 * works on those widgets. A label's click and a menu item both arrive at Run with a Command, so
 * the commands' own work lies elsewhere. One AnchorSet serves what stands on Panel1 and another
 * the labels inside Panel2. The order of the steps matters, because later ones use pointers that
 * earlier ones set.
 */
#include "Unit1Core.h"

#include "CommandMenus.h"

#include "platform/Anchors.h"
#include "platform/Fonts.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

using velmora::platform::AnchorBottom;
using velmora::platform::AnchorLeft;
using velmora::platform::AnchorRight;
using velmora::platform::AnchorSet;
using velmora::platform::AnchorTop;
using velmora::platform::CommandLabel;
using velmora::platform::DesignFont;
using velmora::platform::MemoField;
using velmora::platform::ScrollBars;

// Neither constructor sets this, so it stays null until whoever creates the window assigns it.
TForm1* Form1 = nullptr;

namespace {

// Sizes in pixels at 96 dpi.
constexpr QSize kClientSize{644, 412};
// Pixels are points times 96/72, rounded: 8 pt gives 10.67, so 11; 10 pt gives 13.33, so 13; 12 pt
// gives 16 exactly.
constexpr int kFormFont = 11;    // 8 pt
constexpr int kFieldFont = 13;   // 10 pt
constexpr int kCommandFont = 16; // 12 pt
// Labels in a group stand 26 pixels apart, so this height leaves 6 between neighbours.
constexpr int kCommandHeight = 20;
const QColor kAqua{0, 255, 255};
const QColor kNavy{0, 0, 128};
const QColor kRed{255, 0, 0};

// Starts from the widget's own palette so that its other colours are kept. Without the auto-fill
// flag a plain child widget would leave its background unpainted and the colour would not show.
void FillWith(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A caption over a field: as wide as its text, centred where the design
// centred it, so that another face's widths do not push it off centre.
QLabel* Caption(const QString& text, QRect designed, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(DesignFont(kFieldFont));
    // Measured after the font is set, since the metrics are those of the label's font. Half the
    // difference in width shifts the left edge: a caption designed at x 264, 38 wide, whose text
    // measures 44 goes to 264 + (38 - 44) / 2 = 261, and its centre stays at 283.
    const int width = label->fontMetrics().horizontalAdvance(text);
    label->setGeometry(designed.x() + (designed.width() - width) / 2, designed.y(), width,
                       designed.height());
    return label;
}

} // namespace

// dialogs_ refers to the object ownDialogs_ holds, so ownDialogs_ must stay declared before it in
// the class: members are initialised in the order of declaration.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), ownDialogs_(std::make_unique<velmora::dialogs::QtDialogs>(this)),
      dialogs_(*ownDialogs_) {
    Build();
}

// ownDialogs_ stays null; the caller keeps the dialogs and must let them outlive the window.
TForm1::TForm1(velmora::dialogs::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    Build();
}

// The components come first because ConnectLabels and ConnectCore both read the widget pointers.
// The labels may be connected before the core exists, as connecting only stores a call to Run for
// later. Start needs the core and comes after it.
void TForm1::Build() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmora 3"));
    setWindowIcon(QIcon(QStringLiteral(":/velmora.svg")));
    CreateComponents();
    ConnectLabels();
    ConnectCore();
    core_->window.Start();
    setAcceptDrops(true);
}

// Defaulted in this file because the unique_ptr needs the whole of Core to delete it, and the
// window's header only declares that type. Members go before the base class deletes the child
// widgets, so the core is gone before the widgets it points to.
TForm1::~TForm1() = default;

void TForm1::CreateComponents() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    FillWith(Panel1, kAqua);
    Panel1->setFont(DesignFont(kFormFont));
    Panel1->setMinimumSize(kClientSize);
    Panel1->resize(kClientSize);
    setCentralWidget(Panel1);
    // Made before the two columns, which add their widgets to it, and given the design size that
    // their coordinates are based on.
    panel1Anchors_ = new AnchorSet(Panel1, kClientSize);

    CreateFieldColumn();
    CreateCommandColumn();
    // Must precede the resize below, which adds the menu bar's height to that of the panel.
    CreateMenu();

    // The window starts at its smallest size, centred on the screen.
    resize(kClientSize.width(), kClientSize.height() + MainMenu1->sizeHint().height());
    // Without a screen the window stays where the system puts it. Otherwise the two centres are
    // made to meet: for an available area of 1920 by 1040 at the origin and a menu bar 20 high,
    // the centres are (959, 519) and (321, 215), so the window moves to (638, 304). The window's
    // frame is not counted.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::CreateFieldColumn() {
    // Created in the order of the Tab key, which moves from the check box
    // to the code field to the text field: a window's focus chain follows
    // the order in which its widgets were made.
    CheckBox1 = new QCheckBox(QStringLiteral("Lines"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(32, 390, 81, 17);
    CheckBox1->setFont(DesignFont(kFieldFont));

    Label2 = Caption(QStringLiteral("CODE"), {264, 217, 38, 16}, Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Shares the row of Label2 and starts hidden. The core receives both and can swap them when
    // the code is hidden or shown.
    Label1 = Caption(QStringLiteral("THE CODE IS LATENT"), {203, 217, 140, 16}, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();

    memo2 = new MemoField(Panel1);
    memo2->setObjectName(QStringLiteral("memo2"));
    memo2->setGeometry(8, 235, 538, 150);
    memo2->setFont(DesignFont(kFieldFont));
    memo2->SetScrollBars(ScrollBars::Vertical);
    memo2->SetAccessibleName(QStringLiteral("Code"));

    Label3 = Caption(QStringLiteral("THE TEXT"), {244, 3, 66, 16}, Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = Caption(QStringLiteral("THE TEXT IS LATENT"), {208, 3, 137, 16}, Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();

    Memo1 = new MemoField(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 20, 538, 195);
    Memo1->setFont(DesignFont(kFieldFont));
    Memo1->SetScrollBars(ScrollBars::Both);
    Memo1->SetAccessibleName(QStringLiteral("Text"));

    // Added once every widget has its designed place. Memo1 alone in this column is tied to both
    // top and bottom; the code field, its captions and the check box are tied to the bottom.
    panel1Anchors_->Add(Label3, AnchorTop);
    panel1Anchors_->Add(Label4, AnchorTop);
    panel1Anchors_->Add(Memo1, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    panel1Anchors_->Add(Label2, AnchorBottom);
    panel1Anchors_->Add(Label1, AnchorBottom);
    panel1Anchors_->Add(memo2, AnchorLeft | AnchorRight | AnchorBottom);
    panel1Anchors_->Add(CheckBox1, AnchorLeft | AnchorBottom);
}

void TForm1::CreateCommandColumn() {
    // Placed at x 552, a width of 92 reaches the client's right edge at 644; the height of 407
    // stops 5 pixels short of its bottom at 412.
    constexpr QSize kColumnSize{92, 407};
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::NoFrame);
    // Unfilled: the column stands on the panel's raised edge, which must
    // show through along the top and the right as on the rest of the panel.
    Panel2->setGeometry(QRect(QPoint(552, 0), kColumnSize));
    panel1Anchors_->Add(Panel2, AnchorTop | AnchorRight | AnchorBottom);
    // The labels are placed in the coordinates of Panel2, so they need a set of their own, based
    // on the column's size.
    panel2Anchors_ = new AnchorSet(Panel2, kColumnSize);

    // Makes one label of the column. The font is set before the label is fitted, because the width
    // of a caption depends on it.
    const auto command = [this](const char* name, const QString& caption, QPoint place,
                                unsigned anchors) {
        auto* label = new CommandLabel(caption, Panel2);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(DesignFont(kCommandFont));
        label->move(place);
        label->FitToCaption(kCommandHeight);
        panel2Anchors_->Add(label, anchors);
        return label;
    };
    // The text's commands keep to the top of the column and the code's, with Close, to the bottom,
    // each group beside its own field.
    constexpr unsigned kUpper = AnchorLeft | AnchorTop;
    constexpr unsigned kLower = AnchorLeft | AnchorBottom;
    Label5 = command("Label5", QStringLiteral("Open"), {18, 20}, kUpper);
    Label6 = command("Label6", QStringLiteral("Save"), {18, 46}, kUpper);
    Label7 = command("Label7", QStringLiteral("Cipher"), {18, 72}, kUpper);
    Label8 = command("Label8", QStringLiteral("Decode"), {18, 98}, kUpper);
    Label23 = command("Label23", QStringLiteral("Allocate"), {18, 124}, kUpper);
    // "Hide" and "Show" take the same place, here and again for the code at (12, 295), so one of
    // each pair must be hidden at any time.
    Label10 = command("Label10", QStringLiteral("Hide"), {18, 150}, kUpper);
    Label9 = command("Label9", QStringLiteral("Show"), {18, 150}, kUpper);
    Label11 = command("Label11", QStringLiteral("Clear"), {18, 176}, kUpper);
    Label13 = command("Label13", QStringLiteral("Open"), {12, 243}, kLower);
    Label14 = command("Label14", QStringLiteral("Save"), {12, 269}, kLower);
    Label16 = command("Label16", QStringLiteral("Hide"), {12, 295}, kLower);
    Label15 = command("Label15", QStringLiteral("Show"), {12, 295}, kLower);
    Label25 = command("Label25", QStringLiteral("Allocate"), {12, 321}, kLower);
    Label17 = command("Label17", QStringLiteral("Clear"), {12, 347}, kLower);
    Label18 = command("Label18", QStringLiteral("Close"), {12, 386}, kLower);

    // Both fields start out shown, so "Hide" is the label to offer first.
    Label9->hide();
    Label15->hide();
    velmora::platform::SetTextColor(Label7, kNavy);
    velmora::platform::SetTextColor(Label8, kNavy);
    velmora::platform::SetTextColor(Label18, kRed);
    Label5->setToolTip(QStringLiteral("File dragging the Left button"));
    Label13->setToolTip(QStringLiteral("File dragging, the Left button + Ctrl "));
}

void TForm1::CreateMenu() {
    using velmora::core::Command;
    using velmora::core::Menu;
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Must exist before the two helpers below use it. The callback calls Run, which needs the
    // core, so no command may be triggered until ConnectCore has run.
    menus_ = new velmora::qt::CommandMenus(*this, [this](Command command) { Run(command); });
    const auto menu = [this](const char* name, Menu which) {
        QMenu* m = menus_->MenuOf(which);
        m->setObjectName(QString::fromLatin1(name));
        // In a menu bar a menu is represented by its action, a separate object, so both get the
        // name and either can be found by it.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // The items belong to the command table's menus; this names them and hands back the pointer,
    // which the window keeps for direct access.
    const auto item = [this](const char* name, Command command) {
        QAction* action = menus_->Action(command);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    men1 = menu("men1", Menu::Text);
    met1 = item("met1", Command::OpenText);
    met2 = item("met2", Command::SaveText);
    met3 = item("met3", Command::FontText);
    met4 = item("met4", Command::ColorText);
    met5 = item("met5", Command::CarryText);
    men2 = menu("men2", Menu::Code);
    met6 = item("met6", Command::OpenCode);
    met7 = item("met7", Command::SaveCode);
    met8 = item("met8", Command::FontCode);
    met9 = item("met9", Command::ColorCode);
    met10 = item("met10", Command::CarryCode);
    men3 = menu("men3", Menu::Help);
    men4 = item("men4", Command::Help);
    men5 = item("men5", Command::ProgramSite);
}

// Usable once CreateMenu has run; before that menus_ is null.
QAction* TForm1::Action(velmora::core::Command command) const {
    return menus_->Action(command);
}

// What each label runs; its caption and place are the layout's, its name for
// a screen reader the command table's.
void TForm1::ConnectLabels() {
    using velmora::core::Command;
    const std::pair<CommandLabel*, Command> labels[] = {
        {Label5, Command::OpenText},      {Label6, Command::SaveText},
        {Label7, Command::Cipher},        {Label8, Command::Decode},
        {Label23, Command::AllocateText}, {Label10, Command::HideText},
        {Label9, Command::ShowText},      {Label11, Command::ClearText},
        {Label13, Command::OpenCode},     {Label14, Command::SaveCode},
        {Label16, Command::HideCode},     {Label15, Command::ShowCode},
        {Label25, Command::AllocateCode}, {Label17, Command::ClearCode},
        {Label18, Command::Close},
    };
    for (const auto& [label, command] : labels) {
        const std::string_view name = velmora::core::RowOf(command).accessibleName;
        label->setAccessibleName(
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        // The command is copied into the slot, since the loop's names refer to an array that is
        // gone when this function returns. With the window as context, the connection ends when
        // the window is destroyed.
        connect(label, &CommandLabel::clicked, this, [this, c = command] { Run(c); });
    }
}
