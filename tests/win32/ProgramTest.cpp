// The road of the program through its real window: typing, "Cipher" with the
// figures of the Linux velmora-cli, "Decode", every message, saving and
// opening with the files' bytes, the settings file after "Font", "Color" and
// "Carry" and after a restart, and dropped files with and without Ctrl.
#include "ProgramFixture.h"

#include "ShellDrop.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace velmora::win32 {
namespace {

namespace fs = std::filesystem;
using core::FieldId;
using namespace std::string_view_literals;
using test::ReadBytes;
using test::WriteBytes;

// FF FE and the text in UTF-16 little-endian: what "Save" writes.
std::string Utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // The low byte goes first whatever the byte order of the machine: 0x043A becomes 3A 04. A
        // surrogate pair is simply two units, so it takes four bytes.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Adds nothing to the fixture, but its name groups the tests. Each TEST_F builds a new object, so
// each test begins with an empty folder and a freshly started program.
class ProgramTest : public ProgramFixture {};

// Files the Linux velmora-cli made from the same text and code, put there by
// scripts/windows-check: text.txt, code.txt, ciphered.txt (one line),
// lines.txt ("--lines").
fs::path LinuxFiles() {
    // An unset variable gives an empty path, which the test takes as the sign to skip, so a run
    // without the Linux files does not fail.
    const char* folder = std::getenv("VELMORA_LINUX_FILES");
    return folder == nullptr ? fs::path() : fs::path(folder);
}

TEST_F(ProgramTest, CipherGivesTheFiguresOfTheLinuxToolAndDecodeGivesTheTextBack) {
    const fs::path linux = LinuxFiles();
    if (linux.empty())
        GTEST_SKIP() << "VELMORA_LINUX_FILES is not set (scripts/windows-check sets it)";
    for (const bool lines : {false, true}) {
        // The answers to the file dialogs in the order of the clicks below: open the text, open
        // the code, save the figures. The last one has no extension.
        platform->files = {linux / "text.txt", linux / "code.txt", folder.path() / "figures"};
        Click(kIdOpenText);
        Click(kIdOpenCode);
        const std::u16string text = Text(FieldId::Text);
        ASSERT_FALSE(text.empty());
        // Set outright, not toggled by a click, so each round has a known state whatever the round
        // before left.
        SendMessageW(Part(kIdLines), BM_SETCHECK, lines ? BST_CHECKED : BST_UNCHECKED, 0);
        Click(kIdCipher);
        // What follows << is evaluated only when the assertion fails, so front() is not called on
        // an empty list. This order must stay if the line is rewritten.
        ASSERT_TRUE(platform->messages.empty()) << platform->messages.front();
        // Saved with ".txt" added, byte for byte what the Linux tool wrote.
        Click(kIdSaveText);
        const fs::path saved = folder.path() / "figures.txt";
        EXPECT_EQ(ReadBytes(saved), ReadBytes(linux / (lines ? "lines.txt" : "ciphered.txt")))
            << (lines ? "with" : "without") << " Lines";
        // Decodes the figures still in the field, not the saved file. With "Lines" they hold
        // breaks between the rows, which must not disturb decoding.
        Click(kIdDecode);
        EXPECT_EQ(Text(FieldId::Text), text);
        EXPECT_TRUE(platform->messages.empty());
        // Both rounds save under the same name, and "Save" refuses a name that exists: without
        // this the second round would get a message and compare the old file.
        fs::remove(saved);
    }
}

TEST_F(ProgramTest, TypedTextCiphersAndDecodesBackInHiddenFields) {
    // 23 UTF-16 units: 12 of Latin text, a break of 2, 4 Cyrillic letters, a space, a surrogate
    // pair of 2 and a last break of 2.
    const std::u16string text = u"Meet at noon\r\n\x043a\x043b\x044e\x0447 \xD83D\xDE00\r\n";
    SetText(FieldId::Text, text);
    Type(kIdCodeField, u"secret code");
    Click(kIdHideText);
    Click(kIdHideCode);
    Click(kIdCipher);
    const std::u16string figures = Text(FieldId::Text);
    ASSERT_EQ(figures.substr(0, 2), u"\r\n");
    // A leading line break, then 8 figures for each UTF-16 unit, breaks and surrogates included: 2
    // + 8 * 23 = 186 here.
    EXPECT_EQ(figures.size(), 2 + 8 * text.size());
    // The search starts at 2 to pass over the leading break. Zero is not among the figures, so a 0
    // would fail here as a letter would.
    EXPECT_EQ(figures.find_first_not_of(u"123456789", 2), std::u16string::npos);
    Click(kIdDecode);
    EXPECT_EQ(Text(FieldId::Text), text);
    EXPECT_TRUE(platform->messages.empty());
    // Both still hidden, their latent captions shown.
    EXPECT_FALSE(IsWindowVisible(Part(kIdTextField)));
    // The caption's own style bit is read because IsWindowVisible also asks the parent windows,
    // and this test does not show the main window.
    EXPECT_TRUE((GetWindowLongPtrW(Part(kIdCodeLatent), GWL_STYLE) & WS_VISIBLE) != 0);
}

// What velmora-cli on Linux wrote for kLinuxText under kLinuxCode with
// "cipher --strong --lines": a strong text made on another system.
constexpr std::u16string_view kLinuxCode = u"strong code from Linux";
constexpr std::u16string_view kLinuxText =
    u"Made on Linux: \x043a\x043b\x044e\x0447 \xD83D\xDE00\r\nsecond line";
// After the leading break come four rows of 70 figures and one of 10, 290 in all. 290 leaves 2
// when divided by 4, so this text too breaks the classic rule of 8 figures a unit. Decode has to
// pass over the breaks between the rows.
constexpr std::u16string_view kLinuxStrongFigures =
    u"\r\n"
    u"1111111146311481388844231693383797363185639477991511173373216732684422\r\n"
    u"4663461878256661992475229459831337524431982854792534215579491394731989\r\n"
    u"4478365939181714646478546112499144912487283662285836623178983457361519\r\n"
    u"8632573524277464421757331628443627227422715762133524566971797228631156\r\n"
    u"1355183322\r\n";

TEST_F(ProgramTest, StrongCiphersToStrongFiguresAndDecodeOpensALinuxMadeStrongText) {
    // Reads the check mark from the window's real menu. MF_BYCOMMAND finds the item by its id
    // inside submenus too, so its position does not matter.
    const auto strongChecked = [this] {
        return (GetMenuState(GetMenu(program->Main().Handle()),
                             static_cast<UINT>(CommandId(core::Command::Strong)), MF_BYCOMMAND) &
                MF_CHECKED) != 0;
    };
    // The command is a switch: this call turns "Strong" on, and the same call further down turns
    // it off.
    Menu(core::Command::Strong);
    ASSERT_TRUE(strongChecked());
    const std::u16string text = u"Meet at noon\r\n\x043a\x043b\x044e\x0447 \xD83D\xDE00\r\n";
    SetText(FieldId::Text, text);
    Type(kIdCodeField, u"secret code");
    Click(kIdCipher);
    ASSERT_TRUE(platform->messages.empty()) << platform->messages.front();
    // Not the classic 8 figures a unit: the version figure, then figures
    // whose count is no multiple of 4.
    const std::u16string figures = Text(FieldId::Text);
    // Stops the test before figures[2] is read, should the result be too short to hold a version
    // figure and anything after it.
    ASSERT_GT(figures.size(), 3U);
    EXPECT_EQ(figures.substr(0, 2), u"\r\n");
    EXPECT_EQ(figures[2], u'1');
    // The two units of the leading break are taken off first. A classic text always leaves a
    // multiple of 8, hence of 4, so a remainder proves the other form.
    EXPECT_NE((figures.size() - 2) % 4, 0U);
    EXPECT_EQ(figures.find_first_not_of(u"123456789", 2), std::u16string::npos);
    Click(kIdDecode);
    EXPECT_EQ(Text(FieldId::Text), text);
    EXPECT_TRUE(platform->messages.empty());

    // Decode tells the forms apart itself: "Strong" off, the Linux file
    // opened as a user opens it.
    Menu(core::Command::Strong);
    ASSERT_FALSE(strongChecked());
    const fs::path file = folder.path() / "from-linux.txt";
    WriteBytes(file, Utf16File(kLinuxStrongFigures));
    platform->files = {file};
    Click(kIdOpenText);
    ASSERT_EQ(Text(FieldId::Text), kLinuxStrongFigures);
    // Type adds to what the field holds, so the earlier code has to be emptied first or the new
    // one would be joined to it.
    SetText(FieldId::Code, {});
    Type(kIdCodeField, u"not the code");
    Click(kIdDecode);
    EXPECT_EQ(platform->messages,
              std::vector<std::string>{"With this code the text will not be decoded"});
    // A failed decode must leave the figures as they were, since the next attempt, with the right
    // code, works on this same field.
    EXPECT_EQ(Text(FieldId::Text), kLinuxStrongFigures);
    // Messages pile up in the platform until cleared. The empty list expected at the end must
    // speak of the second decode alone.
    platform->messages.clear();
    SetText(FieldId::Code, {});
    Type(kIdCodeField, kLinuxCode);
    Click(kIdDecode);
    EXPECT_EQ(Text(FieldId::Text), kLinuxText);
    EXPECT_TRUE(platform->messages.empty());
}

// The command is the id of the button to click, not a core::Command. Both strings go into the
// fields before the click, and the text must come out unchanged.
struct MessageCase {
    const char* name;
    std::u16string text;
    std::u16string code;
    int command;
    const char* message;
};

TEST_F(ProgramTest, EachMessageOfCipherAndDecode) {
    // A code of nothing but blanks and a break counts as none. Seven figures are one short of the
    // 8 that make a unit. Eight ones are enough to be tried, but do not fit the code.
    const MessageCase cases[] = {
        {"no code", u"text", u" \r\n ", kIdCipher, "There is no code"},
        {"no figures", u"no figures here", u"code", kIdDecode, "There is no ciphered text"},
        {"too few figures", u"\r\n1234567", u"code", kIdDecode, "Not enough the ciphered text."},
        {"wrong figures", u"\r\n11111111", u"code", kIdDecode,
         "With this code the text will not be decoded"},
    };
    for (const MessageCase& c : cases) {
        platform->messages.clear();
        SetText(FieldId::Text, c.text);
        SetText(FieldId::Code, {});
        Type(kIdCodeField, c.code);
        Click(c.command);
        // Comparing the whole list also demands that exactly one message came, not merely that the
        // expected one is among them.
        EXPECT_EQ(platform->messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(Text(FieldId::Text), c.text) << c.name << ": the text stays";
    }
}

TEST_F(ProgramTest, AllocateFocusesAndSelectsAllButAHiddenFieldGivesTheFocusError) {
    // Only a shown window's fields can take the focus.
    program->Main().Show(SW_SHOWNORMAL);
    PumpMessages();
    SetText(FieldId::Code, u"abc");
    Click(kIdAllocateCode);
    EXPECT_EQ(GetFocus(), Part(kIdCodeField));
    // The selection runs from the anchor to the caret: 0 to 3 takes in all three units of "abc"
    // and leaves the caret at the end.
    const textview::TextView& view = program->Field(FieldId::Code).View();
    EXPECT_EQ(view.Anchor(), 0U);
    EXPECT_EQ(view.Caret(), 3U);
    EXPECT_TRUE(platform->messages.empty());
    Click(kIdHideText);
    Click(kIdAllocateText);
    EXPECT_EQ(platform->messages,
              std::vector<std::string>{"Cannot focus a disabled or invisible window"});
}

TEST_F(ProgramTest, SaveWritesUtf16AndNeverReplacesAFile) {
    const std::u16string text = u"Line one\r\nLine \x00e4\r\n";
    SetText(FieldId::Text, text);
    const fs::path name = folder.path() / "letter.txt";
    // One answer for the button and one for the menu command: each save asks for a name, and both
    // get the same.
    platform->files = {name, name};
    Click(kIdSaveText);
    EXPECT_EQ(ReadBytes(name), Utf16File(text));
    // The field still holds the text just saved, so a second write would leave the same bytes and
    // go unseen. Other contents in the file make it show.
    WriteBytes(name, "keep");
    Menu(core::Command::SaveText);
    EXPECT_EQ(ReadBytes(name), "keep");
    EXPECT_EQ(platform->messages,
              std::vector<std::string>{
                  "The file with such name already exists. Replace a name of a file"});
    // The save dialogs' rules: the filter, the default extension, an empty name.
    ASSERT_EQ(platform->requests.size(), 2U);
    const core::FileRequest& request = platform->requests.front();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExtension, "txt");
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(request.filters,
              (std::vector<core::FileFilter>{{"Text files", "*.txt"}, {"Text files", "*.TXT"}}));
    EXPECT_TRUE(request.fileName.empty());
}

// The bytes are a string_view because UTF-16 files hold zero bytes, so the length has to travel
// with them.
struct OpenCase {
    const char* name;
    std::string_view bytes;
    std::u16string text;
};

TEST_F(ProgramTest, OpenReadsEachEncodingWithCrLfBreaks) {
    // The sv suffix keeps the zero bytes, where a plain literal would end at the first one. The
    // UTF-16 LE literal is cut after the mark because an "a" right behind \xFE would be read as
    // another hex digit. Its units a, CR, b must come out as a, CR LF, b.
    const OpenCase cases[] = {
        {"UTF-8 with mark, LF", "\xEF\xBB\xBFone\ntwo\xC3\xA4", u"one\r\ntwo\x00e4"},
        {"UTF-16 LE, lone CR",
         "\xFF\xFE"
         "a\0\r\0b\0"sv,
         u"a\r\nb"},
        {"UTF-16 BE", "\xFE\xFF\0x\0y"sv, u"xy"},
        {"ANSI code page 1252", "caf\xE9\r\n", u"caf\x00e9\r\n"},
    };
    for (const OpenCase& c : cases) {
        const fs::path name = folder.path() / "in.txt";
        WriteBytes(name, c.bytes);
        platform->files = {name};
        // Gives the field some text and the modified mark first. Opening must replace the "x"
        // completely, and the mark must still be set afterwards.
        Type(kIdCodeField, u"x");
        Click(kIdOpenCode);
        EXPECT_EQ(Text(FieldId::Code), c.text) << c.name;
        EXPECT_TRUE(program->Field(FieldId::Code).Modified()) << c.name;
    }
}

std::wstring ProfileString(const fs::path& file, const wchar_t* key) {
    wchar_t value[256] = {};
    // A key that is absent comes back as "(missing)", so a test can also expect that nothing was
    // written. The path must be a full one: the system looks for a bare file name in the Windows
    // folder.
    GetPrivateProfileStringW(L"fon1", key, L"(missing)", value, 256, file.c_str());
    return value;
}

TEST_F(ProgramTest, FontColorAndCarryAreWrittenReadBackByTheSystemAndKeptOverARestart) {
    core::FontChoice font;
    LOGFONTW chosen{};
    // 12 points at 96 dots an inch are 12 * 96 / 72 = 16 pixels. The minus sign tells Windows to
    // match the height of the characters, not of the whole line cell.
    chosen.lfHeight = -16;
    chosen.lfWeight = FW_BOLD;
    chosen.lfUnderline = TRUE;
    wcscpy(chosen.lfFaceName, L"Courier New");
    font.font = chosen;
    font.face = "Courier New";
    font.pointSize = 12;
    font.style = {true, false, true, false};
    font.color = settings::PlainColor(0, 0, 128);
    // The scripted answers of the font and color dialogs, which must be in place before the
    // commands below ask for them.
    platform->font = font;
    platform->color = settings::PlainColor(255, 255, 0);
    Menu(core::Command::FontText);
    Menu(core::Command::ColorCode);
    Menu(core::Command::CarryText);
    Menu(core::Command::CarryCode);
    ASSERT_TRUE(platform->messages.empty()) << platform->messages.front();

    const fs::path file = folder.path() / "Velmora Font.ini";
    const std::wstring style = std::to_wstring(settings::StyleCode(font.style));
    // Colors are stored as one decimal number with red in the lowest byte: blue 128 is 128 * 65536
    // = 8388608, and yellow is 255 + 255 * 256 = 65535. After the switches 0 stands for the
    // wrapping text field and 1 for the code field that does not wrap. ab5 stays absent because a
    // color was chosen for the code field only. The ab4 entry points into style, which must
    // outlive the table.
    const std::pair<const wchar_t*, const wchar_t*> keys[] = {
        {L"ab1", L"12"}, {L"ab2", L"8388608"}, {L"ab3", L"Courier New"}, {L"ab4", style.c_str()},
        {L"ab6", L"0"},  {L"kab5", L"65535"},  {L"kab6", L"1"},          {L"ab5", L"(missing)"},
    };
    for (const auto& [key, value] : keys)
        EXPECT_EQ(ProfileString(file, key), value) << "key " << key;

    // Replaces the program and its platform while the folder stays the same, so the scripted font
    // and color are gone and what follows can come only from the settings file.
    Start();
    // any_cast throws if the field holds its font as some other type, which fails the test at this
    // point.
    const auto restored = std::any_cast<LOGFONTW>(program->Field(FieldId::Text).Font());
    EXPECT_STREQ(restored.lfFaceName, L"Courier New");
    EXPECT_EQ(restored.lfHeight, -16);
    EXPECT_EQ(restored.lfWeight, FW_BOLD);
    EXPECT_TRUE(restored.lfUnderline);
    // The text field wraps now, the code field scrolls both ways.
    EXPECT_TRUE(program->Field(FieldId::Text).View().Wraps());
    EXPECT_FALSE(program->Field(FieldId::Code).View().Wraps());
    EXPECT_EQ(program->Field(FieldId::Code).Background(), RGB(255, 255, 0));
    EXPECT_EQ(program->Field(FieldId::Text).TextColor(), RGB(0, 0, 128));
}

// "Carry" is checked while the field's lines wrap: at start the code
// field's, after a switch and over a restart as the settings file says.
TEST_F(ProgramTest, CarryCheckMarksShowWhichFieldWraps) {
    // The window and its menu are looked up at each call, so the lambda still works after the
    // restart has replaced the program.
    const auto checked = [this](core::Command command) {
        return (GetMenuState(GetMenu(program->Main().Handle()),
                             static_cast<UINT>(CommandId(command)), MF_BYCOMMAND) &
                MF_CHECKED) != 0;
    };
    EXPECT_FALSE(checked(core::Command::CarryText));
    EXPECT_TRUE(checked(core::Command::CarryCode));
    // The two fields start in opposite states, so one switch of each tests both directions: the
    // text field's mark comes on and the code field's goes off.
    Menu(core::Command::CarryText);
    Menu(core::Command::CarryCode);
    EXPECT_TRUE(checked(core::Command::CarryText));
    EXPECT_FALSE(checked(core::Command::CarryCode));
    Start();
    EXPECT_TRUE(checked(core::Command::CarryText));
    EXPECT_FALSE(checked(core::Command::CarryCode));
}

// A shortcut pressed in a field runs its command as the message loop takes
// it, and the field gets no key.
TEST_F(ProgramTest, AShortcutInAFieldRunsItsCommand) {
    SetText(FieldId::Text, u"words");
    SetFocus(Part(kIdTextField));
    BYTE before[256] = {};
    // The whole key table of this thread is kept and put back later, so the Ctrl set for this test
    // does not stay held.
    GetKeyboardState(before);
    BYTE keys[256];
    std::memcpy(keys, before, sizeof keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    // Built by hand and passed to TakeShortcut as the message loop would do. True means the
    // message is used up and must not be dispatched to the field as well.
    MSG message{Part(kIdTextField), WM_KEYDOWN, 'K', 1, 0, {}};
    EXPECT_TRUE(program->Main().TakeShortcut(message));
    // Ctrl is let go before the pump, so that messages still waiting are not handled as if it were
    // held.
    SetKeyboardState(before);
    PumpMessages();
    EXPECT_EQ(Text(FieldId::Text), u"");
    EXPECT_EQ(program->Main().PartWindow(kIdTextField), GetFocus());
}

TEST_F(ProgramTest, CarryKeepsTheTextTheFlagAndTheTabOrder) {
    Type(kIdCodeField, u"typed code");
    // Part is asked for the field anew after the switch, so the checks below hold whether or not
    // the field's window is still the same one.
    Menu(core::Command::CarryCode);
    EXPECT_EQ(Text(FieldId::Code), u"typed code");
    EXPECT_TRUE(program->Field(FieldId::Code).Modified());
    const HWND window = program->Main().Handle();
    // Walks the real tab order forward from one part to the next: "Lines", then the code field,
    // then the text field.
    EXPECT_EQ(GetNextDlgTabItem(window, Part(kIdLines), FALSE), Part(kIdCodeField));
    EXPECT_EQ(GetNextDlgTabItem(window, Part(kIdCodeField), FALSE), Part(kIdTextField));
}

void SetControlKey(bool down) {
    // The present state is read first so that only Ctrl changes. The high bit, 0x80, means held.
    // This sets the table GetKeyState reads for this thread, not the keyboard itself, and it lasts
    // until changed, so a caller that presses Ctrl must also release it.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// A null message means the file is taken and its text lands in the named field. Otherwise the drop
// is refused and both fields must keep what they had.
struct DropCase {
    const char* name;
    bool control;
    const wchar_t* file;
    FieldId into;
    const char* message;
};

TEST_F(ProgramTest, DroppedFilesGoIntoTheTextFieldOrWithCtrlIntoTheCodeField) {
    // The capital extension must be accepted like a small one. The literal is cut after the mark
    // because the "d" would otherwise count as a hex digit of \xBF.
    WriteBytes(folder.path() / "first.TXT", "\xEF\xBB\xBF"
                                            "dropped");
    // The contents are valid UTF-8 text with a mark, so a refusal can come only from the name.
    WriteBytes(folder.path() / "picture.png", "\xEF\xBB\xBF"
                                              "no");
    const DropCase cases[] = {
        {"plain", false, L"first.TXT", FieldId::Text, nullptr},
        {"with Ctrl", true, L"first.TXT", FieldId::Code, nullptr},
        {"not a text file", false, L"picture.png", FieldId::Text, "This not a text file."},
    };
    for (const DropCase& c : cases) {
        // Both fields are reset for each case, so text that went into the wrong one is noticed.
        SetText(FieldId::Text, u"before");
        SetText(FieldId::Code, u"before");
        platform->messages.clear();
        SetControlKey(c.control);
        const std::wstring name = (folder.path() / c.file).wstring();
        // Only the first of several files counts.
        SendMessageW(program->Main().Handle(), WM_DROPFILES,
                     reinterpret_cast<WPARAM>(MakeDrop({name, L"C:\\other.txt"})), 0);
        // SendMessageW returns only when the drop has been handled, so Ctrl was held throughout
        // and can be released now.
        SetControlKey(false);
        const FieldId other = c.into == FieldId::Text ? FieldId::Code : FieldId::Text;
        EXPECT_EQ(Text(c.into), c.message ? u"before" : u"dropped") << c.name;
        EXPECT_EQ(Text(other), u"before") << c.name;
        EXPECT_EQ(platform->messages.size(), c.message ? 1U : 0U) << c.name;
    }
}

// A key as the field gets it: a character, or a key with Ctrl and Shift as
// held.
struct Key {
    // Anything but 0 is sent as WM_CHAR and the virtual key is then ignored. With 0 the virtual
    // key is sent as WM_KEYDOWN.
    wchar_t character = 0;
    WPARAM virtualKey = 0;
    bool control = false;
    bool shift = false;
};

Key Char(wchar_t c) {
    return {c};
}
// The virtual key code of a letter is its capital in ASCII, so callers write Ctrl('A'), not a
// small letter.
Key Ctrl(WPARAM key) {
    return {0, key, true};
}
Key Press(WPARAM key, bool shift = false) {
    return {0, key, false, shift};
}

struct KeyCase {
    const char* name;
    std::u16string start;
    std::vector<Key> keys;
    std::u16string after;
    bool modified = true; // any edit marks the field, also one undone
};

TEST_F(ProgramTest, TheFieldsTakeKeysTheClipboardAndUndo) {
    // In "cut", Shift+Left from the end selects "c", and after Home it is pasted in front: "cab".
    // In "copy and paste", End drops the selection first, so the paste adds to the text instead of
    // replacing it. 0x7F is the character Windows sends for Ctrl+Backspace, 0x01 the one for
    // Ctrl+A and 0x1B the one for Esc.
    const KeyCase cases[] = {
        {"typing and backspace", u"", {Char(L'a'), Char(L'b'), Char(L'\b')}, u"a"},
        {"Enter makes CR LF", u"", {Char(L'a'), Char(L'\r'), Char(L'b')}, u"a\r\nb"},
        {"a pair of surrogates is one character",
         u"",
         {Char(0xD83D), Char(0xDE00), Char(L'\b')},
         u""},
        {"select all and type over", u"old text", {Ctrl('A'), Char(L'n')}, u"n"},
        {"copy and paste", u"ab", {Ctrl('A'), Ctrl('C'), Press(VK_END), Ctrl('V')}, u"abab"},
        {"cut",
         u"abc",
         {Press(VK_END), Press(VK_LEFT, true), Ctrl('X'), Press(VK_HOME), Ctrl('V')},
         u"cab"},
        {"undo and redo", u"x", {Press(VK_END), Char(L'y'), Ctrl('Z'), Ctrl('Y'), Ctrl('Z')}, u"x"},
        {"delete a word", u"one two", {Press(VK_END), Char(0x7F)}, u"one "},
        {"control letters type nothing", u"", {Char(0x01), Char(0x1B)}, u"", false},
    };
    const HWND field = Part(kIdTextField);
    for (const KeyCase& c : cases) {
        // Setting the text must also clear the modified mark: the last case follows eight that
        // edit the field, yet expects it off.
        SetText(FieldId::Text, c.start);
        for (const Key& key : c.keys) {
            // The modifiers are set before each message because WM_KEYDOWN carries no word of
            // them: the field can learn of them only from the key state.
            SetControlKey(key.control);
            BYTE keys[256] = {};
            GetKeyboardState(keys);
            keys[VK_SHIFT] = key.shift ? 0x80 : 0;
            SetKeyboardState(keys);
            if (key.character != 0)
                SendMessageW(field, WM_CHAR, key.character, 1);
            else
                SendMessageW(field, WM_KEYDOWN, key.virtualKey, 1);
        }
        // Both modifiers are released after the last key, so neither stays held for whatever runs
        // next.
        SetControlKey(false);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        EXPECT_EQ(Text(FieldId::Text), c.after) << c.name;
        EXPECT_EQ(program->Field(FieldId::Text).Modified(), c.modified) << c.name;
    }
}

// The message loop hands keys to the window's keyboard navigation first:
// Enter must still reach the field as a line break, Tab must move on.
TEST_F(ProgramTest, TheMessageLoopGivesEnterToTheFieldAndTabToTheWindow) {
    const HWND window = program->Main().Handle();
    const HWND field = Part(kIdCodeField);
    const auto press = [&](UINT key, UINT scanCode) {
        // The low word is the repeat count and the scan code starts at bit 16: Enter, 0x1C, gives
        // 0x1C0001.
        MSG down{field, WM_KEYDOWN, key, static_cast<LPARAM>(1 | scanCode << 16), 0, {}};
        // IsDialogMessageW asks the control which keys it wants for itself. True means the key has
        // been dealt with, and translating it again would handle it twice.
        if (!IsDialogMessageW(window, &down)) {
            TranslateMessage(&down);
            DispatchMessageW(&down);
        }
        MSG message{};
        // TranslateMessage only posts the WM_CHAR, so it has to be fetched here. PumpMessages
        // would not do, as it dispatches without offering messages to IsDialogMessageW.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(window, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    };
    program->Main().Show(SW_SHOWNORMAL);
    PumpMessages();
    // Tab moves on from the part that has the focus, so the code field must hold it before the
    // keys are pressed.
    SetFocus(field);
    Type(kIdCodeField, u"a");
    press(VK_RETURN, 0x1C);
    Type(kIdCodeField, u"b");
    EXPECT_EQ(Text(FieldId::Code), u"a\r\nb");
    press(VK_TAB, 0x0F);
    EXPECT_EQ(GetFocus(), Part(kIdTextField));
    // Tab must move the focus without leaving a tab character in the field it came from.
    EXPECT_EQ(Text(FieldId::Code), u"a\r\nb");
}

TEST_F(ProgramTest, AReadOnlyFieldTakesNoKeys) {
    SetText(FieldId::Text, u"fixed");
    // The text goes in first, then the field is locked. One key that would insert and one that
    // would delete are tried, and neither may even set the modified mark.
    program->Field(FieldId::Text).SetReadOnly(true);
    SendMessageW(Part(kIdTextField), WM_CHAR, L'x', 1);
    SendMessageW(Part(kIdTextField), WM_CHAR, L'\b', 1);
    EXPECT_EQ(Text(FieldId::Text), u"fixed");
    EXPECT_FALSE(program->Field(FieldId::Text).Modified());
}

TEST_F(ProgramTest, HelpAndProgramSiteGoToThePlatform) {
    Menu(core::Command::Help);
    Menu(core::Command::ProgramSite);
    EXPECT_EQ(platform->helpShown, 1);
    ASSERT_EQ(platform->addresses.size(), 1U);
    // Searching backward from position 0 can match only at the very start, so this asks whether
    // the address begins with the prefix.
    EXPECT_EQ(platform->addresses.front().rfind("https://", 0), 0U);
}

TEST_F(ProgramTest, TheHelpWindowHoldsTheHelpTextReadOnly) {
    const HWND help = program->Help().TextField();
    const int length = GetWindowTextLengthW(help);
    // One more unit for the closing zero that GetWindowTextW writes. It stays in the string, so
    // the text is checked by its start and by a search, not by equality.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(help, text.data(), length + 1);
    EXPECT_EQ(text.rfind(L"Program \"Velmora\" reliably ciphers the text", 0), 0U);
    EXPECT_NE(text.find(L"necessary to click  By the button to hide.\r\n"), std::wstring::npos);
    EXPECT_NE(GetWindowLongPtrW(help, GWL_STYLE) & ES_READONLY, 0);
    const auto style = GetWindowLongPtrW(program->Help().Handle(), GWL_STYLE);
    // Zero only if all three bits are absent: the window can be neither resized, minimized nor
    // maximized.
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height without
    // the frame and title.
    RECT client{};
    GetClientRect(program->Help().Handle(), &client);
    EXPECT_EQ(client.right, 491);
    EXPECT_EQ(client.bottom, 380);
}

TEST_F(ProgramTest, CloseEndsTheWindowAndTheMessageLoop) {
    // Clicked without pumping, so that the quit message is still waiting.
    SendMessageW(Part(kIdClose), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    // The window is gone when this call returns, so the program must not be asked for any of its
    // parts afterwards.
    SendMessageW(Part(kIdClose), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(program->Main().Handle(), nullptr);
    MSG message{};
    // The filter lets only WM_QUIT through, so other waiting messages cannot satisfy the check.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
} // namespace velmora::win32
