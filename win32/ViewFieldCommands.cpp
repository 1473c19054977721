// What a field offers besides typing: the edit commands of its menu and
// keys, and the answers an edit control gives other programs (screen
// readers, WM_GETTEXT, WM_COPY and the like). A hidden code field gives
// its text to none of them.
#include "ViewField.h"

#include "FieldText.h"

#include <oleacc.h>

#include <algorithm>

namespace velmora::win32 {

// Reads the field's own style bit; IsWindowVisible would also be false while a parent window is
// hidden, and the field would then count as closed.
bool ViewField::Closed() const {
    return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE) == 0;
}

std::optional<std::wstring> ViewField::AccessibleValue() const {
    if (Closed())
        return std::nullopt;
    std::wstring value = CrLfPrefix(view_.Buffer(), kAccessibleValueLimit);
    // Both lengths count a line break as CR LF, so a shorter prefix means the limit cut the text,
    // and the mark tells the listener so.
    if (value.size() < breaks_.ToCrLf(view_.Buffer().size()))
        value += kCutMark;
    return value;
}

std::wstring ViewField::AccessibleDescription() const {
    const size_t whole = breaks_.ToCrLf(view_.Buffer().size());
    if (Closed() || whole <= kAccessibleValueLimit)
        return {};
    return L"The value holds the first " + std::to_wstring(kAccessibleValueLimit) + L" of " +
           std::to_wstring(whole) + L" characters; the rest is in the field.";
}

// Selecting everything first makes the insertion replace the whole text. On false nothing has
// changed, and WM_SETTEXT passes that on as FALSE.
bool ViewField::ReplaceAsEdit(std::wstring_view text) {
    if (Closed() || view_.ReadOnly())
        return false;
    view_.SelectAll();
    view_.Insert(std::u16string(text.begin(), text.end()));
    Refresh();
    return true;
}

long ViewField::AccessibleState() const {
    long state = 0;
    if (!Closed() && IsWindowEnabled(window_))
        state |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window_)
        state |= STATE_SYSTEM_FOCUSED;
    if (view_.ReadOnly() || Closed())
        state |= STATE_SYSTEM_READONLY;
    if (!IsWindowVisible(window_))
        state |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(window_))
        state |= STATE_SYSTEM_UNAVAILABLE;
    if (Closed())
        state |= STATE_SYSTEM_PROTECTED;
    return state;
}

// Decides both what the menu offers and what Do carries out, so the two can't disagree on a rule.
bool ViewField::Available(EditCommand command) const {
    // A hidden field is neither read nor changed, by its menu or by the
    // messages of other programs.
    if (Closed())
        return false;
    const bool editable = !view_.ReadOnly();
    const bool selection = view_.HasSelection();
    switch (command) {
    case EditCommand::Undo:
        return view_.CanUndo();
    case EditCommand::Cut:
        return selection && editable;
    case EditCommand::Copy:
        return selection;
    case EditCommand::Paste:
        return editable && IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    case EditCommand::Delete:
        return selection && editable;
    case EditCommand::SelectAll: {
        const size_t size = view_.Buffer().size();
        // Offered until the selection spans the whole text. With 10 units, caret 10 and anchor 3
        // give 3 + 10 > 10, true; anchor 0 gives 0 + 10 > 10, false.
        return size > 0 && std::min(view_.Caret(), view_.Anchor()) + size >
                               std::max(view_.Caret(), view_.Anchor());
    }
    }
    return false;
}

void ViewField::Do(EditCommand command) {
    // Asked again here because WM_CUT, WM_PASTE and the like arrive without the menu, and the
    // clipboard may have changed while the menu was open.
    if (!Available(command))
        return;
    switch (command) {
    case EditCommand::Undo:
        view_.Undo();
        break;
    case EditCommand::Cut:
        view_.Cut(clipboard_);
        break;
    case EditCommand::Copy:
        view_.Copy(clipboard_);
        break;
    case EditCommand::Paste:
        view_.Paste(clipboard_);
        break;
    case EditCommand::Delete:
        view_.DeleteSelection();
        break;
    case EditCommand::SelectAll:
        view_.SelectAll();
        break;
    }
    Refresh();
}

// At the mouse, or for the keyboard (Shift+F10, the menu key) at the caret.
void ViewField::OnContextMenu(LPARAM where) {
    SetFocus(window_);
    // The casts through short keep the sign: on a screen left of the primary one, x can be 0xFFF6,
    // which must become -10 and not 65526.
    POINT point{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (static_cast<LONG>(where) == -1) {
        const auto caret = view_.CaretPoint();
        RECT client{};
        GetClientRect(window_, &client);
        // The caret may be scrolled out of sight; clamping keeps the menu at the field's edge
        // then. Adding the line height puts it below the caret's line.
        point = {std::clamp(static_cast<LONG>(caret.x), 0L, client.right),
                 std::clamp(static_cast<LONG>(caret.y + view_.LineHeight()), 0L, client.bottom)};
        ClientToScreen(window_, &point);
    }
    EditCommandsAvailable available{};
    for (size_t i = 0; i < kEditCommands.size(); ++i)
        available[i] = Available(kEditCommands[i]);
    // Zero means nothing was chosen; any other value is cast straight to an EditCommand, so no
    // command may have the value 0.
    if (const UINT chosen = ShowEditMenu(window_, point, available); chosen != 0)
        Do(static_cast<EditCommand>(chosen));
}

bool ViewField::HandleForeign(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (HandleEditMessage(message, wParam, lParam, result))
        return true;
    switch (message) {
    case WM_GETOBJECT:
        // Compared as 32 bits, since OBJID_CLIENT is negative and the upper half of a 64-bit
        // lParam may or may not carry its sign.
        if (static_cast<LONG>(lParam) != OBJID_CLIENT)
            return false;
        // Made at the first request and kept, so later requests get the same object.
        if (accessible_ == nullptr)
            accessible_ = new FieldAccessible(window_, *this);
        result = LresultFromObject(__uuidof(IAccessible), wParam, accessible_);
        return true;
    case WM_GETTEXTLENGTH:
        result = Closed() ? 0 : static_cast<LRESULT>(CrLfLength(view_.Buffer()));
        return true;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        if (out == nullptr || wParam == 0) {
            result = 0;
            return true;
        }
        // One unit is kept for the closing NUL: with wParam 5 at most 4 are copied. The test for 0
        // above keeps the subtraction from wrapping round. The count returned leaves the NUL out.
        const size_t written = Closed() ? 0 : CopyCrLf(view_.Buffer(), out, wParam - 1);
        out[written] = L'\0';
        result = static_cast<LRESULT>(written);
        return true;
    }
    // A null pointer counts as empty text and so clears the field.
    case WM_SETTEXT:
        // The field's text, not a caption (the field shows none).
        result = ReplaceAsEdit(lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"")
                     ? TRUE
                     : FALSE;
        return true;
    case WM_UNDO:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        // The cast needs the EditCommand values to equal these message numbers; renumbering the
        // enumeration would break it. Do drops a command that isn't available.
        Do(static_cast<EditCommand>(message));
        result = message == WM_UNDO ? TRUE : 0;
        return true;
    default:
        return false;
    }
}

} // namespace velmora::win32
