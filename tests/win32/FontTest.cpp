// The window's fonts: scaled, a bitmap face gives way to a scalable one; and
// the real font dialog starts on the face and size that the field draws,
// whether or not the system has the face the settings name.
#include "Gdi.h"
#include "HelpWindow.h"
#include "Layout.h"
#include "MainWindow.h"
#include "Win32Platform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace velmora::win32 {
namespace {

struct ScaledFontCase {
    const wchar_t* face;
    int pixels; // at 96 dots per inch
};

// Scaled, text keeps its proportions: a face that the system has only as
// bitmap fonts, which come in a few sizes (as wine's own "MS Sans Serif"
// and "Courier"), is drawn with a scalable face at the scaled height.
TEST(FontForDpiTest, ScaledTextIsDrawnWithAScalableFaceAtTheScaledHeight) {
    const ScaledFontCase cases[] = {
        {kDesignFace, kWindowFont}, {kDesignFace, kFieldFont}, {kDesignFace, kCommandFont},
        {L"Courier", kFieldFont},   {L"Tahoma", kFieldFont},
    };
    const HDC dc = GetDC(nullptr);
    for (const unsigned dpi : {120U, 144U, 192U}) {
        for (const ScaledFontCase& c : cases) {
            const FontHandle font = MakeFont(c.face, c.pixels, dpi);
            const HGDIOBJ old = SelectObject(dc, font.get());
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            SelectObject(dc, old);
            const std::string where = testing::PrintToString(std::wstring(c.face)) + " " +
                                      std::to_string(c.pixels) + " px at " + std::to_string(dpi);
            EXPECT_TRUE(IsScalable(font.get())) << where;
            EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, ScaleToDpi(c.pixels, dpi), 1)
                << where;
        }
    }
    ReleaseDC(nullptr, dc);
}

// The controls of the system's font dialog that show the face and the size.
constexpr int kFaceBox = 0x470; // cmb1
constexpr int kSizeBox = 0x472; // cmb3

struct SeenInDialog {
    std::wstring face;
    std::wstring size;
};
SeenInDialog seen;

std::wstring TextOf(HWND dialog, int id) {
    wchar_t text[LF_FACESIZE * 2] = {};
    GetDlgItemTextW(dialog, id, text, static_cast<int>(std::size(text)));
    return text;
}

// Runs inside the dialog's own message loop: reads what it shows, then
// cancels it.
void CALLBACK ReadAndCancel(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = GetActiveWindow();
    if (dialog == nullptr || GetDlgItem(dialog, kFaceBox) == nullptr)
        return;
    KillTimer(nullptr, timer);
    seen = {TextOf(dialog, kFaceBox), TextOf(dialog, kSizeBox)};
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// The face the system draws when asked for `face`.
std::wstring DrawnFace(const wchar_t* face) {
    LOGFONTW font{};
    font.lfHeight = -13;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    const FontHandle made(CreateFontIndirectW(&font));
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, made.get());
    wchar_t drawn[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, drawn);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return drawn;
}

TEST(FontDialogTest, StartsOnTheFaceAndSizeTheFieldDraws) {
    MainWindow form;
    ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
    HelpWindow help;
    Win32Platform platform(form, help);
    ASSERT_EQ(WindowDpi(nullptr), 96U) << "the sizes below are those at 96 dots per inch";

    // A face the system lacks, and the design face (which wine's own fonts
    // have as bitmaps only); both 13 pixels high, that is 10 points.
    for (const wchar_t* face : {L"No Such Face Here", kDesignFace}) {
        LOGFONTW font{};
        font.lfHeight = -13;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
        seen = {};
        SetTimer(nullptr, 0, 100, ReadAndCancel);
        EXPECT_EQ(platform.ChooseFont(font, 0), std::nullopt);
        EXPECT_EQ(seen.face, DrawnFace(face)) << testing::PrintToString(std::wstring(face));
        EXPECT_EQ(seen.size, L"10") << testing::PrintToString(std::wstring(face));
    }
}

} // namespace
} // namespace velmora::win32
