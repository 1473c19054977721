// The platform layer's small pieces: anchors, command labels, the message
// box and its seam, the wait cursor and the default error handler.
#include "platform/Anchors.h"
#include "platform/CommandLabel.h"
#include "platform/ErrorHandler.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"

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

struct AnchorCase {
    const char* name;
    unsigned anchors;
    QSize parent;
    QRect expected;
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class AnchoredGeometryTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchoredGeometryTest, KeepsTheAnchoredDistances) {
    const AnchorCase& c = GetParam();
    const QRect designed{10, 20, 30, 40};
    EXPECT_EQ(AnchoredGeometry(designed, c.anchors, {100, 100}, c.parent), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchoredGeometryTest,
    ::testing::Values(AnchorCase{"LeftTop", AnchorLeft | AnchorTop, {200, 130}, {10, 20, 30, 40}},
                      AnchorCase{"AllFour",
                                 AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
                                 {200, 130},
                                 {10, 20, 130, 70}},
                      AnchorCase{
                          "RightBottom", AnchorRight | AnchorBottom, {200, 130}, {110, 50, 30, 40}},
                      AnchorCase{"LeftRightBottom",
                                 AnchorLeft | AnchorRight | AnchorBottom,
                                 {200, 130},
                                 {10, 50, 130, 40}},
                      AnchorCase{"TopRightBottom",
                                 AnchorTop | AnchorRight | AnchorBottom,
                                 {200, 130},
                                 {110, 20, 30, 70}},
                      // Neither edge of an axis: the centre keeps its proportion (25 of
                      // 100 wide becomes 50 of 200; 40 of 100 high becomes 52 of 130).
                      AnchorCase{"NoneCentreProportional", 0u, {200, 130}, {35, 32, 30, 40}},
                      AnchorCase{"TopOnly", AnchorTop, {200, 130}, {35, 20, 30, 40}},
                      // A parent that shrank past the child's size leaves it no size, not
                      // a negative one.
                      AnchorCase{"ShrunkPastZero",
                                 AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
                                 {50, 50},
                                 {10, 20, 0, 0}}),
    CaseName());

TEST(AnchorSet, FollowsEveryResizeWithoutDrift) {
    QWidget parent;
    parent.resize(100, 100);
    QWidget child(&parent);
    child.setGeometry(10, 20, 30, 40);
    AnchorSet anchors(&parent, {100, 100});
    anchors.Add(&child, AnchorLeft | AnchorRight | AnchorBottom);
    parent.show();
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
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        width = box->width();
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

struct ErrorCase {
    const char* name;
    std::exception_ptr error;
    const char* text;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorTextTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTextTest, NamesTheError) {
    EXPECT_EQ(ErrorText(GetParam().error).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    DefaultErrorHandler, ErrorTextTest,
    ::testing::Values(
        ErrorCase{"BadAlloc", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
        ErrorCase{"LengthError", std::make_exception_ptr(std::length_error("basic_string")),
                  "Out of memory"},
        ErrorCase{"FileError",
                  std::make_exception_ptr(std::runtime_error(
                      "Cannot open file \"/tmp/x.txt\". No such file or directory")),
                  "Cannot open file \"/tmp/x.txt\". No such file or directory"},
        ErrorCase{
            "PlatformError",
            std::make_exception_ptr(PlatformError("Cannot focus a disabled or invisible window")),
            "Cannot focus a disabled or invisible window"},
        ErrorCase{"NotAnException", std::make_exception_ptr(42), "Unknown error"}),
    CaseName());

TEST(RunCommand, ShowsTheEscapedErrorAfterTheCommandsGuardsUnwound) {
    std::vector<CapturedMessage> shown;
    const MessageSink previous = SetMessageSink([&](const QString& text) {
        shown.push_back({text, WaitCursorShown()});
    });
    bool reachedEnd = false;
    RunCommand([&] {
        const WaitCursor wait;
        ASSERT_TRUE(WaitCursorShown());
        throw std::runtime_error("Unable to write to /ro/Velmora Font.ini");
        reachedEnd = true;
    });
    SetMessageSink(previous);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Unable to write to /ro/Velmora Font.ini"));
    EXPECT_FALSE(shown[0].waitCursor) << "the hourglass must be gone when the error shows";
    EXPECT_FALSE(WaitCursorShown());
    EXPECT_FALSE(reachedEnd);
}

} // namespace
