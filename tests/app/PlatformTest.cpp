// The platform layer's small pieces: anchors, command labels, the message
// box and its seam.
#include "platform/Anchors.h"
#include "platform/CommandLabel.h"
#include "platform/Messages.h"

#include "WindowFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <new>

using namespace velmora::platform;

namespace {

// Checks three independent pieces of the platform layer, with no fixture shared between them. The
// anchor and label tests show a parent widget and act on it with resizes and mouse events. The
// message box test takes the message sink away for a moment, so that a real modal box opens, and a
// timer started beforehand reads the box and closes it.
TEST(AnchorSet, FollowsEveryResizeWithoutDrift) {
    QWidget parent;
    parent.resize(100, 100);
    QWidget child(&parent);
    child.setGeometry(10, 20, 30, 40);
    AnchorSet anchors(&parent, {100, 100});
    anchors.Add(&child, AnchorLeft | AnchorRight | AnchorBottom);
    parent.show();
    // The widths jump up and down and end at the starting 100, so an error carried from step to
    // step would show. At 157 the parent has grown by 57: the child, held left and right, widens
    // from 30 to 87, and, held at the bottom only, moves down from 20 to 77.
    for (const int width : {157, 333, 101, 999, 100}) {
        parent.resize(width, width);
        QCoreApplication::processEvents();
        EXPECT_EQ(child.geometry(), QRect(10, 20 + width - 100, 30 + width - 100, 40))
            << "width " << width;
    }
}

TEST(CommandLabel, ClicksOnlyWhenTheLeftButtonIsLetGoOverIt) {
    QWidget parent;
    parent.resize(200, 100);
    CommandLabel label(QStringLiteral("<b>Cipher</b>"), &parent);
    label.setGeometry(10, 10, 80, 20);
    parent.show();
    QSignalSpy clicks(&label, &CommandLabel::clicked);

    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, {5, 5});
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(&label, Qt::RightButton, Qt::NoModifier, {5, 5});
    EXPECT_EQ(clicks.count(), 1) << "the right button is no click";

    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, {5, 5});
    // The label is 80 wide, so x at 150 lies outside it. This release also ends the press, which
    // leaves none pending for the next check.
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, {150, 5});
    EXPECT_EQ(clicks.count(), 1) << "let go outside the label";

    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, {5, 5});
    EXPECT_EQ(clicks.count(), 1) << "a release without a press";

    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label.textFormat(), Qt::PlainText) << "captions are never markup";
}

TEST(MessageBox, IsTheSimpleBoxTitledWithTheProgramFileName) {
    const MessageSink previous = SetMessageSink({});
    QString title, text;
    QStringList buttons;
    int width = 0;
    // Has to be queued before ShowMessage, which blocks until the box is closed; the box's own
    // event loop is what runs this.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        width = box->width();
        // A button's text may carry a mnemonic "&", depending on the style, so it is dropped
        // before the comparison.
        for (QAbstractButton* b : box->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
        box->accept();
    });
    ShowMessage(QStringLiteral("There is no code"));
    SetMessageSink(previous);

    EXPECT_EQ(title, QStringLiteral("velmora_app_test"));
    EXPECT_EQ(text, QStringLiteral("There is no code"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});

    // Over a short message the title must still fit whole in the title bar
    // (bold there, as a rule), beside a window menu and a close button.
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 64);
}

} // namespace
