#include "Win32Platform.h"

#include "FieldLook.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "WideText.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cmath>
#include <vector>

// commdlg.h names the wide functions by macros that would rename the core's
// ChooseFont and ChooseColor here; the wide functions are called by name.
#undef ChooseFont
#undef ChooseColor

namespace velmora::win32 {

namespace {

// Long enough for any path Windows takes, so that no chosen name is cut.
constexpr DWORD kFileNameRoom = 32768;

// "caption\0patterns\0...\0\0", the form the common dialogs take.
std::wstring DialogFilter(const std::vector<core::FileFilter>& filters) {
    std::wstring joined;
    for (const core::FileFilter& filter : filters) {
        joined += WideFromUtf8(filter.caption);
        joined += L'\0';
        joined += WideFromUtf8(filter.patterns);
        joined += L'\0';
    }
    joined += L'\0';
    return joined;
}

settings::FontStyle StyleOf(const LOGFONTW& font) {
    return {font.lfWeight >= FW_BOLD, font.lfItalic != 0, font.lfUnderline != 0,
            font.lfStrikeOut != 0};
}

// The fields keep character heights at 96 dots per inch; the font dialog
// works at the screen's resolution.
LONG RescaleHeight(LONG height, unsigned from, unsigned to) {
    return MulDiv(height, static_cast<int>(to), static_cast<int>(from));
}

} // namespace

std::wstring ProgramTitle() {
    std::wstring path(kFileNameRoom, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), kFileNameRoom));
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (const size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return name;
}

void Win32Platform::ShowMessage(std::string_view text) {
    MessageBoxW(window_.Handle(), WideFromUtf8(text).c_str(), ProgramTitle().c_str(), MB_OK);
}

std::optional<std::filesystem::path>
Win32Platform::ShowFileDialog(const core::FileRequest& request) {
    const std::wstring filter = DialogFilter(request.filters);
    std::wstring name(kFileNameRoom, L'\0');
    name.replace(0, std::min<size_t>(request.fileName.native().size(), kFileNameRoom - 1),
                 request.fileName.native());
    const std::wstring folder = request.folder.native();
    const std::wstring extension = WideFromUtf8(request.defaultExtension);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_.Handle();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kFileNameRoom;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // No read-only box, resizable, and no question before an existing name
    // (the commands make their own test). The process's current folder stays
    // where it was.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (chosen == FALSE)
        return std::nullopt;
    name.resize(name.find(L'\0'));
    return std::filesystem::path(name);
}

std::optional<core::FontChoice> Win32Platform::ChooseFont(const std::any& font,
                                                          settings::ColorValue color) {
    const unsigned dpi = WindowDpi(nullptr);
    // The dialog starts on the face and size the field draws with: a face
    // the system lacks would leave it on the first face of its list.
    LOGFONTW chosen{};
    if (const auto* start = std::any_cast<LOGFONTW>(&font))
        chosen = *start;
    chosen = DrawnFont(chosen, dpi);
    const COLORREF startColor = ResolveColor(color);

    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_.Handle();
    dialog.lpLogFont = &chosen;
    dialog.rgbColors = startColor;
    // The effects are underline, strike-out and the colour.
    dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (::ChooseFontW(&dialog) == FALSE)
        return std::nullopt;

    chosen.lfHeight = RescaleHeight(chosen.lfHeight, dpi, 96);
    core::FontChoice choice;
    choice.font = chosen;
    choice.face = Utf8(chosen.lfFaceName);
    choice.pointSize = static_cast<std::int32_t>(std::lround(dialog.iPointSize / 10.0));
    choice.style = StyleOf(chosen);
    // An untouched colour keeps its value, a system colour included.
    choice.color =
        dialog.rgbColors == startColor
            ? color
            : settings::PlainColor(GetRValue(dialog.rgbColors), GetGValue(dialog.rgbColors),
                                   GetBValue(dialog.rgbColors));
    return choice;
}

std::optional<settings::ColorValue> Win32Platform::ChooseColor(settings::ColorValue color) {
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_.Handle();
    dialog.rgbResult = ResolveColor(color);
    dialog.lpCustColors = customColors_;
    dialog.Flags = CC_RGBINIT;
    if (::ChooseColorW(&dialog) == FALSE)
        return std::nullopt;
    return settings::PlainColor(GetRValue(dialog.rgbResult), GetGValue(dialog.rgbResult),
                                GetBValue(dialog.rgbResult));
}

void Win32Platform::BeginWait() {
    if (waits_++ == 0) {
        window_.SetBusy(true);
        before_ = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514))); // IDC_WAIT
    }
}

void Win32Platform::EndWait() {
    if (waits_ > 0 && --waits_ == 0) {
        window_.SetBusy(false);
        SetCursor(before_ != nullptr ? before_ : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
    }
}

void Win32Platform::ProcessPendingEvents() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // For the message loop, once the command is over.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // A shortcut goes to the core, which refuses it while "Cipher" runs
        // rather than let it reach a field.
        if (window_.TakeShortcut(message) || IsDialogMessageW(window_.Handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Platform::SetChecked(core::Command command, bool checked) {
    window_.SetChecked(command, checked);
}

bool Win32Platform::ControlKeyDown() {
    return GetKeyState(VK_CONTROL) < 0;
}

void Win32Platform::OpenWebAddress(std::string_view address) {
    ShellExecuteW(window_.Handle(), L"open", WideFromUtf8(address).c_str(), L"", nullptr, SW_SHOW);
}

void Win32Platform::RaiseWindow() {
    SetForegroundWindow(window_.Handle());
}

void Win32Platform::CloseWindow() {
    DestroyWindow(window_.Handle());
}

void Win32Platform::ShowHelp() {
    help_.ShowModal();
}

} // namespace velmora::win32
