// The fields as other programs meet them: what a screen reader is told
// (the accessible object and the events), what window messages read, where
// the system caret stands, and the right-click menu.
#include "AccessiblePtr.h"
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <oleacc.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace velmora::win32 {
namespace {

using core::FieldId;

// The answer of one of the string questions, and the result it came with.
struct Answer {
    HRESULT result;
    std::wstring text;
};

template <typename Question> Answer Ask(Question question) {
    BSTR text = nullptr;
    const HRESULT result = question(&text);
    Answer answer{result, text != nullptr ? std::wstring(text, SysStringLen(text)) : L""};
    SysFreeString(text);
    return answer;
}

// The role or the state: -1 for no answer.
enum class Figure { Role, State };

long Number(IAccessible& object, Figure figure) {
    VARIANT answer;
    VariantInit(&answer);
    const HRESULT result = figure == Figure::Role ? object.get_accRole(Self(), &answer)
                                                  : object.get_accState(Self(), &answer);
    if (FAILED(result) || answer.vt != VT_I4)
        return -1;
    return answer.lVal;
}

std::wstring WindowText(HWND window, size_t room) {
    std::wstring text(room, L'?');
    const auto length =
        SendMessageW(window, WM_GETTEXT, room, reinterpret_cast<LPARAM>(text.data()));
    EXPECT_EQ(text[static_cast<size_t>(length)], L'\0');
    text.resize(static_cast<size_t>(length));
    return text;
}

std::wstring WindowText(HWND window) {
    return WindowText(window,
                      static_cast<size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1);
}

std::wstring Clipboard() {
    std::wstring text;
    if (OpenClipboard(nullptr) == FALSE)
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void SetClipboard(const wchar_t* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (text != nullptr) {
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(data), text, bytes);
        GlobalUnlock(data);
        SetClipboardData(CF_UNICODETEXT, data);
    }
    CloseClipboard();
}

void HoldKey(int key, bool down) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

class FieldTest : public ProgramFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ProgramFixture::SetUp();
    }
    void TearDown() override {
        program.reset();
        CoUninitialize();
    }

    HWND FieldWindow(FieldId id) { return Part(id == FieldId::Text ? kIdTextField : kIdCodeField); }
    // As a screen reader gets it.
    AccessiblePtr Accessible(FieldId id) {
        IAccessible* object = nullptr;
        EXPECT_EQ(AccessibleObjectFromWindow(FieldWindow(id), static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&object)),
                  S_OK);
        return AccessiblePtr(object);
    }
    // The field's caret, in the field's pixels, as the view places it.
    POINT ViewCaret(FieldId id) {
        const auto point = program->Field(id).View().CaretPoint();
        return {std::lround(point.x), std::lround(point.y)};
    }
};

struct ReaderCase {
    const char* name;
    FieldId field;
    int hideLabel; // 0: the field is shown
    const wchar_t* accessibleName;
    bool secret;
};

// A hidden field is a secret: nothing that other programs can ask gives it
// away. A shown one reads as an edit control's text does.
TEST_F(FieldTest, ReadersAndOtherProgramsGetTheTextButNeverAHiddenField) {
    const ReaderCase cases[] = {
        {"shown text", FieldId::Text, 0, L"Text", false},
        {"hidden text", FieldId::Text, kIdHideText, L"Text", true},
        {"shown code", FieldId::Code, 0, L"Code", false},
        {"hidden code", FieldId::Code, kIdHideCode, L"Code", true},
    };
    for (const ReaderCase& c : cases) {
        Start();
        SetText(c.field, u"one\r\n\xD83D\xDE00 two");
        program->Field(c.field).SelectAll();
        if (c.hideLabel != 0)
            Click(c.hideLabel);
        const std::wstring whole = L"one\r\n\xD83D\xDE00 two";
        const AccessiblePtr object = Accessible(c.field);
        ASSERT_TRUE(object) << c.name;

        EXPECT_EQ(Number(*object, Figure::Role), ROLE_SYSTEM_TEXT) << c.name;
        const Answer name = Ask([&](BSTR* out) { return object->get_accName(Self(), out); });
        EXPECT_EQ(name.text, c.accessibleName) << c.name;
        const Answer value = Ask([&](BSTR* out) { return object->get_accValue(Self(), out); });
        EXPECT_EQ(value.result, c.secret ? E_ACCESSDENIED : S_OK) << c.name;
        EXPECT_EQ(value.text, c.secret ? L"" : whole) << c.name;
        const long state = Number(*object, Figure::State);
        EXPECT_EQ((state & STATE_SYSTEM_PROTECTED) != 0, c.secret) << c.name;
        EXPECT_EQ((state & STATE_SYSTEM_FOCUSABLE) != 0, !c.secret) << c.name;

        const HWND field = FieldWindow(c.field);
        EXPECT_EQ(SendMessageW(field, WM_GETTEXTLENGTH, 0, 0), c.secret ? 0 : 11) << c.name;
        EXPECT_EQ(WindowText(field), c.secret ? L"" : whole) << c.name;
        SetClipboard(L"before");
        SendMessageW(field, WM_COPY, 0, 0);
        SendMessageW(field, WM_CUT, 0, 0);
        EXPECT_EQ(Clipboard(), c.secret ? L"before" : whole) << c.name;
        EXPECT_EQ(Text(c.field), c.secret ? u"one\r\n\xD83D\xDE00 two" : u"") << c.name;
    }
}

// A buffer too small gets the start, never half a line break or half a
// character.
TEST_F(FieldTest, AShortBufferGetsWholeCharactersAndLineBreaks) {
    SetText(FieldId::Text, u"ab\n\xD83D\xDE00"
                           u"c");
    const struct {
        size_t room; // with the closing NUL
        const wchar_t* text;
    } cases[] = {
        {1, L""},
        {3, L"ab"},
        {4, L"ab"},
        {5, L"ab\r\n"},
        {6, L"ab\r\n"},
        {7, L"ab\r\n\xD83D\xDE00"},
        {8, L"ab\r\n\xD83D\xDE00"
            L"c"},
    };
    const HWND field = Part(kIdTextField);
    for (const auto& c : cases)
        EXPECT_EQ(WindowText(field, c.room), c.text) << "room " << c.room;
}

// A ciphered text of hundreds of thousands of figures reaches readers and
// window messages whole (AccessibleWalkTest has the cut beyond the limit).
TEST_F(FieldTest, AHugeTextReachesReadersAndWindowMessagesWhole) {
    std::u16string text;
    for (int line = 0; line < 20000; ++line)
        text += u"1234567891\r\n";
    SetText(FieldId::Text, text);
    const AccessiblePtr object = Accessible(FieldId::Text);
    ASSERT_TRUE(object);
    const Answer value = Ask([&](BSTR* out) { return object->get_accValue(Self(), out); });
    ASSERT_EQ(value.result, S_OK);
    EXPECT_EQ(value.text, std::wstring(text.begin(), text.end()));
    EXPECT_EQ(SendMessageW(Part(kIdTextField), WM_GETTEXTLENGTH, 0, 0), 240000);
    EXPECT_EQ(WindowText(Part(kIdTextField)), std::wstring(text.begin(), text.end()));
}

TEST_F(FieldTest, AReaderHoldingAFieldAfterTheProgramEndedGetsAnError) {
    const AccessiblePtr object = Accessible(FieldId::Code);
    ASSERT_TRUE(object);
    program.reset();
    const Answer name = Ask([&](BSTR* out) { return object->get_accName(Self(), out); });
    EXPECT_TRUE(FAILED(name.result));
    EXPECT_EQ(Number(*object, Figure::State), -1);
}

// Magnifiers and readers find the caret through the system: it must be the
// system's caret, in the focused field, where the field paints it.
TEST_F(FieldTest, TheFocusedFieldHoldsTheSystemCaretWhereItsTextIs) {
    program->Main().Show(SW_SHOWNORMAL);
    PumpMessages();
    const auto caret = [] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetCurrentThreadId(), &info);
        return info;
    };
    SetFocus(Part(kIdTextField));
    Type(kIdTextField, u"abc");
    GUITHREADINFO info = caret();
    EXPECT_EQ(info.hwndCaret, Part(kIdTextField));
    EXPECT_EQ(info.rcCaret.left, ViewCaret(FieldId::Text).x);
    EXPECT_EQ(info.rcCaret.top, ViewCaret(FieldId::Text).y);
    EXPECT_GT(info.rcCaret.left, 4);
    EXPECT_EQ(info.rcCaret.bottom - info.rcCaret.top,
              std::lround(program->Field(FieldId::Text).View().LineHeight()));
    const AccessiblePtr text = Accessible(FieldId::Text);
    ASSERT_TRUE(text);
    EXPECT_NE(Number(*text, Figure::State) & STATE_SYSTEM_FOCUSED, 0);

    SetFocus(Part(kIdCodeField));
    info = caret();
    EXPECT_EQ(info.hwndCaret, Part(kIdCodeField));
    EXPECT_EQ(info.rcCaret.left, ViewCaret(FieldId::Code).x);
    EXPECT_EQ(Number(*text, Figure::State) & STATE_SYSTEM_FOCUSED, 0);
}

// The events a reader follows, recorded as the system hands them out.
struct Event {
    DWORD event;
    HWND window;
    LONG object;
    bool operator==(const Event&) const = default;
};
std::vector<Event> recorded;

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                     DWORD) {
    if (child == CHILDID_SELF)
        recorded.push_back({event, window, object});
}

TEST_F(FieldTest, ReadersAreToldOfFocusChangesAndTheCaret) {
    program->Main().Show(SW_SHOWNORMAL);
    PumpMessages();
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &Record,
                                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    const HWND field = Part(kIdTextField);
    const auto saw = [&](const char* what, DWORD event, LONG object) {
        PumpMessages();
        const Event expected{event, field, object};
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), expected), recorded.end()) << what;
        recorded.clear();
    };
    // The text field has the focus from the start: it comes to it from the
    // code field.
    SetFocus(Part(kIdCodeField));
    PumpMessages();
    recorded.clear();
    SetFocus(field);
    saw("focus", EVENT_OBJECT_FOCUS, OBJID_CLIENT);
    Type(kIdTextField, u"a");
    saw("typing changes the value", EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT);
    Type(kIdTextField, u"b");
    saw("typing moves the caret", EVENT_OBJECT_LOCATIONCHANGE, OBJID_CARET);
    SetText(FieldId::Text, u"new");
    saw("a new text", EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT);
    UnhookWinEvent(hook);
}

// The field's menu, read while it is open and answered with a key, as the
// user would: a timer fires inside the menu's own message loop.
struct OpenMenu {
    std::string enabled; // per item of kEditCommands: its mnemonic, or '-'
    wchar_t choice = 0;  // a mnemonic to press, or none (Esc)
    bool seen = false;
} openMenu;

void CALLBACK ReadMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    const HWND window = FindWindowW(L"#32768", nullptr);
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    if (window == nullptr || menu == nullptr)
        return;
    openMenu.seen = true;
    for (size_t i = 0; i < kEditCommands.size(); ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(kEditCommands[i]), MF_BYCOMMAND);
        openMenu.enabled += state != UINT(-1) && (state & MF_GRAYED) == 0 ? "utcpda"[i] : '-';
    }
    if (openMenu.choice != 0)
        PostMessageW(window, WM_CHAR, openMenu.choice, 0);
    else
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
}

enum class Opening { RightClick, ShiftF10, MenuKey };

// How the field stands when its menu opens.
enum Setup : unsigned {
    kSelectAll = 1,
    kTyped = 2, // a letter typed at the end first: something to undo
    kReadOnly = 4,
    kHidden = 8, // through the field's hide label
};

struct MenuCase {
    const char* name;
    FieldId field;
    Opening opening;
    std::u16string text;
    unsigned setup;
    const wchar_t* clipboard;
    const char* enabled; // Undo, Cut, Copy, Paste, Delete, Select All
    wchar_t choice;
    std::u16string after;
};

TEST_F(FieldTest, TheRightClickMenuOffersWhatAppliesAndDoesWhatIsChosen) {
    const MenuCase cases[] = {
        {"an empty field, an empty clipboard", FieldId::Text, Opening::RightClick, u"", 0, nullptr,
         "------", 0, u""},
        {"paste chosen", FieldId::Text, Opening::ShiftF10, u"ab", 0, L"x\r\ny", "---p-a", L'p',
         u"x\r\nyab"},
        {"all selected, then undo chosen", FieldId::Text, Opening::MenuKey, u"ab",
         kTyped | kSelectAll, L"x", "utcpd-", L'u', u"ab"},
        {"delete chosen", FieldId::Code, Opening::RightClick, u"code", kSelectAll, nullptr,
         "-tc-d-", L'd', u""},
        {"select all chosen", FieldId::Code, Opening::ShiftF10, u"code", 0, nullptr, "-----a", L'a',
         u"code"},
        {"read-only", FieldId::Text, Opening::MenuKey, u"fixed", kSelectAll | kReadOnly, L"x",
         "--c---", L't', u"fixed"},
        {"a hidden code is neither copied nor changed", FieldId::Code, Opening::RightClick, u"code",
         kSelectAll | kHidden, L"x", "------", L'p', u"code"},
    };
    for (const MenuCase& c : cases) {
        Start();
        const HWND field = FieldWindow(c.field);
        SetText(c.field, c.text);
        if ((c.setup & kTyped) != 0) {
            program->Field(c.field).MoveCaretToEnd();
            Type(c.field == FieldId::Text ? kIdTextField : kIdCodeField, u"c");
        }
        if ((c.setup & kSelectAll) != 0)
            program->Field(c.field).SelectAll();
        program->Field(c.field).SetReadOnly((c.setup & kReadOnly) != 0);
        if ((c.setup & kHidden) != 0)
            Click(c.field == FieldId::Text ? kIdHideText : kIdHideCode);
        SetClipboard(c.clipboard);

        openMenu = {};
        openMenu.choice = c.choice;
        SetTimer(nullptr, 0, 10, &ReadMenu);
        switch (c.opening) {
        case Opening::RightClick:
            SendMessageW(field, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
            SendMessageW(field, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
            break;
        case Opening::ShiftF10:
            HoldKey(VK_SHIFT, true);
            SendMessageW(field, WM_SYSKEYDOWN, VK_F10, 1);
            SendMessageW(field, WM_SYSKEYUP, VK_F10, 1);
            HoldKey(VK_SHIFT, false);
            break;
        case Opening::MenuKey:
            SendMessageW(field, WM_KEYDOWN, VK_APPS, 1);
            SendMessageW(field, WM_KEYUP, VK_APPS, 1);
            break;
        }
        PumpMessages();
        ASSERT_TRUE(openMenu.seen) << c.name;
        EXPECT_EQ(openMenu.enabled, c.enabled) << c.name;
        EXPECT_EQ(Text(c.field), c.after) << c.name;
        if ((c.setup & kHidden) != 0) {
            EXPECT_NE(Clipboard(), L"code") << c.name;
        }
    }
}

// The scroll bars are drawn again only when they would look different, but
// what they hold must always follow the view.
TEST_F(FieldTest, TheScrollBarsFollowTypingInALongLine) {
    SetText(FieldId::Text, u"\r\n" + std::u16string(200000, u'5'));
    program->Field(FieldId::Text).MoveCaretToEnd();
    for (int letter = 0; letter < 5; ++letter) {
        Type(kIdTextField, u"7");
        const textview::TextView& view = program->Field(FieldId::Text).View();
        SCROLLINFO columns{sizeof columns, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Part(kIdTextField), SB_HORZ, &columns);
        EXPECT_EQ(columns.nPos, std::lround(view.ScrollX())) << letter;
        EXPECT_EQ(columns.nMax, static_cast<int>(view.ContentWidth())) << letter;
        SCROLLINFO rows{sizeof rows, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Part(kIdTextField), SB_VERT, &rows);
        EXPECT_EQ(rows.nPos, static_cast<int>(view.FirstRow())) << letter;
    }
}

} // namespace
} // namespace velmora::win32
