// Open and Save of both fields and files dropped onto the window: exact
// bytes in and out, the code field's flag, refused and failed saves,
// unreadable files, the dialogs' rules, and which dropped names are taken.
#include "CoreTestSupport.h"

#include "core/DroppedFile.h"
#include "core/FileDialogs.h"
#include "core/Messages.h"

#include <cstring>
#include <set>
#include <system_error>

#include <sys/stat.h>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using core::FieldId;

// A std::string copy, so that it can stand directly in the expected message lists.
const std::string kNameTaken(core::kNameTaken);
constexpr FieldId kBoth[] = {FieldId::Text, FieldId::Code};

// What Save must write for a text: FF FE and the text, nothing more.
std::string Saved(std::u16string_view text) {
    // Built by hand, so that the expected bytes do not come from the code under test.
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        // Low byte first: U+20AC becomes AC 20. A character outside the basic plane is already two
        // units in the string, and each is written the same way.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Takes the wording from the standard library instead of spelling it out, so the expected messages
// follow the system the tests run on.
std::string Reason(std::errc error) {
    return std::make_error_code(error).message();
}

class FileCommandsTest : public CoreWindowTest {
  protected:
    // The answer must be queued before the command runs, because the scripted dialog takes it
    // during the call.
    void Open(FieldId id, const fs::path& name) {
        platform().fileAnswers.push_back(name);
        window().Open(id);
    }
    void Save(FieldId id, const fs::path& name) {
        platform().fileAnswers.push_back(name);
        window().Save(id);
    }
};

// The text mixes two-byte letters, an empty line and a character that needs a surrogate pair.
// Opening must drop the leading mark, and saving must put it back once, so the bytes come out
// equal to those read.
TEST_F(FileCommandsTest, OpensIntoEitherFieldAndSavesFfFeAndUtf16Le) {
    const std::u16string lines = u"Gr\u00FC\u00DFe \u20AC\r\n\r\n\U0001F600 end";
    WriteBytes(folder / "in.txt", Saved(lines));
    for (const FieldId id : kBoth) {
        SCOPED_TRACE(static_cast<int>(id));
        Open(id, folder / "in.txt");
        EXPECT_EQ(Show(field(id).text), Show(lines));
        // Each field needs its own output name, since saving to an existing name is refused.
        const fs::path out = folder / (id == FieldId::Text ? "text-out.txt" : "code-out.txt");
        Save(id, out);
        EXPECT_EQ(ReadBytes(out), Saved(lines));
    }
    EXPECT_TRUE(platform().messages.empty());
}

// An empty field is still saved: the file holds the two bytes of the mark. The second save asks
// for "typed" and lands in "typed.txt".
TEST_F(FileCommandsTest, SavesAnEmptyFieldAsTheMarkAloneAndATypedOneAsTyped) {
    Save(FieldId::Text, folder / "empty.txt");
    EXPECT_EQ(ReadBytes(folder / "empty.txt"), "\xFF\xFE");
    code().Type(u"typed\r\nlines");
    Save(FieldId::Code, folder / "typed");
    EXPECT_EQ(ReadBytes(folder / "typed.txt"), Saved(u"typed\r\nlines"))
        << "a name without an extension gets \".txt\"";
    EXPECT_TRUE(code().modified) << "a save is no change of the text";
}

TEST_F(FileCommandsTest, ACancelledDialogChangesNothing) {
    text().SetText(u"stays");
    for (const FieldId id : kBoth) {
        // One answer is for Open and one for Save; with both fields that makes the four dialogs
        // counted at the end.
        platform().fileAnswers = {std::nullopt, std::nullopt};
        window().Open(id);
        window().Save(id);
    }
    EXPECT_EQ(Show(text().text), "stays");
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_TRUE(platform().messages.empty());
    EXPECT_EQ(platform().filesAsked.size(), 4u);
}

TEST_F(FileCommandsTest, OpeningACodeMarksItChangedWithTheCaretAtTheEnd) {
    WriteBytes(folder / "code.txt", "second");
    SetCode(u"first");
    text().SetText(u"text");
    window().Cipher(); // the flag is clear now
    // The field now holds the same text as the file with the flag still down, because SetText does
    // not raise it. Only Open can therefore be what marks the code, even though nothing in the
    // text differs.
    code().SetText(u"second");
    Open(FieldId::Code, folder / "code.txt");
    EXPECT_TRUE(code().modified) << "also when the text is the same";
    EXPECT_TRUE(code().caretAtEnd);

    text().SetText(u"text");
    window().Cipher();
    // The second Cipher has to work with the opened code; a result made from "first" would not
    // match.
    EXPECT_EQ(Show(text().text), Show(Ciphered(u"second", u"text", false)));
}

TEST_F(FileCommandsTest, OpeningATextLeavesBothFlagsAlone) {
    WriteBytes(folder / "text.txt", "words");
    // Both values are tried because an Open that set or cleared the code's flag every time would
    // still pass with one of them.
    for (const bool flag : {false, true}) {
        code().modified = flag;
        Open(FieldId::Text, folder / "text.txt");
        EXPECT_FALSE(text().modified);
        EXPECT_FALSE(text().caretAtEnd);
        EXPECT_EQ(code().modified, flag);
    }
}

// `reason` is the end of the expected message, after the quoted path.
struct UnreadableCase {
    const char* name;
    const char* file; // in the test's folder; "dir.txt" is made a folder,
                      // "fifo.txt" a named pipe that no one writes to
    std::string reason;
};

class UnreadableFileTest : public FileCommandsTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, NamesTheFileAndKeepsTheFieldAndTheFlag) {
    fs::create_directory(folder / "dir.txt");
    // Opening a pipe for reading normally waits for a writer, so a program that opened it like a
    // plain file would hang this test instead of failing it.
    ASSERT_EQ(mkfifo((folder / "fifo.txt").c_str(), 0600), 0);
    const fs::path path = folder / GetParam().file;
    const std::string expected = "Cannot open file \"" + path.string() + "\". " + GetParam().reason;
    for (const FieldId id : kBoth) {
        // With two fields and two flag values each file is tried four times. A failed open must
        // neither raise the code's flag nor clear it.
        for (const bool flag : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(id)) + (flag ? " marked" : ""));
            platform().messages.clear();
            // Cleared together with the messages, so that index 0 below belongs to the message of
            // this round.
            platform().messageUnderWait.clear();
            field(id).SetText(u"kept");
            // Set after the text, so that the round starts from exactly this flag whatever filling
            // the field does to it.
            field(id).modified = flag;
            Open(id, path);
            EXPECT_EQ(platform().messages, std::vector<std::string>{expected});
            EXPECT_FALSE(platform().messageUnderWait[0]) << "the default cursor returns first";
            EXPECT_EQ(Show(field(id).text), "kept");
            EXPECT_EQ(field(id).modified, flag);
        }
    }
}

// A missing file and a missing folder give the same system error, so they share one reason. The
// pipe's reason is the program's own text and no system error, which is why it is spelled out
// here.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    ::testing::Values(UnreadableCase{"Missing", "missing.txt",
                                     Reason(std::errc::no_such_file_or_directory)},
                      UnreadableCase{"InAMissingFolder", "nowhere/x.txt",
                                     Reason(std::errc::no_such_file_or_directory)},
                      UnreadableCase{"AFolder", "dir.txt", Reason(std::errc::is_a_directory)},
                      // It would block the window until someone wrote.
                      UnreadableCase{"ANamedPipe", "fifo.txt", "Is a named pipe"}),
    CaseName());

TEST_F(FileCommandsTest, RefusesAnExistingNameAndLeavesTheFileAlone) {
    WriteBytes(folder / "old.txt", "old bytes");
    // A link counts as taken whether or not its target is there.
    fs::create_symlink(folder / "gone.txt", folder / "link.txt");
    // Writing through this link would change old.txt itself, which the check of its bytes would
    // reveal.
    fs::create_symlink(folder / "old.txt", folder / "to-old.txt");
    const std::set<std::string> before = folder.Entries();
    text().SetText(u"new text");
    code().SetText(u"new code");
    // "old" is refused because the name is checked after ".txt" has been added, which makes it
    // old.txt.
    const char* const names[] = {"old.txt", "link.txt", "to-old.txt", "old"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        platform().messages.clear();
        Save(FieldId::Text, folder / name);
        Save(FieldId::Code, folder / name);
        EXPECT_EQ(platform().messages, (std::vector<std::string>{kNameTaken, kNameTaken}));
    }
    // This list is not cleared in the loop, so it covers all four names with two saves each: eight
    // messages, none shown under the wait cursor.
    EXPECT_EQ(platform().messageUnderWait, std::vector<bool>(2 * std::size(names), false));
    EXPECT_EQ(ReadBytes(folder / "old.txt"), "old bytes");
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    // A plain create would follow link.txt and make its missing target, so the absence of gone.txt
    // shows that the link was not written through.
    EXPECT_FALSE(fs::exists(folder / "gone.txt"));
    EXPECT_EQ(folder.Entries(), before) << "nothing left behind";
}

// These two paths fail for reasons other than a taken name. A folder in the way is reported as a
// failed create with the system's reason, not with kNameTaken.
TEST_F(FileCommandsTest, AFailedSaveNamesTheFileAndLeavesNoFile) {
    fs::create_directory(folder / "dir.txt");
    // Taken after dir.txt is made, so any later difference is something the failed saves left
    // behind.
    const std::set<std::string> before = folder.Entries();
    text().SetText(u"text");
    const std::pair<fs::path, std::errc> cases[] = {
        {folder / "nowhere" / "x.txt", std::errc::no_such_file_or_directory},
        {folder / "dir.txt", std::errc::is_a_directory},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        platform().messages.clear();
        platform().messageUnderWait.clear();
        Save(FieldId::Text, path);
        EXPECT_EQ(platform().messages,
                  std::vector<std::string>{"Cannot create file \"" + path.string() + "\". " +
                                           Reason(reason)});
        EXPECT_FALSE(platform().messageUnderWait[0]);
    }
    EXPECT_EQ(folder.Entries(), before);
    EXPECT_TRUE(fs::is_empty(folder / "dir.txt"));
    // A failed save must leave the user's text in the field, so that it can be saved under another
    // name.
    EXPECT_EQ(Show(text().text), "text");
}

// --- The dialogs' rules.

const std::vector<core::FileFilter> kTwoTextFilters = {{"Text files", "*.txt"},
                                                       {"Text files", "*.TXT"}};

TEST(FileNames, FilterAndDefaultExtension) {
    EXPECT_EQ(core::ParseFilter(core::kTextFilesFilter), kTwoTextFilters);
    // Names and patterns alternate between the bars. The semicolon stays inside one pattern, and
    // "dangling" is dropped because no pattern follows it.
    EXPECT_EQ(core::ParseFilter("A|*.a;*.b|dangling"),
              (std::vector<core::FileFilter>{{"A", "*.a;*.b"}}));
    EXPECT_EQ(core::ParseFilter(""), std::vector<core::FileFilter>{});

    // Only the last part of the path decides. "/d.x/notes" gets the extension although its folder
    // has a dot, while any dot in the last part, even a leading or a trailing one, leaves the name
    // as typed. "/d/" has no file name to extend.
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"/d/notes", "/d/notes.txt"},
        {"/d/notes.TXT", "/d/notes.TXT"},
        {"/d/a.txt.bak", "/d/a.txt.bak"},
        {"/d.x/notes", "/d.x/notes.txt"},
        {"/d/notes.", "/d/notes."},
        {"notes", "notes.txt"},
        {"/d/", "/d/"},
        {"/d/.hidden", "/d/.hidden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::WithDefaultExtension(c.typed, "txt"), fs::path(c.saved)) << c.typed;
    }
}

TEST(FileDialogRules, OpenRemembersItsOwnLastNameAndSaveStartsEmpty) {
    ScriptedPlatform platform;
    core::FileDialogs dialogs(platform);
    // Six answers for seven dialogs: the last call finds none left, which the fake counts in
    // `unanswered` and the dialogs treat as a cancel.
    platform.fileAnswers = {"/a/one.txt",  std::nullopt, "/b/out",
                            "/b/code.TXT", "/a/two.txt", fs::path()};

    EXPECT_EQ(dialogs.OpenFile(core::FileRole::Text), fs::path("/a/one.txt"));
    EXPECT_EQ(dialogs.OpenFile(core::FileRole::Text), std::nullopt); // cancelled
    // The scripted answer is "/b/out", so the extension is added here, after the platform's dialog
    // has returned.
    EXPECT_EQ(dialogs.SaveFile(core::FileRole::Text), fs::path("/b/out.txt"));
    EXPECT_EQ(dialogs.SaveFile(core::FileRole::Code), fs::path("/b/code.TXT"));
    EXPECT_EQ(dialogs.OpenFile(core::FileRole::Code), fs::path("/a/two.txt"));
    EXPECT_EQ(dialogs.OpenFile(core::FileRole::Text), std::nullopt); // an empty name
    EXPECT_EQ(dialogs.OpenFile(core::FileRole::Text), std::nullopt); // no answer left
    EXPECT_EQ(platform.unanswered, 1);

    // The requests are kept in the order of the calls above, so asked[n] belongs to the answer
    // with index n.
    const std::vector<core::FileRequest>& asked = platform.filesAsked;
    ASSERT_EQ(asked.size(), 7u);
    for (const core::FileRequest& request : asked) {
        EXPECT_EQ(request.filters, kTwoTextFilters);
        // Only a save asks for a default extension; a name typed in an open dialog must be taken
        // as it is.
        EXPECT_EQ(request.defaultExtension, request.save ? "txt" : "");
    }
    EXPECT_EQ(asked[0].fileName, fs::path());
    EXPECT_EQ(asked[0].folder, fs::path());
    EXPECT_EQ(asked[1].fileName, fs::path("/a/one.txt"));
    EXPECT_TRUE(asked[2].save);
    EXPECT_EQ(asked[2].role, core::FileRole::Text);
    EXPECT_EQ(asked[2].fileName, fs::path());
    // The folder comes from the first open, and the cancelled dialog in between did not reset it.
    EXPECT_EQ(asked[2].folder, fs::path("/a"));
    EXPECT_EQ(asked[3].role, core::FileRole::Code);
    EXPECT_EQ(asked[3].fileName, fs::path());
    EXPECT_EQ(asked[4].fileName, fs::path()) << "the code's open dialog has not been used yet";
    // The folder is shared by open and save and by both roles, unlike the file name: the last
    // answer before this was the save to "/b/code.TXT".
    EXPECT_EQ(asked[4].folder, fs::path("/b"));
    EXPECT_EQ(asked[5].fileName, fs::path("/a/one.txt")) << "the cancel kept it";
    // The last accepted name was "/a/two.txt", given for the code, so its folder is offered for
    // the text as well. The empty name after it changed nothing.
    EXPECT_EQ(asked[6].folder, fs::path("/a"));
}

// --- Dropped files.

TEST(DroppedFileExtension, IsTheTailFromTheLastDotWithoutAFolderSeparator) {
    // A leading dot counts here: "/a/.txt" gives ".txt", where std::filesystem::path::extension
    // would give nothing. A separator after the last dot means no extension, as in "/a.txt/b" and
    // "/a/b.txt/". In the last row the bytes above 7F pass unchanged while "XT" becomes "xt".
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b.txt", ".txt"},
        {"/a/b.TXT", ".txt"},
        {"/a/b.TxT", ".txt"},
        {"/a/b.txt.bak", ".bak"},
        {"/a/b", ""},
        {"/a.txt/b", ""},
        {"/a/.txt", ".txt"},
        {"/a/b.", "."},
        {"/a/b.txt/", ""},
        {"b.Txt", ".txt"},
        {"", ""},
        // Only A to Z become small: these are not ".txt".
        {"/a/b.tx\xC4\xB0", ".tx\xC4\xB0"},
        {"/a/b.\xEF\xBC\xB4XT", ".\xEF\xBC\xB4xt"},
    };
    for (const auto& [name, extension] : cases) {
        EXPECT_EQ(core::DroppedFileExtension(name), fs::path(extension).native()) << name;
    }
    EXPECT_TRUE(core::IsDroppableTextFile("/x/NOTES.TXT"));
    EXPECT_FALSE(core::IsDroppableTextFile("/x/notes.txt.bak"));
    EXPECT_FALSE(core::IsDroppableTextFile("/x/notes.tx\xC4\xB0"));
}

// The base SetUp has to run first, because the files and field texts below build on what it
// prepares.
class DropTest : public CoreWindowTest {
  protected:
    void SetUp() override {
        CoreWindowTest::SetUp();
        WriteBytes(folder / "a.txt", "first file\n");
        WriteBytes(folder / "b.TXT", "capital");
        WriteBytes(folder / "c.txt.bak", "backup");
        WriteBytes(folder / "noext", "no extension");
        fs::create_directory(folder / "folder");
        // SetText leaves the code's flag down, so a marked code after a drop can only come from
        // the drop.
        text().SetText(u"text before");
        code().SetText(u"code before");
    }

    // Keeps the order of the names, since the first one decides. An empty list is passed on as an
    // empty drop.
    void Drop(const std::vector<const char*>& names) {
        std::vector<fs::path> paths;
        for (const char* name : names) {
            paths.push_back(folder / name);
        }
        window().DropFiles(paths);
    }
};

// Both fields are described in every case, so a file that lands in the wrong one fails twice:
// missing here and unexpected there.
struct DropCase {
    const char* name;
    std::vector<const char*> files;
    bool ctrl;
    const char* text; // the text field afterwards
    const char* code; // the code field afterwards
    bool codeMarked;  // the code field's flag afterwards
    bool refused;     // "This not a text file."
};

class DropCaseTest : public DropTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropCaseTest, LoadsTheFirstFileIntoTheFieldTheCtrlKeyChooses) {
    const DropCase& c = GetParam();
    platform().controlDown = c.ctrl;
    Drop(c.files);
    EXPECT_EQ(Show(text().text), c.text);
    EXPECT_EQ(Show(code().text), c.code);
    EXPECT_EQ(code().modified, c.codeMarked);
    EXPECT_EQ(platform().messages, c.refused ? std::vector<std::string>{"This not a text file."}
                                             : std::vector<std::string>{});
    // The window is raised first even when the file is then refused or nothing was dropped.
    EXPECT_EQ(platform().log.front(), "raise");
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropCaseTest,
    ::testing::Values(
        DropCase{"Txt", {"a.txt"}, false, "first file\\u000D\\u000A", "code before", false, false},
        DropCase{
            "TxtWithCtrl", {"a.txt"}, true, "text before", "first file\\u000D\\u000A", true, false},
        DropCase{"Capitals", {"b.TXT"}, false, "capital", "code before", false, false},
        DropCase{"CapitalsWithCtrl", {"b.TXT"}, true, "text before", "capital", true, false},
        DropCase{"TxtBak", {"c.txt.bak"}, false, "text before", "code before", false, true},
        DropCase{"TxtBakWithCtrl", {"c.txt.bak"}, true, "text before", "code before", false, true},
        DropCase{"NoExtension", {"noext"}, false, "text before", "code before", false, true},
        DropCase{"Folder", {"folder"}, true, "text before", "code before", false, true},
        DropCase{"ThreeFiles",
                 {"b.TXT", "a.txt", "noext"},
                 false,
                 "capital",
                 "code before",
                 false,
                 false},
        DropCase{"ThreeFilesWithCtrl",
                 {"b.TXT", "a.txt", "noext"},
                 true,
                 "text before",
                 "capital",
                 true,
                 false},
        // Only the first counts, also when it is the one refused.
        DropCase{"ThreeFilesTheFirstRefused",
                 {"noext", "a.txt", "b.TXT"},
                 false,
                 "text before",
                 "code before",
                 false,
                 true},
        DropCase{"Nothing", {}, true, "text before", "code before", false, false}),
    CaseName());

TEST_F(DropTest, ReadsTheCtrlKeyAfterTheWaitingEvents) {
    // The key goes down in an event that was waiting when the drop came.
    platform().onEvents = [this] { platform().controlDown = true; };
    Drop({"a.txt"});
    EXPECT_EQ(Show(code().text), "first file\\u000D\\u000A");
    EXPECT_EQ(Show(text().text), "text before");
    // "events" has to come before "ctrl"; both come after "raise" and before the wait cursor goes
    // up.
    EXPECT_EQ(platform().log,
              (std::vector<std::string>{"raise", "events", "ctrl", "wait", "done waiting"}));
}

TEST_F(DropTest, AWaitingClickRunsBeforeTheFileIsRead) {
    text().SetText(u"x");
    SetCode(u"key");
    // Were the file loaded first, this Cipher would run on the file's text and the field would end
    // up with the ciphered file.
    platform().onEvents = [this] { window().Cipher(); };
    Drop({"a.txt"});
    EXPECT_EQ(Show(text().text), "first file\\u000D\\u000A")
        << "the file must replace what Cipher made, not the other way round";
}

// dir.txt is a folder with an accepted name, so it passes the check of the extension and fails
// only when it is opened. The message is therefore the one about opening, not "This not a text
// file."
TEST_F(DropTest, AnUnreadableFileKeepsTheFieldAndTheFlag) {
    fs::create_directory(folder / "dir.txt");
    // Unlike SetText, SetCode leaves the flag raised, and the failed drop must not clear it.
    SetCode(u"code before");
    platform().controlDown = true;
    Drop({"dir.txt"});
    ASSERT_EQ(platform().messages.size(), 1u);
    // rfind with position 0 tests only whether the message starts with this text; the system's
    // reason after it is left open.
    EXPECT_EQ(platform().messages[0].rfind(
                  "Cannot open file \"" + (folder / "dir.txt").string() + "\". ", 0),
              0u)
        << platform().messages[0];
    EXPECT_EQ(Show(code().text), "code before");
    EXPECT_TRUE(code().modified);
}

} // namespace
} // namespace velmora::test
