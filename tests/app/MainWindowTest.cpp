// The main window: its look at start, resizing, and the commands that act on
// the fields directly.
#include "WindowFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using velmora::platform::CommandLabel;
using velmora::platform::MemoField;
using velmora::platform::ScrollBars;

namespace {

class MainWindowTest : public WindowFixture {};

TEST_F(MainWindowTest, StartsWithTheDesignedCaptionsMenuAndHints) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Velmora 3"));
    EXPECT_FALSE(form->windowIcon().isNull());

    const std::pair<QLabel*, const char*> captions[] = {
        {form->Label1, "THE CODE IS LATENT"},
        {form->Label2, "CODE"},
        {form->Label3, "THE TEXT"},
        {form->Label4, "THE TEXT IS LATENT"},
        {form->Label5, "Open"},
        {form->Label6, "Save"},
        {form->Label7, "Cipher"},
        {form->Label8, "Decode"},
        {form->Label23, "Allocate"},
        {form->Label10, "Hide"},
        {form->Label9, "Show"},
        {form->Label11, "Clear"},
        {form->Label13, "Open"},
        {form->Label14, "Save"},
        {form->Label16, "Hide"},
        {form->Label15, "Show"},
        {form->Label25, "Allocate"},
        {form->Label17, "Clear"},
        {form->Label18, "Close"},
    };
    for (const auto& [label, caption] : captions)
        EXPECT_EQ(label->text().toStdString(), caption) << label->objectName().toStdString();
    EXPECT_EQ(form->CheckBox1->text(), QStringLiteral("Lines"));

    // The captions with their mnemonics, each item's shortcut after a tab,
    // and "Carry" checkable.
    const std::pair<QMenu*, QStringList> menus[] = {
        {form->men1,
         {" &Text", " &Open\tCtrl+O", " &Save\tCtrl+S", "&Font", "&Color", "C&arry (check mark)"}},
        {form->men2,
         {"&Code", "&Open\tCtrl+Shift+O", "&Save\tCtrl+Shift+S", "&Font", "&Color",
          "C&arry (check mark)"}},
        {form->men3, {"&Help", "&Help\tF1", "Program &site"}},
    };
    for (const auto& [menu, expected] : menus) {
        QStringList seen{menu->title()};
        for (const QAction* action : menu->actions()) {
            QString item = action->text();
            if (!action->shortcut().isEmpty())
                item += "\t" + action->shortcut().toString(QKeySequence::PortableText);
            if (action->isCheckable())
                item += " (check mark)";
            seen << item;
            EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        }
        EXPECT_EQ(seen, expected);
    }

    // Only the two "Open" labels have hints; the code field's ends in a blank.
    for (const auto& [label, caption] : captions) {
        const QString hint = label == form->Label5 ? QStringLiteral("File dragging the Left button")
                             : label == form->Label13
                                 ? QStringLiteral("File dragging, the Left button + Ctrl ")
                                 : QString();
        EXPECT_EQ(label->toolTip(), hint) << label->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, StartsWithEmptyFieldsBothShownAndTheCodeUnchanged) {
    EXPECT_TRUE(form->Memo1->Text().empty());
    EXPECT_TRUE(form->memo2->Text().empty());
    EXPECT_FALSE(form->memo2->Modified());
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->Memo1->GetScrollBars(), ScrollBars::Both);
    EXPECT_EQ(form->memo2->GetScrollBars(), ScrollBars::Vertical);
    EXPECT_EQ(form->Memo1->accessibleName(), QStringLiteral("Text"));
    EXPECT_EQ(form->memo2->accessibleName(), QStringLiteral("Code"));
    for (QWidget* shown :
         {static_cast<QWidget*>(form->Label3), static_cast<QWidget*>(form->Label2),
          static_cast<QWidget*>(form->Label10), static_cast<QWidget*>(form->Label16)})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    for (QWidget* hidden :
         {static_cast<QWidget*>(form->Label4), static_cast<QWidget*>(form->Label1),
          static_cast<QWidget*>(form->Label9), static_cast<QWidget*>(form->Label15)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

TEST_F(MainWindowTest, UsesTheDesignedColoursAndFontSizes) {
    const QColor aqua(0, 255, 255);
    EXPECT_EQ(form->Panel1->palette().color(QPalette::Window), aqua);
    EXPECT_EQ(form->Panel2->palette().color(QPalette::Window), aqua);
    EXPECT_EQ(form->Label7->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(form->Label8->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(form->Label18->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(form->Memo1->BackgroundColor(), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(form->Memo1->font().pixelSize(), 13);
    EXPECT_EQ(form->memo2->font().pixelSize(), 13);
    EXPECT_EQ(form->Label3->font().pixelSize(), 13);
    EXPECT_EQ(form->Label7->font().pixelSize(), 16);
    EXPECT_EQ(form->Label7->height(), 20);
    EXPECT_EQ(form->Label7->cursor().shape(), Qt::PointingHandCursor);
}

// The designed places, for a client area of 644 x 412.
struct Place {
    const char* name;
    QRect designed;
    int growRight; // how many of the extra width's pixels move its left edge
    int growWide;  // ... and widen it
    int growDown;
    int growHigh;
};

TEST_F(MainWindowTest, ResizingKeepsTheAnchorsAndTheMinimumSize) {
    const QSize start = form->Panel1->size();
    ASSERT_EQ(start, QSize(644, 412));
    const QSize frameExtra = form->size() - start;

    const Place places[] = {
        {"Memo1", {8, 20, 538, 195}, 0, 1, 0, 1},
        {"memo2", {8, 235, 538, 150}, 0, 1, 1, 0},
        {"CheckBox1", {32, 390, 81, 17}, 0, 0, 1, 0},
        {"Panel2", {552, 0, 92, 407}, 1, 0, 0, 1},
    };
    const std::pair<CommandLabel*, QPoint> upper[] = {
        {form->Label5, {18, 20}},  {form->Label6, {18, 46}},   {form->Label7, {18, 72}},
        {form->Label8, {18, 98}},  {form->Label23, {18, 124}}, {form->Label10, {18, 150}},
        {form->Label9, {18, 150}}, {form->Label11, {18, 176}},
    };
    const std::pair<CommandLabel*, QPoint> lower[] = {
        {form->Label13, {12, 243}}, {form->Label14, {12, 269}}, {form->Label16, {12, 295}},
        {form->Label15, {12, 295}}, {form->Label25, {12, 321}}, {form->Label17, {12, 347}},
        {form->Label18, {12, 386}},
    };
    const double textCentre = form->Label3->geometry().left() + form->Label3->width() / 2.0;
    const double codeCentre = form->Label2->geometry().left() + form->Label2->width() / 2.0;

    for (const QSize grown : {QSize(0, 0), QSize(200, 150), QSize(37, 411), QSize(0, 0)}) {
        form->resize(start + frameExtra + grown);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->Panel1->size(), start + grown);
        for (const Place& p : places) {
            const QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(p.name));
            ASSERT_NE(w, nullptr) << p.name;
            const QRect expected(p.designed.x() + p.growRight * grown.width(),
                                 p.designed.y() + p.growDown * grown.height(),
                                 p.designed.width() + p.growWide * grown.width(),
                                 p.designed.height() + p.growHigh * grown.height());
            EXPECT_EQ(w->geometry(), expected)
                << p.name << " grown by " << grown.width() << "x" << grown.height();
        }
        for (const auto& [label, place] : upper)
            EXPECT_EQ(label->pos(), place) << label->objectName().toStdString();
        for (const auto& [label, place] : lower)
            EXPECT_EQ(label->pos(), place + QPoint(0, grown.height()))
                << label->objectName().toStdString();
        // The captions stay centred over their fields.
        const double scale = (644.0 + grown.width()) / 644.0;
        EXPECT_NEAR(form->Label3->geometry().left() + form->Label3->width() / 2.0,
                    textCentre * scale, 1.0);
        EXPECT_EQ(form->Label3->y(), 3);
        EXPECT_NEAR(form->Label2->geometry().left() + form->Label2->width() / 2.0,
                    codeCentre * scale, 1.0);
        EXPECT_EQ(form->Label2->y(), 217 + grown.height());
        // The command column stands below the menu bar, which keeps the
        // window's whole width.
        const QRect column(form->Panel2->mapTo(form.get(), QPoint(0, 0)), form->Panel2->size());
        EXPECT_EQ(form->MainMenu1->geometry().width(), form->width());
        EXPECT_FALSE(column.intersects(form->MainMenu1->geometry()));
    }

    form->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Panel1->size(), QSize(644, 412)) << "the window cannot be made smaller";
}

// The menu bar spans the window's width, and below it the panel's raised
// edge runs unbroken along the top and the right, the command column
// included: at the start and at every size.
TEST_F(MainWindowTest, MenuBarAndPanelEdgeSpanTheWindowAtEverySize) {
    const QSize start = form->size();
    for (const QSize grown : {QSize(0, 0), QSize(200, 150), QSize(37, 0), QSize(0, 0)}) {
        if (form->size() != start + grown) {
            form->resize(start + grown);
            QCoreApplication::processEvents();
        }
        const QRect bar = form->MainMenu1->geometry();
        EXPECT_EQ(bar, QRect(0, 0, form->width(), bar.height())) << "grown " << grown.width();
        const QImage shot = form->grab().toImage();
        const int top = form->Panel1->y();
        const int right = form->width() - 1;
        const QColor light = shot.pixelColor(1, top);
        const QColor dark = shot.pixelColor(right, top + 1);
        EXPECT_NE(light, dark);
        for (int x = 1; x < right; ++x)
            ASSERT_EQ(shot.pixelColor(x, top).name(), light.name()) << "top edge at x " << x;
        for (int y = top + 1; y < form->height() - 1; ++y)
            ASSERT_EQ(shot.pixelColor(right, y).name(), dark.name()) << "right edge at y " << y;
    }
}

TEST_F(MainWindowTest, TabGoesFromTheCheckBoxToTheCodeToTheText) {
    form->CheckBox1->setFocus();
    ASSERT_TRUE(form->CheckBox1->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->memo2->HasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->Memo1->HasFocus());
    EXPECT_TRUE(form->memo2->Text().empty()) << "Tab moves on, it is not typed";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->CheckBox1->hasFocus());
}

// One field's Hide and Show with all the window parts they touch.
struct FieldParts {
    const char* name;
    MemoField* TForm1::*field;
    MemoField* TForm1::*other;
    CommandLabel* TForm1::*hide;
    CommandLabel* TForm1::*show;
    QLabel* TForm1::*caption;
    QLabel* TForm1::*latent;
    CommandLabel* TForm1::*allocate;
};

void PrintTo(const FieldParts& c, std::ostream* os) {
    *os << c.name;
}

const FieldParts kTextField{"Text",          &TForm1::Memo1,  &TForm1::memo2,  &TForm1::Label10,
                            &TForm1::Label9, &TForm1::Label3, &TForm1::Label4, &TForm1::Label23};
const FieldParts kCodeField{"Code",           &TForm1::memo2,  &TForm1::Memo1,  &TForm1::Label16,
                            &TForm1::Label15, &TForm1::Label2, &TForm1::Label1, &TForm1::Label25};

class FieldCommandTest : public WindowFixture, public ::testing::WithParamInterface<FieldParts> {
  protected:
    MemoField* Field() { return (*form).*GetParam().field; }
    MemoField* Other() { return (*form).*GetParam().other; }
    CommandLabel* Label(CommandLabel* TForm1::*member) { return (*form).*member; }
    QLabel* Caption(QLabel* TForm1::*member) { return (*form).*member; }

    void ExpectShown(bool shown) {
        const FieldParts& p = GetParam();
        EXPECT_EQ(Field()->isVisible(), shown);
        EXPECT_EQ(Caption(p.caption)->isVisible(), shown);
        EXPECT_EQ(Caption(p.latent)->isVisible(), !shown);
        EXPECT_EQ(Label(p.hide)->isVisible(), shown);
        EXPECT_EQ(Label(p.show)->isVisible(), !shown);
    }
};

TEST_P(FieldCommandTest, HideAndShowChangeOnlyWhatIsVisible) {
    Field()->SetText(u"kept\r\ntext");
    Field()->SelectAll();
    Type(Other(), QStringLiteral("other"));
    Field()->SetModified(true);
    const bool otherModified = Other()->Modified();

    Click(Label(GetParam().hide));
    ExpectShown(false);
    EXPECT_TRUE(Other()->isVisible());
    EXPECT_EQ(Show(Field()->Text()), "kept\\u000D\\u000Atext");
    EXPECT_EQ(Show(Field()->SelectedText()), "kept\\u000D\\u000Atext");
    EXPECT_TRUE(Field()->Modified());
    EXPECT_EQ(Show(Other()->Text()), "other");
    EXPECT_EQ(Other()->Modified(), otherModified);

    Click(Label(GetParam().show));
    ExpectShown(true);
    EXPECT_EQ(Show(Field()->Text()), "kept\\u000D\\u000Atext");
    EXPECT_TRUE(Field()->Modified());
    EXPECT_TRUE(messages.empty());
}

TEST_P(FieldCommandTest, AllocateFocusesAndSelectsTheWholeText) {
    Field()->SetText(u"line one\r\nline two");
    Click(Label(GetParam().allocate));
    EXPECT_TRUE(Field()->HasFocus());
    EXPECT_EQ(Show(Field()->SelectedText()), "line one\\u000D\\u000Aline two");

    Field()->Clear();
    Click(Label(GetParam().allocate));
    EXPECT_TRUE(Field()->HasFocus());
    EXPECT_TRUE(Field()->SelectedText().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_P(FieldCommandTest, AllocateOnAHiddenFieldSaysSoAndSelectsNothing) {
    Field()->SetText(u"secret");
    Other()->TakeFocus();
    Click(Label(GetParam().hide));
    Click(Label(GetParam().allocate));

    EXPECT_EQ(MessageTexts(),
              std::vector<QString>{QStringLiteral("Cannot focus a disabled or invisible window")});
    EXPECT_TRUE(Field()->SelectedText().empty());
    EXPECT_FALSE(Field()->HasFocus());
    EXPECT_EQ(Show(Field()->Text()), "secret");
    ExpectShown(false);
}

INSTANTIATE_TEST_SUITE_P(BothFields, FieldCommandTest, ::testing::Values(kTextField, kCodeField),
                         CaseName());

TEST_F(MainWindowTest, ClearEmptiesTheFieldAndMarksTheCodeChanged) {
    form->Memo1->SetText(u"text");
    form->memo2->SetText(u"code");
    Click(form->Label11);
    EXPECT_TRUE(form->Memo1->Text().empty());
    EXPECT_EQ(Show(form->memo2->Text()), "code");
    EXPECT_FALSE(form->memo2->Modified());

    Click(form->Label17);
    EXPECT_TRUE(form->memo2->Text().empty());
    EXPECT_TRUE(form->memo2->Modified());

    Click(form->Label11); // already empty: nothing to see
    EXPECT_TRUE(form->Memo1->Text().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, CloseEndsTheWindowWithoutAsking) {
    form->Memo1->SetText(u"unsaved");
    Click(form->Label18);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.empty());
}

} // namespace
