/*
 * Gives each test a live main window, a script for its dialogs and a record of its messages. SetUp
 * swaps in a capturing message sink and a new current folder before Start builds the window, and
 * TearDown puts both back once the window is gone. theMainWindow and theHelpWindow are cleared
 * before the form they depend on is destroyed, both here and in Restart.
 */
#include "WindowFixture.h"

#include <QApplication>
#include <QTest>
#include <QTextCursor>

void WindowFixture::SetUp() {
    previousSink_ = velmora::platform::SetMessageSink([this](const QString& text) {
        // The cursor is sampled as the message arrives, since it may change before the test looks.
        messages.push_back({text, WaitCursorShown()});
    });
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    Start();
}

void WindowFixture::Start() {
    form = std::make_unique<MainWindow>(dialogs);
    theMainWindow = form.get();
    theHelpWindow = new HelpWindow(form.get());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void WindowFixture::Restart() {
    theHelpWindow = nullptr;
    theMainWindow = nullptr;
    form.reset();
    Start();
}

void WindowFixture::TearDown() {
    theHelpWindow = nullptr;
    theMainWindow = nullptr;
    form.reset();
    std::filesystem::current_path(previousFolder_);
    EXPECT_EQ(dialogs.unanswered, 0) << "a dialog was shown that the test did not answer";
    // Restored after form.reset(), so messages raised while closing are still captured, and before
    // the fixture that the sink points to is destroyed.
    velmora::platform::SetMessageSink(previousSink_);
    EXPECT_FALSE(WaitCursorShown()) << "a command left the hourglass behind";
    // Override cursors stack, so one restore may only uncover another hourglass.
    while (WaitCursorShown())
        QGuiApplication::restoreOverrideCursor();
}

void WindowFixture::Click(velmora::platform::CommandLabel* label) {
    ASSERT_TRUE(label->isVisible()) << label->objectName().toStdString() << " is hidden";
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
}

void WindowFixture::Type(velmora::platform::MemoField* field, const QString& keys) {
    field->TakeFocus();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, keys);
}

void WindowFixture::SetCode(std::u16string_view code) {
    form->codeField->SetText(code);
    form->codeField->SetModified(true);
}

std::vector<QString> WindowFixture::MessageTexts() const {
    std::vector<QString> texts;
    for (const CapturedMessage& m : messages)
        texts.push_back(m.text);
    return texts;
}

bool WaitCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}
