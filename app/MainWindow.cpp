/*
 * Builds the main window in a fixed order: the widgets, the labels' connections, then the core
 * that works on those widgets. Places are pixels in a 644 by 412 panel, and two anchor sets, one
 * for the panel and one for the command column inside it, are told which edges each widget belongs
 * to. Clicks on labels and triggered menu actions meet in Run, so no command is decided here. The
 * core takes the widget pointers when it is constructed, which is why every widget it uses must
 * exist by then.
 */
#include "MainWindowCore.h"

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

MainWindow* theMainWindow = nullptr;

namespace {

// Sizes in pixels at 96 dpi.
constexpr QSize kClientSize{644, 412};
constexpr int kFormFont = 11;    // 8 pt
constexpr int kFieldFont = 13;   // 10 pt
constexpr int kCommandFont = 16; // 12 pt
constexpr int kCommandHeight = 20;
const QColor kAqua{0, 255, 255};
const QColor kNavy{0, 0, 128};
const QColor kRed{255, 0, 0};

// The palette alone is not enough: a child widget does not paint its Window colour unless it fills
// its own background.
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
    // Measured after the font is set, since the width depends on it. For a design of x 264 and
    // width 38, a text 30 wide starts at 264 + 4 = 268; one 44 wide starts at 264 - 3 = 261 and
    // sticks out equally on both sides.
    const int width = label->fontMetrics().horizontalAdvance(text);
    label->setGeometry(designed.x() + (designed.width() - width) / 2, designed.y(), width,
                       designed.height());
    return label;
}

// One of the two fields, in the design's place and face.
MemoField* Field(const QString& name, QRect designed, ScrollBars bars, const QString& spoken,
                 QWidget* parent) {
    auto* field = new MemoField(parent);
    field->setObjectName(name);
    field->setGeometry(designed);
    field->setFont(DesignFont(kFieldFont));
    field->SetScrollBars(bars);
    field->SetAccessibleName(spoken);
    return field;
}

} // namespace

// The reference is bound to the object that ownDialogs_ holds, which works because the class
// declares ownDialogs_ before dialogs_ and members are initialised in that order.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ownDialogs_(std::make_unique<velmora::dialogs::QtDialogs>(this)),
      dialogs_(*ownDialogs_) {
    Build();
}

// ownDialogs_ stays empty here. The window keeps only a reference, so the caller's dialogs must
// outlive it.
MainWindow::MainWindow(velmora::dialogs::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    Build();
}

// The order matters: ConnectLabels uses the labels that CreateComponents makes, ConnectCore hands
// the widgets to the new core, and Start needs that core. Run goes straight through core_, so no
// command may be run before ConnectCore is done.
void MainWindow::Build() {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Velmora 3"));
    setWindowIcon(QIcon(QStringLiteral(":/velmora.svg")));
    CreateComponents();
    ConnectLabels();
    ConnectCore();
    core_->window.Start();
    setAcceptDrops(true);
}

// Defined here and not in the header, where Core is only declared: the unique_ptr needs the
// complete type to delete it.
MainWindow::~MainWindow() = default;

// Makes the panel first, because both columns are its children and register with its anchor set.
// The menu comes last, but before the resize, which reads its height.
void MainWindow::CreateComponents() {
    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    FillWith(panel, kAqua);
    panel->setFont(DesignFont(kFormFont));
    // As the central widget's minimum, this also keeps the whole window from being made smaller
    // than the design.
    panel->setMinimumSize(kClientSize);
    panel->resize(kClientSize);
    setCentralWidget(panel);
    panel1Anchors_ = new AnchorSet(panel, kClientSize);

    CreateFieldColumn();
    CreateCommandColumn();
    CreateMenu();

    // The window starts at its smallest size, centred on the screen.
    resize(kClientSize.width(), kClientSize.height() + mainMenu->sizeHint().height());
    // Done after the resize, as rect() must already have the final size for its centre to be
    // right. The available area leaves out the space that the desktop keeps for its own bars.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::CreateFieldColumn() {
    // Created in the order of the Tab key, which moves from the check box
    // to the code field to the text field: a window's focus chain follows
    // the order in which its widgets were made.
    linesBox = new QCheckBox(QStringLiteral("Lines"), panel);
    linesBox->setObjectName(QStringLiteral("linesBox"));
    linesBox->setGeometry(32, 390, 81, 17);
    linesBox->setFont(DesignFont(kFieldFont));
    // Beside "Lines", the other choice of what "Cipher" makes: which cipher
    // is on shows without opening a menu. Hidden (the designed window) while
    // the classic cipher is on.
    strongCaption = new QLabel(QStringLiteral("Strong"), panel);
    strongCaption->setObjectName(QStringLiteral("strongCaption"));
    strongCaption->setTextFormat(Qt::PlainText);
    strongCaption->setFont(DesignFont(kFieldFont));
    strongCaption->setGeometry(120, 390, 60, 17);
    strongCaption->setAccessibleName(QStringLiteral("Strong cipher on"));
    // Shown and hidden later by the callback that the core gets in its constructor, together with
    // the check mark of the Strong command.
    strongCaption->hide();

    // The two code captions overlap: this one spans x 264 to 302 by design, the latent one 203 to
    // 343 on the same row. The latent one is therefore hidden from the start. The text captions
    // are arranged in the same way.
    codeCaption = Caption(QStringLiteral("CODE"), {264, 217, 38, 16}, panel);
    codeCaption->setObjectName(QStringLiteral("codeCaption"));
    codeLatentCaption = Caption(QStringLiteral("THE CODE IS LATENT"), {203, 217, 140, 16}, panel);
    codeLatentCaption->setObjectName(QStringLiteral("codeLatentCaption"));
    codeLatentCaption->hide();

    // Ends at y 385, which leaves 5 pixels above the check box at 390.
    codeField = Field(QStringLiteral("codeField"), {8, 235, 538, 150}, ScrollBars::Vertical,
                      QStringLiteral("Code"), panel);

    textCaption = Caption(QStringLiteral("THE TEXT"), {244, 3, 66, 16}, panel);
    textCaption->setObjectName(QStringLiteral("textCaption"));
    textLatentCaption = Caption(QStringLiteral("THE TEXT IS LATENT"), {208, 3, 137, 16}, panel);
    textLatentCaption->setObjectName(QStringLiteral("textLatentCaption"));
    textLatentCaption->hide();

    // Made after the code field although it stands above it, for the Tab order. It ends at y 215,
    // just over the code captions at 217.
    textField = Field(QStringLiteral("textField"), {8, 20, 538, 195}, ScrollBars::Both,
                      QStringLiteral("Text"), panel);

    // The text field alone is tied to both top and bottom. What stands above it is tied to the top
    // and what stands below it to the bottom, so a widget added here needs the edge of its own
    // side of the text field.
    panel1Anchors_->Add(textCaption, AnchorTop);
    panel1Anchors_->Add(textLatentCaption, AnchorTop);
    panel1Anchors_->Add(textField, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    panel1Anchors_->Add(codeCaption, AnchorBottom);
    panel1Anchors_->Add(codeLatentCaption, AnchorBottom);
    panel1Anchors_->Add(codeField, AnchorLeft | AnchorRight | AnchorBottom);
    panel1Anchors_->Add(linesBox, AnchorLeft | AnchorBottom);
    panel1Anchors_->Add(strongCaption, AnchorLeft | AnchorBottom);
}

void MainWindow::CreateCommandColumn() {
    // The width fills what is left of the panel, 552 + 92 = 644. The height of 407 stops 5 pixels
    // short of the panel's 412.
    constexpr QSize kColumnSize{92, 407};
    commandColumn = new QFrame(panel);
    commandColumn->setObjectName(QStringLiteral("commandColumn"));
    commandColumn->setFrameStyle(QFrame::NoFrame);
    // Unfilled: the column stands on the panel's raised edge, which must
    // show through along the top and the right as on the rest of the panel.
    commandColumn->setGeometry(QRect(QPoint(552, 0), kColumnSize));
    panel1Anchors_->Add(commandColumn, AnchorTop | AnchorRight | AnchorBottom);
    // The labels are children of the column, so their places count from its corner: x 18 here is x
    // 570 in the panel. That is why the column has an anchor set of its own.
    panel2Anchors_ = new AnchorSet(commandColumn, kColumnSize);

    // Makes one label and registers it. The font is set before the label is fitted to its caption,
    // and the anchors are added last, when the place and size are settled.
    const auto command = [this](const char* name, const QString& caption, QPoint place,
                                unsigned anchors) {
        auto* label = new CommandLabel(caption, commandColumn);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(DesignFont(kCommandFont));
        label->move(place);
        label->FitToCaption(kCommandHeight);
        panel2Anchors_->Add(label, anchors);
        return label;
    };
    // The upper group works on the text field and the lower one on the code field; each is tied to
    // the edge that its field's captions are tied to. Within a group the labels stand 26 pixels
    // apart, and Close stands a little further down.
    constexpr unsigned kUpper = AnchorLeft | AnchorTop;
    constexpr unsigned kLower = AnchorLeft | AnchorBottom;
    openTextLabel = command("openTextLabel", QStringLiteral("Open"), {18, 20}, kUpper);
    saveTextLabel = command("saveTextLabel", QStringLiteral("Save"), {18, 46}, kUpper);
    cipherLabel = command("cipherLabel", QStringLiteral("Cipher"), {18, 72}, kUpper);
    decodeLabel = command("decodeLabel", QStringLiteral("Decode"), {18, 98}, kUpper);
    allocateTextLabel = command("allocateTextLabel", QStringLiteral("Allocate"), {18, 124}, kUpper);
    hideTextLabel = command("hideTextLabel", QStringLiteral("Hide"), {18, 150}, kUpper);
    showTextLabel = command("showTextLabel", QStringLiteral("Show"), {18, 150}, kUpper);
    clearTextLabel = command("clearTextLabel", QStringLiteral("Clear"), {18, 176}, kUpper);
    openCodeLabel = command("openCodeLabel", QStringLiteral("Open"), {12, 243}, kLower);
    saveCodeLabel = command("saveCodeLabel", QStringLiteral("Save"), {12, 269}, kLower);
    hideCodeLabel = command("hideCodeLabel", QStringLiteral("Hide"), {12, 295}, kLower);
    showCodeLabel = command("showCodeLabel", QStringLiteral("Show"), {12, 295}, kLower);
    allocateCodeLabel = command("allocateCodeLabel", QStringLiteral("Allocate"), {12, 321}, kLower);
    clearCodeLabel = command("clearCodeLabel", QStringLiteral("Clear"), {12, 347}, kLower);
    closeLabel = command("closeLabel", QStringLiteral("Close"), {12, 386}, kLower);

    // Hide and Show share one place in each group, (18, 150) and (12, 295), so just one of the two
    // may be visible. Both fields start with Hide.
    showTextLabel->hide();
    showCodeLabel->hide();
    velmora::platform::SetTextColor(cipherLabel, kNavy);
    velmora::platform::SetTextColor(decodeLabel, kNavy);
    velmora::platform::SetTextColor(closeLabel, kRed);
    openTextLabel->setToolTip(QStringLiteral("File dragging the Left button"));
    openCodeLabel->setToolTip(QStringLiteral("File dragging, the Left button + Ctrl "));
}

void MainWindow::CreateMenu() {
    using velmora::core::Command;
    using velmora::core::Menu;
    // The first call to menuBar() creates the bar; CommandMenus then fills this same one.
    mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("mainMenu"));
    // The window becomes the parent of menus_ and deletes it. The lambda calls Run, which needs
    // core_, but that is still empty here: it is enough that nothing is triggered during building.
    menus_ = new velmora::qt::CommandMenus(*this, [this](Command command) { Run(command); });
    // The menu and its entry in the bar are separate objects, so both get the name. The menu must
    // have a row in the core's menu table, or MenuOf throws.
    const auto menu = [this](const char* name, Menu which) {
        QMenu* m = menus_->MenuOf(which);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // For commands that have a menu item or a shortcut in the core's table; for others Action
    // gives nullptr, which has no name to set.
    const auto item = [this](const char* name, Command command) {
        QAction* action = menus_->Action(command);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    textMenu = menu("textMenu", Menu::Text);
    openTextItem = item("openTextItem", Command::OpenText);
    saveTextItem = item("saveTextItem", Command::SaveText);
    textFontItem = item("textFontItem", Command::FontText);
    textColorItem = item("textColorItem", Command::ColorText);
    textCarryItem = item("textCarryItem", Command::CarryText);
    codeMenu = menu("codeMenu", Menu::Code);
    openCodeItem = item("openCodeItem", Command::OpenCode);
    saveCodeItem = item("saveCodeItem", Command::SaveCode);
    codeFontItem = item("codeFontItem", Command::FontCode);
    codeColorItem = item("codeColorItem", Command::ColorCode);
    codeCarryItem = item("codeCarryItem", Command::CarryCode);
    strongItem = item("strongItem", Command::Strong);
    helpMenu = menu("helpMenu", Menu::Help);
    helpItem = item("helpItem", Command::Help);
    programSiteItem = item("programSiteItem", Command::ProgramSite);
}

// Gives nullptr for a command with neither a menu item nor a shortcut, so callers must check
// unless they know the table's row.
QAction* MainWindow::Action(velmora::core::Command command) const {
    return menus_->Action(command);
}

// What each label runs; its caption and place are the layout's, its name for
// a screen reader and its key the command table's.
void MainWindow::ConnectLabels() {
    using velmora::core::Command;
    // The pointers are copied as the array is built, so the labels must exist by now. A label
    // missing from this list would be drawn but would do nothing when clicked.
    const std::pair<CommandLabel*, Command> labels[] = {
        {openTextLabel, Command::OpenText},
        {saveTextLabel, Command::SaveText},
        {cipherLabel, Command::Cipher},
        {decodeLabel, Command::Decode},
        {allocateTextLabel, Command::AllocateText},
        {hideTextLabel, Command::HideText},
        {showTextLabel, Command::ShowText},
        {clearTextLabel, Command::ClearText},
        {openCodeLabel, Command::OpenCode},
        {saveCodeLabel, Command::SaveCode},
        {hideCodeLabel, Command::HideCode},
        {showCodeLabel, Command::ShowCode},
        {allocateCodeLabel, Command::AllocateCode},
        {clearCodeLabel, Command::ClearCode},
        {closeLabel, Command::Close},
    };
    for (const auto& [label, command] : labels) {
        const std::string_view name = velmora::core::RowOf(command).accessibleName;
        label->setAccessibleName(
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        label->SetKeyBinding(
            QString::fromStdString(velmora::core::ShortcutText(velmora::core::KeyOf(command))));
        // The array is gone when a click comes, so the command is captured by value. The new name
        // c is needed because a structured binding cannot be captured directly before C++20.
        connect(label, &CommandLabel::clicked, this, [this, c = command] { Run(c); });
    }
}
