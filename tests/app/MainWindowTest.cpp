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

// Adds nothing to the fixture but the suite's name. GoogleTest makes a new fixture object for each
// test, so a test cannot count on what an earlier one left in it.
class MainWindowTest : public WindowFixture {};

TEST_F(MainWindowTest, StartsWithTheDesignedCaptionsMenuAndHints) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Velmora 3"));
    EXPECT_FALSE(form->windowIcon().isNull());

    // Walked twice: here for the texts and at the end of the test for the hints. A label left out
    // of this table is checked for neither.
    const std::pair<QLabel*, const char*> captions[] = {
        {form->codeLatentCaption, "THE CODE IS LATENT"},
        {form->codeCaption, "CODE"},
        {form->textCaption, "THE TEXT"},
        {form->textLatentCaption, "THE TEXT IS LATENT"},
        {form->openTextLabel, "Open"},
        {form->saveTextLabel, "Save"},
        {form->cipherLabel, "Cipher"},
        {form->decodeLabel, "Decode"},
        {form->allocateTextLabel, "Allocate"},
        {form->hideTextLabel, "Hide"},
        {form->showTextLabel, "Show"},
        {form->clearTextLabel, "Clear"},
        {form->openCodeLabel, "Open"},
        {form->saveCodeLabel, "Save"},
        {form->hideCodeLabel, "Hide"},
        {form->showCodeLabel, "Show"},
        {form->allocateCodeLabel, "Allocate"},
        {form->clearCodeLabel, "Clear"},
        {form->closeLabel, "Close"},
    };
    // "Open", "Save" and others stand in the table twice, so a failure names the label by its
    // object name and not by its caption.
    for (const auto& [label, caption] : captions)
        EXPECT_EQ(label->text().toStdString(), caption) << label->objectName().toStdString();
    EXPECT_EQ(form->linesBox->text(), QStringLiteral("Lines"));

    // The captions with their mnemonics, each item's shortcut after a tab,
    // and "Carry" checkable.
    const std::pair<QMenu*, QStringList> menus[] = {
        {form->textMenu,
         {" &Text", " &Open\tCtrl+O", " &Save\tCtrl+S", "&Font", "&Color", "C&arry (check mark)"}},
        {form->codeMenu,
         {"&Code", "&Open\tCtrl+Shift+O", "&Save\tCtrl+Shift+S", "&Font", "&Color",
          "C&arry (check mark)", "S&trong (check mark)"}},
        {form->helpMenu, {"&Help", "&Help\tF1", "Program &site"}},
    };
    // The first string of a list is the menu's own title, the rest are its items in order.
    // Comparing the whole list at once makes an extra, missing or moved item fail, and a separator
    // too, since it would add an empty string.
    for (const auto& [menu, expected] : menus) {
        QStringList seen{menu->title()};
        for (const QAction* action : menu->actions()) {
            QString item = action->text();
            // An item " &Open" with its shortcut becomes " &Open\tCtrl+O". PortableText spells the
            // keys alike on all platforms, where the native form would differ on macOS.
            if (!action->shortcut().isEmpty())
                item += "\t" + action->shortcut().toString(QKeySequence::PortableText);
            if (action->isCheckable())
                item += " (check mark)";
            seen << item;
            // With this context a shortcut works wherever the focus is in the active window, so
            // also while the caret is in one of the fields.
            EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        }
        EXPECT_EQ(seen, expected);
    }

    // Only the two "Open" labels have hints; the code field's ends in a blank.
    for (const auto& [label, caption] : captions) {
        // The labels are told apart by pointer because both read "Open". The others are compared
        // with a null QString, which equals an empty one.
        const QString hint = label == form->openTextLabel
                                 ? QStringLiteral("File dragging the Left button")
                             : label == form->openCodeLabel
                                 ? QStringLiteral("File dragging, the Left button + Ctrl ")
                                 : QString();
        EXPECT_EQ(label->toolTip(), hint) << label->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, StartsWithEmptyFieldsBothShownAndTheCodeUnchanged) {
    EXPECT_TRUE(form->textField->Text().empty());
    EXPECT_TRUE(form->codeField->Text().empty());
    EXPECT_FALSE(form->codeField->Modified());
    EXPECT_FALSE(form->linesBox->isChecked());
    EXPECT_EQ(form->textField->GetScrollBars(), ScrollBars::Both);
    EXPECT_EQ(form->codeField->GetScrollBars(), ScrollBars::Vertical);
    EXPECT_EQ(form->textField->accessibleName(), QStringLiteral("Text"));
    EXPECT_EQ(form->codeField->accessibleName(), QStringLiteral("Code"));
    // isVisible() is true only if the parents are shown as well, so this needs a window already on
    // the screen. The casts give the list one element type, which the loop needs to deduce it.
    for (QWidget* shown :
         {static_cast<QWidget*>(form->textCaption), static_cast<QWidget*>(form->codeCaption),
          static_cast<QWidget*>(form->hideTextLabel), static_cast<QWidget*>(form->hideCodeLabel)})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    for (QWidget* hidden :
         {static_cast<QWidget*>(form->textLatentCaption),
          static_cast<QWidget*>(form->codeLatentCaption),
          static_cast<QWidget*>(form->showTextLabel), static_cast<QWidget*>(form->showCodeLabel)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

TEST_F(MainWindowTest, UsesTheDesignedColoursAndFontSizes) {
    const QColor aqua(0, 255, 255);
    EXPECT_EQ(form->panel->palette().color(QPalette::Window), aqua);
    EXPECT_EQ(form->commandColumn->palette().color(QPalette::Window), aqua);
    EXPECT_EQ(form->cipherLabel->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(form->decodeLabel->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(form->closeLabel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Compared with the application's palette instead of a fixed white, so the check holds under a
    // dark theme too.
    EXPECT_EQ(form->textField->BackgroundColor(), QApplication::palette().color(QPalette::Base));
    // pixelSize() returns -1 for a font whose size was set in points, so these checks also demand
    // sizes given in pixels.
    EXPECT_EQ(form->textField->font().pixelSize(), 13);
    EXPECT_EQ(form->codeField->font().pixelSize(), 13);
    EXPECT_EQ(form->textCaption->font().pixelSize(), 13);
    EXPECT_EQ(form->cipherLabel->font().pixelSize(), 16);
    EXPECT_EQ(form->cipherLabel->height(), 20);
    EXPECT_EQ(form->cipherLabel->cursor().shape(), Qt::PointingHandCursor);
}

// The designed places, for a client area of 644 x 412.
struct Place {
    // The widget's object name, by which findChild() looks it up.
    const char* name;
    // Relative to the widget's parent, as geometry() reports it.
    QRect designed;
    int growRight; // how many of the extra width's pixels move its left edge
    int growWide;  // ... and widen it
    // The same two factors for the extra height: this one moves the top edge, the next one makes
    // the widget higher.
    int growDown;
    int growHigh;
};

TEST_F(MainWindowTest, ResizingKeepsTheAnchorsAndTheMinimumSize) {
    const QSize start = form->panel->size();
    ASSERT_EQ(start, QSize(644, 412));
    // What the window needs beyond the panel, such as the menu bar's height. Adding it to each
    // requested size lets the steps below be given in panel pixels.
    const QSize frameExtra = form->size() - start;

    const Place places[] = {
        {"textField", {8, 20, 538, 195}, 0, 1, 0, 1},
        {"codeField", {8, 235, 538, 150}, 0, 1, 1, 0},
        {"linesBox", {32, 390, 81, 17}, 0, 0, 1, 0},
        {"commandColumn", {552, 0, 92, 407}, 1, 0, 0, 1},
    };
    // Places inside the command column. Hide and Show share one place because only one of them is
    // visible at a time. This group keeps its distance from the top, the next one from the bottom.
    const std::pair<CommandLabel*, QPoint> upper[] = {
        {form->openTextLabel, {18, 20}},      {form->saveTextLabel, {18, 46}},
        {form->cipherLabel, {18, 72}},        {form->decodeLabel, {18, 98}},
        {form->allocateTextLabel, {18, 124}}, {form->hideTextLabel, {18, 150}},
        {form->showTextLabel, {18, 150}},     {form->clearTextLabel, {18, 176}},
    };
    const std::pair<CommandLabel*, QPoint> lower[] = {
        {form->openCodeLabel, {12, 243}},     {form->saveCodeLabel, {12, 269}},
        {form->hideCodeLabel, {12, 295}},     {form->showCodeLabel, {12, 295}},
        {form->allocateCodeLabel, {12, 321}}, {form->clearCodeLabel, {12, 347}},
        {form->closeLabel, {12, 386}},
    };
    // The captions' centres are measured at the starting size, because their widths depend on the
    // font, and serve as the base for the sizes below.
    const double textCentre =
        form->textCaption->geometry().left() + form->textCaption->width() / 2.0;
    const double codeCentre =
        form->codeCaption->geometry().left() + form->codeCaption->width() / 2.0;

    // The last step goes back to the starting size, so a layout that gathers rounding errors or
    // does not shrink again fails there.
    for (const QSize grown : {QSize(0, 0), QSize(200, 150), QSize(37, 411), QSize(0, 0)}) {
        form->resize(start + frameExtra + grown);
        // Lets pending layout and resize events run before any geometry is read.
        QCoreApplication::processEvents();
        ASSERT_EQ(form->panel->size(), start + grown);
        for (const Place& p : places) {
            const QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(p.name));
            ASSERT_NE(w, nullptr) << p.name;
            // For example, codeField grown by 200 x 150 is expected at 8, 235 + 150 = 385, with a
            // width of 538 + 200 = 738 and its height still 150.
            const QRect expected(p.designed.x() + p.growRight * grown.width(),
                                 p.designed.y() + p.growDown * grown.height(),
                                 p.designed.width() + p.growWide * grown.width(),
                                 p.designed.height() + p.growHigh * grown.height());
            EXPECT_EQ(w->geometry(), expected)
                << p.name << " grown by " << grown.width() << "x" << grown.height();
        }
        // pos() counts from the parent, so these x values stay the same although the column itself
        // moves right with the window's edge.
        for (const auto& [label, place] : upper)
            EXPECT_EQ(label->pos(), place) << label->objectName().toStdString();
        for (const auto& [label, place] : lower)
            EXPECT_EQ(label->pos(), place + QPoint(0, grown.height()))
                << label->objectName().toStdString();
        // The captions stay centred over their fields.
        const double scale = (644.0 + grown.width()) / 644.0;
        EXPECT_NEAR(form->textCaption->geometry().left() + form->textCaption->width() / 2.0,
                    textCentre * scale, 1.0);
        EXPECT_EQ(form->textCaption->y(), 3);
        EXPECT_NEAR(form->codeCaption->geometry().left() + form->codeCaption->width() / 2.0,
                    codeCentre * scale, 1.0);
        EXPECT_EQ(form->codeCaption->y(), 217 + grown.height());
        // The command column stands below the menu bar, which keeps the
        // window's whole width.
        const QRect column(form->commandColumn->mapTo(form.get(), QPoint(0, 0)),
                           form->commandColumn->size());
        EXPECT_EQ(form->mainMenu->geometry().width(), form->width());
        EXPECT_FALSE(column.intersects(form->mainMenu->geometry()));
    }

    // QWidget::resize() keeps a request within the minimum size, so the panel must end at its
    // designed size and not merely somewhere above 100 x 100.
    form->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->panel->size(), QSize(644, 412)) << "the window cannot be made smaller";
}

// The menu bar spans the window's width, and below it the panel's raised
// edge runs unbroken along the top and the right, the command column
// included: at the start and at every size.
TEST_F(MainWindowTest, MenuBarAndPanelEdgeSpanTheWindowAtEverySize) {
    const QSize start = form->size();
    for (const QSize grown : {QSize(0, 0), QSize(200, 150), QSize(37, 0), QSize(0, 0)}) {
        // The first round skips the resize and the event pass, so it looks at the window just as
        // it came up. A layout put right only by a later resize would fail here.
        if (form->size() != start + grown) {
            form->resize(start + grown);
            QCoreApplication::processEvents();
        }
        const QRect bar = form->mainMenu->geometry();
        EXPECT_EQ(bar, QRect(0, 0, form->width(), bar.height())) << "grown " << grown.width();
        // The widget coordinates below are used directly as pixel positions in the image, which
        // needs a device pixel ratio of 1.
        const QImage shot = form->grab().toImage();
        const int top = form->panel->y();
        const int right = form->width() - 1;
        // One sample from each edge serves as the reference for the whole edge. The corner where
        // the two meet is left out, as its colour may belong to either.
        const QColor light = shot.pixelColor(1, top);
        const QColor dark = shot.pixelColor(right, top + 1);
        // Without this, a panel with no edge at all would pass both loops, its pixels being all
        // alike.
        EXPECT_NE(light, dark);
        // ASSERT ends the test at the first wrong pixel instead of reporting hundreds, and name()
        // puts the colours into the message as hex values.
        for (int x = 1; x < right; ++x)
            ASSERT_EQ(shot.pixelColor(x, top).name(), light.name()) << "top edge at x " << x;
        for (int y = top + 1; y < form->height() - 1; ++y)
            ASSERT_EQ(shot.pixelColor(right, y).name(), dark.name()) << "right edge at y " << y;
    }
}

TEST_F(MainWindowTest, TabGoesFromTheCheckBoxToTheCodeToTheText) {
    form->linesBox->setFocus();
    ASSERT_TRUE(form->linesBox->hasFocus());
    // The focus widget is asked for anew before each key, so that the key goes to wherever the
    // previous Tab led.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->codeField->HasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->textField->HasFocus());
    EXPECT_TRUE(form->codeField->Text().empty()) << "Tab moves on, it is not typed";
    // The third Tab comes back to the check box, so these three are the whole cycle and the
    // command labels take no part in it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->linesBox->hasFocus());
}

// One field's Hide and Show with all the window parts they touch.
struct FieldParts {
    const char* name;
    MemoField* MainWindow::*field;
    // The field that the commands must leave alone.
    MemoField* MainWindow::*other;
    CommandLabel* MainWindow::*hide;
    CommandLabel* MainWindow::*show;
    QLabel* MainWindow::*caption;
    // The caption that stands in while the field is hidden.
    QLabel* MainWindow::*latent;
    CommandLabel* MainWindow::*allocate;
};

// GoogleTest finds this through the namespace of FieldParts and prints the name for a parameter.
// Without it, it would print the struct's raw bytes.
void PrintTo(const FieldParts& c, std::ostream* os) {
    *os << c.name;
}

const FieldParts kTextField{"Text",
                            &MainWindow::textField,
                            &MainWindow::codeField,
                            &MainWindow::hideTextLabel,
                            &MainWindow::showTextLabel,
                            &MainWindow::textCaption,
                            &MainWindow::textLatentCaption,
                            &MainWindow::allocateTextLabel};
// The mirror image of kTextField, with field and other swapped.
const FieldParts kCodeField{"Code",
                            &MainWindow::codeField,
                            &MainWindow::textField,
                            &MainWindow::hideCodeLabel,
                            &MainWindow::showCodeLabel,
                            &MainWindow::codeCaption,
                            &MainWindow::codeLatentCaption,
                            &MainWindow::allocateCodeLabel};

// WithParamInterface adds the parameter to a fixture that already derives from ::testing::Test.
// TestWithParam would bring in that base a second time.
class FieldCommandTest : public WindowFixture, public ::testing::WithParamInterface<FieldParts> {
  protected:
    // The window is dereferenced first because the standard smart pointers have no ->* operator.
    MemoField* Field() { return (*form).*GetParam().field; }
    MemoField* Other() { return (*form).*GetParam().other; }
    CommandLabel* Label(CommandLabel* MainWindow::*member) { return (*form).*member; }
    QLabel* Caption(QLabel* MainWindow::*member) { return (*form).*member; }

    // Field, caption and Hide go together, the latent caption and Show are their opposite.
    // Checking all five catches a command that switches only some of them.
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
    // Set after SetText(), which clears the flag. A Hide or Show that put the text in again would
    // lose it and fail below.
    Field()->SetModified(true);
    // Read after the typing, whatever it is by then, so the later check asks only that Hide leaves
    // it as it was.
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

    // An empty field is no error: it takes the focus, has nothing selected and raises no message.
    Field()->Clear();
    Click(Label(GetParam().allocate));
    EXPECT_TRUE(Field()->HasFocus());
    EXPECT_TRUE(Field()->SelectedText().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_P(FieldCommandTest, AllocateOnAHiddenFieldSaysSoAndSelectsNothing) {
    Field()->SetText(u"secret");
    // Puts the focus elsewhere before the field is hidden, so that finding it in the field at the
    // end could only come from Allocate.
    Other()->TakeFocus();
    Click(Label(GetParam().hide));
    Click(Label(GetParam().allocate));

    // Comparing the whole list demands exactly one message, so a second one from the same click
    // would fail too.
    EXPECT_EQ(MessageTexts(),
              std::vector<QString>{QStringLiteral("Cannot focus a disabled or invisible window")});
    EXPECT_TRUE(Field()->SelectedText().empty());
    EXPECT_FALSE(Field()->HasFocus());
    EXPECT_EQ(Show(Field()->Text()), "secret");
    ExpectShown(false);
}

// Runs each TEST_P above once per field, six tests in all.
INSTANTIATE_TEST_SUITE_P(BothFields, FieldCommandTest, ::testing::Values(kTextField, kCodeField),
                         CaseName());

TEST_F(MainWindowTest, ClearEmptiesTheFieldAndMarksTheCodeChanged) {
    form->textField->SetText(u"text");
    form->codeField->SetText(u"code");
    Click(form->clearTextLabel);
    EXPECT_TRUE(form->textField->Text().empty());
    EXPECT_EQ(Show(form->codeField->Text()), "code");
    // SetText() left the flag clear, so this shows that clearing the text does not touch the
    // code's flag, and the check after the next click that clearing the code sets it.
    EXPECT_FALSE(form->codeField->Modified());

    Click(form->clearCodeLabel);
    EXPECT_TRUE(form->codeField->Text().empty());
    EXPECT_TRUE(form->codeField->Modified());

    Click(form->clearTextLabel); // already empty: nothing to see
    EXPECT_TRUE(form->textField->Text().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, CloseEndsTheWindowWithoutAsking) {
    form->textField->SetText(u"unsaved");
    Click(form->closeLabel);
    // The window is still read after closing, so it must not delete itself on close.
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.empty());
}

} // namespace
