// Memory that runs out while the window ciphers, decodes or builds the code
// table for a long text or code. Each large allocation of the command fails
// in turn; every time the command must end with the default error handler's
// message, leave both fields and the code field's mark as they were, take
// down the hourglass and leave the window usable.
#include <gtest/gtest.h>

#include <string>

#include "AllocHook.h"
#include "WindowFixture.h"

namespace {

using velmora::test::AllocationFailurePending;
using velmora::test::FailAllocation;

// Lines of 70 letters, CR LF between them, as the field holds them.
std::u16string LongText(std::size_t n) {
    std::u16string text;
    for (std::size_t i = 0; text.size() < n; ++i) {
        text += i % 70 == 69 ? std::u16string_view(u"\r\n")
                             : std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    }
    text.resize(n);
    return text;
}

class OutOfMemoryInTheWindow : public WindowFixture {
  protected:
    // Fails the 1st, 2nd, ... allocation of at least `large` bytes that
    // `command` makes until it gets through; returns how many failed.
    template <class Check> int FailEachLargeAllocation(std::size_t large, Check afterFailure) {
        int failed = 0;
        for (std::size_t k = 1;; ++k) {
            SCOPED_TRACE("large allocation " + std::to_string(k));
            messages.clear();
            FailAllocation(k, large);
            Click(command);
            if (AllocationFailurePending()) {
                FailAllocation(0);
                return failed; // the command got through
            }
            ++failed;
            EXPECT_EQ(MessageTexts(), std::vector<QString>{QStringLiteral("Out of memory")});
            EXPECT_FALSE(WaitCursorShown());
            EXPECT_FALSE(form->CipherRunning());
            EXPECT_FALSE(form->textField->ReadOnly());
            EXPECT_FALSE(form->codeField->ReadOnly());
            afterFailure();
            if (HasFailure()) {
                return failed;
            }
        }
    }

    velmora::platform::CommandLabel* command = nullptr;
};

TEST_F(OutOfMemoryInTheWindow, CipherOfALongText) {
    const std::u16string text = LongText(3 * 6144 + 5);
    form->textField->SetText(text);
    SetCode(u"code");
    command = form->cipherLabel;
    // From the figures on (8 bytes a character) up.
    const int failed = FailEachLargeAllocation(8 * text.size(), [&] {
        EXPECT_TRUE(form->textField->Text() == text);
        EXPECT_EQ(form->codeField->Text(), u"code");
    });
    // The figures are made, rearranged and laid out in one buffer.
    EXPECT_GE(failed, 1) << "the buffer of the figures";
    EXPECT_EQ(MessageTexts(), std::vector<QString>{});
    EXPECT_TRUE(form->textField->Text() == Ciphered(u"code", text, false));

    Click(form->decodeLabel);
    EXPECT_TRUE(form->textField->Text() == text);
}

// One line of 147,000 figures is shown by the view for huge texts; ciphering
// it again must leave it there, whole, whichever allocation fails.
TEST_F(OutOfMemoryInTheWindow, CipherOfAHugeLineInTheView) {
    const std::u16string figures = Ciphered(u"code", LongText(3 * 6144 + 5), false);
    form->textField->SetText(figures);
    SetCode(u"code");
    command = form->cipherLabel;
    // Half a megabyte and up. The view measures characters in small blocks
    // made when first needed, so only the figures' buffer is that large.
    const int failed = FailEachLargeAllocation(
        std::size_t{1} << 19, [&] { EXPECT_TRUE(form->textField->Text() == figures); });
    EXPECT_GE(failed, 1) << "the one buffer of the figures, their passes and their layout";
    EXPECT_TRUE(form->textField->Text() == Ciphered(u"code", figures, false));
}

TEST_F(OutOfMemoryInTheWindow, DecodeOfALongText) {
    const std::u16string text = LongText(3 * 6144 + 5);
    const std::u16string ciphered = Ciphered(u"code", text, true);
    form->textField->SetText(ciphered);
    SetCode(u"code");
    command = form->decodeLabel;
    const int failed = FailEachLargeAllocation(
        8 * text.size(), [&] { EXPECT_TRUE(form->textField->Text() == ciphered); });
    EXPECT_GE(failed, 1) << "the text taken from the field, inside which the figures are "
                            "gathered and restored";
    EXPECT_TRUE(form->textField->Text() == text);
}

// The table of a long code is the largest thing the window holds. A build
// that fails keeps the code field marked changed, so the next command
// builds again, and keeps the table it had.
TEST_F(OutOfMemoryInTheWindow, BuildingTheTableOfALongCode) {
    // 14 digits a character: 420,000 digits, a table of 7 blocks.
    const std::u16string code(30000, u'\u7F7F');
    form->textField->SetText(u"short text");
    SetCode(code);
    command = form->cipherLabel;
    const int failed = FailEachLargeAllocation(300000, [&] {
        EXPECT_EQ(form->textField->Text(), u"short text");
        EXPECT_TRUE(form->codeField->Modified());
    });
    EXPECT_GE(failed, 4) << "two digit strings and the table's two arrays";
    EXPECT_FALSE(form->codeField->Modified());
    EXPECT_TRUE(form->textField->Text() == Ciphered(code, u"short text", false));
}

} // namespace
