// The window as a screen reader walks it through MSAA: from the main
// window's accessible object down through its children, by name, role,
// state and value, and the edit control's messages a reader sends the
// field it lands on. Commands are to be found the same way by name and run
// by their default action (kCommands below).
#include "AccessiblePtr.h"
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <oleacc.h>
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::win32 {
namespace {

using core::FieldId;

std::wstring TakeString(BSTR text) {
    std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return taken;
}

// One object met on the walk, with what a reader asks of it first.
struct Met {
    AccessiblePtr object;
    HWND window = nullptr;
    std::wstring name;
    long role = -1;
    long state = 0;
};

long NumberOf(IAccessible& object, bool role) {
    VARIANT answer;
    VariantInit(&answer);
    const HRESULT result = role ? object.get_accRole(Child(CHILDID_SELF), &answer)
                                : object.get_accState(Child(CHILDID_SELF), &answer);
    const long number = SUCCEEDED(result) && answer.vt == VT_I4 ? answer.lVal : -1;
    VariantClear(&answer);
    return number;
}

Met Meet(AccessiblePtr object) {
    Met met;
    BSTR name = nullptr;
    object->get_accName(Child(CHILDID_SELF), &name);
    met.name = TakeString(name);
    met.role = NumberOf(*object, true);
    met.state = NumberOf(*object, false);
    WindowFromAccessibleObject(object.get(), &met.window);
    met.object = std::move(object);
    return met;
}

AccessiblePtr ClientOf(HWND window) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return AccessiblePtr(object);
}

// Every child of the main window's client object, as AccessibleChildren
// gives them; a child that is a window is asked for its own client object,
// as a reader moving into it does.
std::vector<Met> Walk(HWND mainWindow) {
    std::vector<Met> met;
    const AccessiblePtr root = ClientOf(mainWindow);
    if (!root)
        return met;
    long count = 0;
    root->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<size_t>(count));
    long obtained = 0;
    if (count == 0 || FAILED(AccessibleChildren(root.get(), 0, count, children.data(), &obtained)))
        return met;
    for (long i = 0; i < obtained; ++i) {
        VARIANT& child = children[static_cast<size_t>(i)];
        if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
            IAccessible* object = nullptr;
            child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                           reinterpret_cast<void**>(&object));
            HWND window = nullptr;
            if (object != nullptr)
                WindowFromAccessibleObject(object, &window);
            AccessiblePtr client =
                window != nullptr && window != mainWindow ? ClientOf(window) : nullptr;
            if (object != nullptr)
                object->Release();
            if (client)
                met.push_back(Meet(std::move(client)));
        }
        VariantClear(&child);
    }
    return met;
}

std::wstring ValueOf(IAccessible& object, HRESULT& result) {
    BSTR value = nullptr;
    result = object.get_accValue(Child(CHILDID_SELF), &value);
    return TakeString(value);
}

std::wstring DescriptionOf(IAccessible& object) {
    BSTR description = nullptr;
    object.get_accDescription(Child(CHILDID_SELF), &description);
    return TakeString(description);
}

struct Selection {
    DWORD start;
    DWORD end;
    bool operator==(const Selection&) const = default;
};

Selection SelectionOf(HWND field) {
    Selection selection{99, 99};
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.end));
    return selection;
}

std::wstring LineOf(HWND field, int line) {
    std::wstring text(200000, L'\0');
    const WORD room = 0xFFFF;
    std::memcpy(text.data(), &room, sizeof room);
    text.resize(static_cast<size_t>(SendMessageW(field, EM_GETLINE, static_cast<WPARAM>(line),
                                                 reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The figures of a ciphered text with "Lines" off: an empty line, then one
// line of far more figures than the stock editors hold in a line.
std::wstring CipheredLike(size_t figures) {
    std::wstring text = L"\r\n";
    for (size_t i = 0; i < figures; ++i)
        text += static_cast<wchar_t>(L'1' + i % 9);
    return text;
}

// Every command by the name readers find it by, with its key, and what
// running it by accDoDefaultAction must have done, in an order in which each
// can be seen to work (the text field holds "the text", the code field "the
// code" at first).
struct CommandCase {
    const wchar_t* name;
    const wchar_t* key;
    std::function<bool(Program&, ScriptedPlatform&)> ran;
};

bool Shown(Program& program, int id) {
    return IsWindowVisible(program.Main().PartWindow(id)) != FALSE;
}

bool AllSelected(Program& program, FieldId id) {
    const HWND field = program.Main().PartWindow(id == FieldId::Text ? kIdTextField : kIdCodeField);
    const Selection whole{0, static_cast<DWORD>(program.Field(id).Text().size())};
    return SelectionOf(field) == whole;
}

std::function<bool(Program&, ScriptedPlatform&)> Asked(core::FileRole role, bool save) {
    return [role, save](Program&, ScriptedPlatform& platform) {
        return !platform.requests.empty() && platform.requests.back().role == role &&
               platform.requests.back().save == save;
    };
}

const std::vector<CommandCase> kCommands = {
    {L"Open text", L"Ctrl+O", Asked(core::FileRole::Text, false)},
    {L"Save text", L"Ctrl+S", Asked(core::FileRole::Text, true)},
    {L"Open code", L"Ctrl+Shift+O", Asked(core::FileRole::Code, false)},
    {L"Save code", L"Ctrl+Shift+S", Asked(core::FileRole::Code, true)},
    {L"Allocate text", L"Ctrl+L",
     [](Program& p, ScriptedPlatform&) { return AllSelected(p, FieldId::Text); }},
    {L"Allocate code", L"Ctrl+Shift+L",
     [](Program& p, ScriptedPlatform&) { return AllSelected(p, FieldId::Code); }},
    {L"Cipher", L"Ctrl+E",
     [](Program& p, ScriptedPlatform&) {
         const std::u16string text = p.Field(FieldId::Text).Text();
         return text.size() > 2 && text.find(u"the text") == std::u16string::npos;
     }},
    {L"Decode", L"Ctrl+D",
     [](Program& p, ScriptedPlatform&) { return p.Field(FieldId::Text).Text() == u"the text"; }},
    {L"Hide text", L"Ctrl+H",
     [](Program& p, ScriptedPlatform&) {
         return !Shown(p, kIdTextField) && Shown(p, kIdShowText);
     }},
    {L"Show text", L"Ctrl+H",
     [](Program& p, ScriptedPlatform&) { return Shown(p, kIdTextField) && Shown(p, kIdHideText); }},
    {L"Hide code", L"Ctrl+Shift+H",
     [](Program& p, ScriptedPlatform&) {
         return !Shown(p, kIdCodeField) && Shown(p, kIdShowCode);
     }},
    {L"Show code", L"Ctrl+Shift+H",
     [](Program& p, ScriptedPlatform&) { return Shown(p, kIdCodeField) && Shown(p, kIdHideCode); }},
    {L"Clear text", L"Ctrl+K",
     [](Program& p, ScriptedPlatform&) {
         return p.Field(FieldId::Text).Text().empty() && !p.Field(FieldId::Code).Text().empty();
     }},
    {L"Clear code", L"Ctrl+Shift+K",
     [](Program& p, ScriptedPlatform&) { return p.Field(FieldId::Code).Text().empty(); }},
    {L"Close", L"Ctrl+Q",
     [](Program& p, ScriptedPlatform&) { return !IsWindowVisible(p.Main().Handle()); }},
};

class AccessibleWalkTest : public ProgramFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ProgramFixture::SetUp();
        program->Main().Show(SW_SHOWNORMAL);
        PumpMessages();
    }
    void TearDown() override {
        program.reset();
        CoUninitialize();
    }

    std::vector<Met> Objects() { return Walk(program->Main().Handle()); }
    // The one object of that name and role the walk meets.
    Met Find(const wchar_t* name, long role) {
        std::vector<Met> found;
        for (Met& met : Objects()) {
            if (met.name == name && met.role == role)
                found.push_back(std::move(met));
        }
        EXPECT_EQ(found.size(), 1u) << "objects named " << std::string(name, name + wcslen(name));
        return found.empty() ? Met{} : std::move(found.front());
    }
    HWND FieldWindow(FieldId id) { return Part(id == FieldId::Text ? kIdTextField : kIdCodeField); }
};

TEST_F(AccessibleWalkTest, TheFieldsAreNamedTextObjectsAndTheTextFieldHasTheFocusAtStart) {
    const struct {
        const wchar_t* name;
        FieldId field;
        bool focused;
    } cases[] = {{L"Text", FieldId::Text, true}, {L"Code", FieldId::Code, false}};
    for (const auto& c : cases) {
        const Met field = Find(c.name, ROLE_SYSTEM_TEXT);
        ASSERT_TRUE(field.object);
        EXPECT_EQ(field.window, FieldWindow(c.field));
        EXPECT_NE(field.state & STATE_SYSTEM_FOCUSABLE, 0);
        EXPECT_EQ((field.state & STATE_SYSTEM_FOCUSED) != 0, c.focused);
    }
    EXPECT_EQ(GetFocus(), FieldWindow(FieldId::Text));
}

// A reader gets the long ciphered line whole as the value and finds the
// caret and its line through the edit control's messages, counted with
// CR LF line breaks as in WM_GETTEXT.
TEST_F(AccessibleWalkTest, TheLongCipheredTextReadsWholeWithTheCaretAndItsLine) {
    const Met field = Find(L"Text", ROLE_SYSTEM_TEXT);
    ASSERT_TRUE(field.object);
    const std::wstring text = CipheredLike(14392);
    ASSERT_EQ(SendMessageW(field.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())),
              TRUE);
    HRESULT result = E_FAIL;
    EXPECT_EQ(ValueOf(*field.object, result), text);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(DescriptionOf(*field.object), L"") << "a whole value says nothing of a cut";

    SendMessageW(field.window, EM_SETSEL, 7003, 7011);
    EXPECT_EQ(SelectionOf(field.window), (Selection{7003, 7011}));
    EXPECT_EQ(program->Field(FieldId::Text).View().Caret(), 7010u) << "one unit per line break";
    EXPECT_EQ(SendMessageW(field.window, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(field.window, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
    EXPECT_EQ(SendMessageW(field.window, EM_LINEFROMCHAR, 1, 0), 0) << "between CR and LF";
    EXPECT_EQ(SendMessageW(field.window, EM_LINEINDEX, 1, 0), 2);
    EXPECT_EQ(SendMessageW(field.window, EM_LINEINDEX, 2, 0), -1);
    EXPECT_EQ(SendMessageW(field.window, EM_LINELENGTH, 7003, 0), 14392);
    EXPECT_EQ(SendMessageW(field.window, EM_LINELENGTH, 0, 0), 0);
    EXPECT_EQ(LineOf(field.window, 1), text.substr(2));
    EXPECT_EQ(LineOf(field.window, 0), L"");
}

// Past the limit the value is cut, and says so: it ends in the mark, and
// its description names both lengths.
TEST_F(AccessibleWalkTest, AValueTooLongToHandOutIsMarkedAsCut) {
    const Met field = Find(L"Text", ROLE_SYSTEM_TEXT);
    ASSERT_TRUE(field.object);
    const size_t limit = ViewField::kAccessibleValueLimit;
    const std::wstring text = CipheredLike(limit + 5);
    ASSERT_EQ(SendMessageW(field.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())),
              TRUE);
    HRESULT result = E_FAIL;
    const std::wstring value = ValueOf(*field.object, result);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(value, text.substr(0, limit) + ViewField::kCutMark);
    const std::wstring description = DescriptionOf(*field.object);
    EXPECT_NE(description.find(std::to_wstring(limit)), std::wstring::npos);
    EXPECT_NE(description.find(std::to_wstring(text.size())), std::wstring::npos);
    EXPECT_EQ(SendMessageW(field.window, WM_GETTEXTLENGTH, 0, 0),
              static_cast<LRESULT>(text.size()));
}

// Another program putting a text in (WM_SETTEXT, put_accValue) edits as
// the user would: the field is marked changed, so a code put in this way
// is built into a new table by the next "Cipher", and the edit undoes.
TEST_F(AccessibleWalkTest, TextPutInByAnotherProgramIsTheUsersEdit) {
    const Met code = Find(L"Code", ROLE_SYSTEM_TEXT);
    ASSERT_TRUE(code.object);
    const struct {
        const char* name;
        std::function<bool()> put;
        std::u16string text;
    } cases[] = {
        {"WM_SETTEXT",
         [&] {
             return SendMessageW(code.window, WM_SETTEXT, 0,
                                 reinterpret_cast<LPARAM>(L"new\ncode")) == TRUE;
         },
         u"new\r\ncode"},
        {"put_accValue",
         [&] {
             BSTR value = SysAllocString(L"other code");
             const HRESULT result = code.object->put_accValue(Child(CHILDID_SELF), value);
             SysFreeString(value);
             return result == S_OK;
         },
         u"other code"},
    };
    for (const auto& c : cases) {
        SetText(FieldId::Code, u"old");
        ASSERT_FALSE(program->Field(FieldId::Code).Modified());
        EXPECT_TRUE(c.put()) << c.name;
        EXPECT_EQ(Text(FieldId::Code), c.text) << c.name;
        EXPECT_TRUE(program->Field(FieldId::Code).Modified()) << c.name;
        SendMessageW(code.window, WM_UNDO, 0, 0);
        EXPECT_EQ(Text(FieldId::Code), u"old") << c.name;
    }
}

// A hidden field gives nothing and takes nothing, whichever it is, until
// "Show"; hiding the field that has the focus moves the focus to the other
// field, or with both hidden to the "Lines" box, never to the bare window.
TEST_F(AccessibleWalkTest, AHiddenFieldGivesNothingAndTheFocusMovesOn) {
    const struct {
        const char* name;
        FieldId field;
        int hide;
        int show;
        bool otherHidden;
        int focusAfter;
    } cases[] = {
        {"code", FieldId::Code, kIdHideCode, kIdShowCode, false, kIdTextField},
        {"text", FieldId::Text, kIdHideText, kIdShowText, false, kIdCodeField},
        {"text, the code hidden too", FieldId::Text, kIdHideText, kIdShowText, true, kIdLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        program->Main().Show(SW_SHOWNORMAL);
        PumpMessages();
        const HWND field = FieldWindow(c.field);
        const FieldId otherId = c.field == FieldId::Text ? FieldId::Code : FieldId::Text;
        SetText(c.field, u"secret");
        if (c.otherHidden)
            Click(otherId == FieldId::Code ? kIdHideCode : kIdHideText);
        SetFocus(field);
        Click(c.hide);
        EXPECT_EQ(GetFocus(), Part(c.focusAfter));

        const AccessiblePtr object = ClientOf(field);
        ASSERT_TRUE(object);
        HRESULT result = S_OK;
        EXPECT_EQ(ValueOf(*object, result), L"");
        EXPECT_EQ(result, E_ACCESSDENIED);
        const long state = NumberOf(*object, false);
        EXPECT_EQ(state & STATE_SYSTEM_FOCUSABLE, 0);
        EXPECT_NE(state & STATE_SYSTEM_INVISIBLE, 0);
        EXPECT_NE(state & STATE_SYSTEM_PROTECTED, 0);
        EXPECT_EQ(GetWindowLongPtrW(field, GWL_STYLE) & WS_TABSTOP, 0);
        BSTR put = SysAllocString(L"changed");
        EXPECT_EQ(object->put_accValue(Child(CHILDID_SELF), put), E_ACCESSDENIED);
        SysFreeString(put);

        wchar_t buffer[32] = L"unchanged";
        EXPECT_EQ(SendMessageW(field, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(buffer)), 0);
        EXPECT_STREQ(buffer, L"");
        EXPECT_EQ(SendMessageW(field, WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_EQ(SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"changed")), FALSE);
        EXPECT_EQ(SelectionOf(field), (Selection{0, 0}));
        EXPECT_EQ(SendMessageW(field, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 0);
        // Keys and a focus set from outside do not reach it.
        SetFocus(field);
        EXPECT_NE(GetFocus(), field);
        SendMessageW(field, WM_CHAR, L'x', 1);
        EXPECT_EQ(Text(c.field), u"secret");

        Click(c.show);
        EXPECT_EQ(ValueOf(*object, result), L"secret");
        EXPECT_NE(NumberOf(*object, false) & STATE_SYSTEM_FOCUSABLE, 0);
        EXPECT_NE(GetWindowLongPtrW(field, GWL_STYLE) & WS_TABSTOP, 0);
    }
}

TEST_F(AccessibleWalkTest, EveryCommandIsFoundByNameAndRunByItsDefaultAction) {
    SetText(FieldId::Text, u"the text");
    SetText(FieldId::Code, u"the code");
    platform->files = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        Met command = Find(c.name, ROLE_SYSTEM_PUSHBUTTON);
        ASSERT_TRUE(command.object);
        BSTR key = nullptr;
        command.object->get_accKeyboardShortcut(Child(CHILDID_SELF), &key);
        EXPECT_EQ(TakeString(key), c.key);
        EXPECT_EQ(command.state & STATE_SYSTEM_INVISIBLE, 0);
        EXPECT_EQ(command.object->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
        PumpMessages();
        EXPECT_TRUE(c.ran(*program, *platform));
    }
}

// Of "Hide" and "Show", the one not shown is no button a reader can press.
TEST_F(AccessibleWalkTest, TheHiddenButtonOfAPairDoesNothing) {
    const AccessiblePtr show = ClientOf(Part(kIdShowCode));
    ASSERT_TRUE(show);
    EXPECT_NE(NumberOf(*show, false) & STATE_SYSTEM_INVISIBLE, 0);
    EXPECT_EQ(NumberOf(*show, true), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_NE(show->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(FieldWindow(FieldId::Code)));
}

} // namespace
} // namespace velmora::win32
