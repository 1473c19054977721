// The edit control's messages for the selection and the lines, as screen
// readers and automation tools send them: positions count a line break as
// CR LF, as in WM_GETTEXT's text, and lines are the rows as shown (a
// wrapped line is several), as in an edit control that wraps. Each answer
// comes from the view's row index and the index of line breaks, in time
// that does not grow with the text. A hidden field answers none of them.
#include "ViewField.h"

#include <algorithm>
#include <cstring>

namespace velmora::win32 {

namespace {

// -1 (all bits set, as the messages pass it) for "the caret's".
bool IsAll(WPARAM value) {
    return static_cast<LONG_PTR>(value) == -1 || static_cast<DWORD>(value) == 0xFFFFFFFFU;
}

} // namespace

bool ViewField::HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_LINEFROMCHAR:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_GETLINECOUNT:
    case EM_GETLINE:
        break;
    default:
        return false;
    }
    result = 0;
    if (Closed()) {
        if (message == EM_GETSEL) {
            if (auto* start = reinterpret_cast<DWORD*>(wParam))
                *start = 0;
            if (auto* end = reinterpret_cast<DWORD*>(lParam))
                *end = 0;
        }
        return true;
    }
    const std::u16string& text = view_.Buffer();
    const textview::TextLayout& layout = view_.Layout();
    const size_t whole = breaks_.ToCrLf(text.size());
    const auto toPosition = [&](WPARAM offset) {
        return breaks_.FromCrLf(std::min(static_cast<size_t>(offset), whole));
    };
    const size_t selectionStart = std::min(view_.Caret(), view_.Anchor());
    switch (message) {
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(breaks_.ToCrLf(selectionStart));
        const auto end =
            static_cast<DWORD>(breaks_.ToCrLf(std::max(view_.Caret(), view_.Anchor())));
        if (auto* out = reinterpret_cast<DWORD*>(wParam))
            *out = start;
        if (auto* out = reinterpret_cast<DWORD*>(lParam))
            *out = end;
        result = start > 0xFFFF || end > 0xFFFF ? -1 : static_cast<LRESULT>(MAKELONG(start, end));
        return true;
    }
    case EM_SETSEL: {
        // -1 as the start takes the selection away, leaving the caret;
        // -1 as the end selects to the text's end.
        if (static_cast<int>(wParam) == -1) {
            view_.SetSelection(view_.Caret(), view_.Caret());
        } else {
            const size_t anchor = toPosition(static_cast<DWORD>(wParam));
            const size_t caret = static_cast<int>(lParam) == -1
                                     ? text.size()
                                     : toPosition(static_cast<DWORD>(lParam));
            view_.SetSelection(anchor, caret);
        }
        Refresh();
        return true;
    }
    case EM_LINEFROMCHAR:
        result =
            static_cast<LRESULT>(layout.RowOf(IsAll(wParam) ? selectionStart : toPosition(wParam)));
        return true;
    case EM_LINEINDEX: {
        const size_t row =
            IsAll(wParam) ? layout.RowOf(view_.Caret()) : static_cast<size_t>(wParam);
        result = row < layout.RowCount()
                     ? static_cast<LRESULT>(breaks_.ToCrLf(layout.RowStart(row)))
                     : -1;
        return true;
    }
    case EM_LINELENGTH: {
        // Within a row there is no line break: its length is the same in
        // both counts.
        const size_t row = layout.RowOf(IsAll(wParam) ? view_.Caret() : toPosition(wParam));
        result = static_cast<LRESULT>(layout.RowEnd(row) - layout.RowStart(row));
        return true;
    }
    case EM_GETLINECOUNT:
        result = static_cast<LRESULT>(layout.RowCount());
        return true;
    case EM_GETLINE: {
        // The buffer's first WORD holds its room; no closing NUL is written.
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        const auto row = static_cast<size_t>(wParam);
        if (out == nullptr || row >= layout.RowCount())
            return true;
        WORD room = 0;
        std::memcpy(&room, out, sizeof room);
        const size_t start = layout.RowStart(row);
        size_t end = std::min(layout.RowEnd(row), start + room);
        // Never half a surrogate pair.
        if (end > start && end < layout.RowEnd(row) && text[end - 1] >= 0xD800 &&
            text[end - 1] < 0xDC00)
            --end;
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(start),
                  text.begin() + static_cast<std::ptrdiff_t>(end), out);
        result = static_cast<LRESULT>(end - start);
        return true;
    }
    default:
        return false;
    }
}

} // namespace velmora::win32
