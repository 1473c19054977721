/*
 * Shows a field's context menu and keeps the system caret in step with the one a field paints. The
 * menu only reports the chosen identifier and leaves carrying it out to the caller. The caret
 * lives from Create to Destroy, and Place does nothing outside that span.
 */
#include "EditMenu.h"

namespace velmora::win32 {

namespace {

// The captions of the system's edit control.
constexpr const wchar_t* kCaptions[] = {L"&Undo",  L"Cu&t",    L"&Copy",
                                        L"&Paste", L"&Delete", L"Select &All"};
// This checks the count only; the order must follow kEditCommands by hand, as both are read with
// the same index.
static_assert(std::size(kCaptions) == kEditCommands.size());

} // namespace

UINT ShowEditMenu(HWND owner, POINT screen, const EditCommandsAvailable& available) {
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return 0;
    for (size_t i = 0; i < kEditCommands.size(); ++i) {
        const EditCommand command = kEditCommands[i];
        // The separators give three groups: Undo, then Cut to Delete, then Select All.
        if (command == EditCommand::Cut || command == EditCommand::SelectAll)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        const UINT state = available[i] ? MF_ENABLED : MF_GRAYED;
        AppendMenuW(menu, MF_STRING | state, static_cast<UINT_PTR>(command), kCaptions[i]);
    }
    // TPM_RETURNCMD makes the call return the identifier, and TPM_NONOTIFY keeps menu messages
    // from the owner, so a choice is not also sent as a command.
    const UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY;
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu, flags, screen.x, screen.y, 0, owner, nullptr));
    DestroyMenu(menu);
    return chosen;
}

void SystemCaret::Create(HWND window, int height) {
    DWORD width = 1;
    // The width set in the system's accessibility options.
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
    if (CreateCaret(window, nullptr, static_cast<int>(width), height) == FALSE)
        return;
    window_ = window;
    shown_ = false;
    // CreateCaret makes a hidden caret, hence shown_ false; the position is forgotten so that the
    // first visible Place sets it.
    x_ = y_ = -1;
}

void SystemCaret::Destroy() {
    if (window_ == nullptr)
        return;
    DestroyCaret();
    window_ = nullptr;
    shown_ = false;
}

void SystemCaret::Place(int x, int y, bool shown) {
    if (window_ == nullptr)
        return;
    if (shown && (x != x_ || y != y_)) {
        SetCaretPos(x, y);
        x_ = x;
        y_ = y;
        // Windows says so itself for its caret, wine does not; a second
        // notice of the same place costs a reader nothing.
        NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window_, OBJID_CARET, CHILDID_SELF);
    }
    // HideCaret calls add up and need as many ShowCaret calls to undo, so each is made only on a
    // change.
    if (shown != shown_) {
        if (shown)
            ShowCaret(window_);
        else
            HideCaret(window_);
        shown_ = shown;
    }
}

} // namespace velmora::win32
