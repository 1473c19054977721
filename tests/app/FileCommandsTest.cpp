// Open and Save for both fields through the real window, their dialogs
// answered from a script: exact bytes in and out, the code field's flag,
// refused and failed saves, unreadable files, and the same figures as
// velmora-cli.
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <optional>
#include <system_error>

#include <sys/stat.h>

using velmora::dialogs::FileRole;
using velmora::platform::CommandLabel;
using velmora::platform::MemoField;
using velmora::test::ReadBytes;
using velmora::test::WriteBytes;

namespace {

// Runs each field's Open and Save through labels and menu items and compares the bytes on disk
// with expected ones. A FieldCommands entry names one field's widgets, so the same test code
// serves both fields; Open and Save queue the scripted dialog answer and then trigger the command.
// The table of file cases gives the bytes read and the text the field must hold, from which Saved
// derives the bytes to be written. The last tests pass files between the window and the command
// line tool in both directions.
const QString kNameTaken =
    QStringLiteral("The file with such name already exists. Replace a name of a file");

QString Name(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Writes each code unit as two bytes, low byte first unless bigEndian is set: U+20AC becomes AC
// 20, or 20 AC. A character outside the basic plane is already two units and needs no special
// step. No mark is added, so callers put the one they want in front.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian = false) {
    std::string bytes;
    for (const char16_t c : text) {
        const char lo = static_cast<char>(c & 0xFF);
        const char hi = static_cast<char>(c >> 8);
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

// What Save must write for a text: FF FE and the text, nothing more.
std::string Saved(std::u16string_view text) {
    return "\xFF\xFE" + Utf16Bytes(text);
}

// One field's open and save commands, by label or by menu item.
struct FieldCommands {
    const char* name;
    // Pointers to members, not to widgets: these constants exist before any window does, and each
    // use applies them to the window the test has at that moment.
    MemoField* MainWindow::*field;
    CommandLabel* MainWindow::*openLabel;
    CommandLabel* MainWindow::*saveLabel;
    QAction* MainWindow::*openItem;
    QAction* MainWindow::*saveItem;
    FileRole role;
};

const FieldCommands kText{"Text",
                          &MainWindow::textField,
                          &MainWindow::openTextLabel,
                          &MainWindow::saveTextLabel,
                          &MainWindow::openTextItem,
                          &MainWindow::saveTextItem,
                          FileRole::Text};
const FieldCommands kCode{"Code",
                          &MainWindow::codeField,
                          &MainWindow::openCodeLabel,
                          &MainWindow::saveCodeLabel,
                          &MainWindow::openCodeItem,
                          &MainWindow::saveCodeItem,
                          FileRole::Code};

class FileCommandsTest : public WindowFixture {
  protected:
    // The arrow-star operator needs a plain pointer, which is why get() is called on the smart
    // pointer.
    MemoField* Field(const FieldCommands& f) const { return form.get()->*f.field; }

    // The answer must be queued before the command is triggered, because the dialog asks for it
    // while the command runs. An empty optional stands for a cancelled dialog.
    void Open(const FieldCommands& f, bool byMenu, std::optional<QString> answer) {
        dialogs.fileAnswers.push_back(std::move(answer));
        if (byMenu)
            (form.get()->*f.openItem)->trigger();
        else
            Click(form.get()->*f.openLabel);
    }
    void Save(const FieldCommands& f, bool byMenu, std::optional<QString> answer) {
        dialogs.fileAnswers.push_back(std::move(answer));
        if (byMenu)
            (form.get()->*f.saveItem)->trigger();
        else
            Click(form.get()->*f.saveLabel);
    }
};

// --- Every encoding and line-break style, in and out, byte for byte.

struct FileCase {
    const char* name;
    std::string bytes;    // the file opened
    std::u16string field; // what the field then holds
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds an empty line, the euro sign and a character that takes two code units.
const std::u16string kLines = u"Gr\u00FC\u00DFe \u20AC\r\n\r\n\U0001F600 end";

// A line too long for the stock editor: the field shows it in the view for
// huge texts, which lends its own buffer to the save.
const std::u16string kLongLines =
    u"\r\n" + std::u16string(velmora::platform::MemoField::kLongLine + 1, u'7') + u"\r\nend\r\n";

// Whatever break a file uses, the field holds CR LF. In the mixed case LF followed by CR is two
// breaks, so "d" and "e" end up with an empty line between them. Texts with a NUL are given their
// length, since a plain literal would end at the NUL. Some literals are split because a hex escape
// takes every hex digit after it: "\xDF" followed directly by "e" would be read as one number. The
// table copies kLines and kLongLines, so it must stay below them.
const FileCase kFileCases[] = {
    {"Utf16LeCrLf", "\xFF\xFE" + Utf16Bytes(kLines), kLines},
    {"Utf16LeFinalBreak", "\xFF\xFE" + Utf16Bytes(kLines + u"\r\n"), kLines + u"\r\n"},
    {"Utf16BeLf", "\xFE\xFF" + Utf16Bytes(u"one\ntwo\n", true), u"one\r\ntwo\r\n"},
    {"Utf8MarkCr",
     "\xEF\xBB\xBF"
     "caf\xC3\xA9\rtwo",
     u"caf\u00E9\r\ntwo"},
    {"Utf8MarkMixed",
     "\xEF\xBB\xBF"
     "a\r\nb\nc\rd\n\re",
     u"a\r\nb\r\nc\r\nd\r\n\r\ne"},
    {"NoMarkLf", "plain\nlines\n", u"plain\r\nlines\r\n"},
    {"NoMarkNoFinalBreak", "plain\r\nlines", u"plain\r\nlines"},
    {"NoMarkWindows1252",
     "Gr\xFC\xDF"
     "e \x80\r\n",
     u"Gr\u00FC\u00DFe \u20AC\r\n"},
    {"EmptyFile", "", u""},
    {"OnlyTheMark", "\xFF\xFE", u""},
    // The whole file, not the part before the NUL.
    {"NulInside", "\xFF\xFE" + Utf16Bytes(std::u16string(u"a\0b", 3)), std::u16string(u"a\0b", 3)},
    {"NulWithoutMark", std::string("x\0y\n", 4), std::u16string(u"x\0y\r\n", 5)},
    {"LongLinesInTheView", "\xFF\xFE" + Utf16Bytes(kLongLines), kLongLines},
    {"LongLinesWithLfInTheView", "\xFF\xFE" + Utf16Bytes(u"a\n" + kLongLines.substr(2)),
     u"a\r\n" + kLongLines.substr(2)},
};

class FileRoundTripTest : public FileCommandsTest,
                          public ::testing::WithParamInterface<FileCase> {};

// The saved bytes depend only on the field's text, not on the encoding or breaks of the file that
// was opened.
TEST_P(FileRoundTripTest, OpensIntoEitherFieldAndSavesFfFeAndUtf16Le) {
    const FileCase& c = GetParam();
    WriteBytes(folder / "in.txt", c.bytes);
    for (const FieldCommands* f : {&kText, &kCode}) {
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(std::string(f->name) + (byMenu ? " by menu" : " by label"));
            // Each round has its own output name, such as "Text-menu.txt", so no save meets a file
            // written by an earlier round.
            const std::string out = std::string(f->name) + (byMenu ? "-menu.txt" : "-label.txt");
            // Something for Open to replace: the cases with an empty result would otherwise pass
            // even if Open did nothing.
            Field(*f)->SetText(u"old text");

            Open(*f, byMenu, Name(folder / "in.txt"));
            EXPECT_EQ(Show(Field(*f)->Text()), Show(c.field));
            Save(*f, byMenu, Name(folder / out));
            EXPECT_EQ(ReadBytes(folder / out), Saved(c.field));
        }
    }
    // Two fields, two ways to start a command, and an open and a save for each make 8 dialogs. The
    // Text field's come first, at 0 to 3, and the saves sit at the odd places.
    ASSERT_EQ(dialogs.filesAsked.size(), 8u);
    for (std::size_t i = 0; i < dialogs.filesAsked.size(); ++i) {
        EXPECT_EQ(dialogs.filesAsked[i].role, i < 4 ? FileRole::Text : FileRole::Code) << i;
        EXPECT_EQ(dialogs.filesAsked[i].save, i % 2 == 1) << i;
    }
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Encodings, FileRoundTripTest, ::testing::ValuesIn(kFileCases), CaseName());

TEST_F(FileCommandsTest, SavesAnEmptyFieldAsTheMarkAlone) {
    Save(kText, false, Name(folder / "empty.txt"));
    EXPECT_EQ(ReadBytes(folder / "empty.txt"), "\xFF\xFE");
}

TEST_F(FileCommandsTest, SavesAFieldAsTypedWithoutAddingABreak) {
    Type(form->textField, QStringLiteral("typed"));
    // The keys go to the widget with the focus, so this relies on Type having left it in the text
    // field. Return must come out as CR LF in the file.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lines"));
    Save(kText, false, Name(folder / "typed.txt"));
    EXPECT_EQ(ReadBytes(folder / "typed.txt"), Saved(u"typed\r\nlines"));
}

TEST_F(FileCommandsTest, ACancelledDialogChangesNothing) {
    form->textField->SetText(u"text");
    form->codeField->SetText(u"code");
    for (const FieldCommands* f : {&kText, &kCode}) {
        Open(*f, false, std::nullopt);
        Save(*f, true, std::nullopt);
    }
    EXPECT_EQ(Show(form->textField->Text()), "text");
    EXPECT_EQ(Show(form->codeField->Text()), "code");
    EXPECT_FALSE(form->codeField->Modified());
    // A cancelled save must not leave even an empty file behind.
    EXPECT_EQ(folder.Entries(), std::set<std::string>{});
    EXPECT_TRUE(messages.empty());
}

// --- The same figures as velmora-cli, both ways.

struct ToolRun {
    int status;
    QString err;
};

// Gives the tool's exit code, or -1 when it crashed or took over a minute, so a caller that
// expects 0 fails in those cases too and can show err.
ToolRun RunCli(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_CLI), arguments);
    // The tool finds its standard input at an end and cannot sit waiting for more.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000))
        return {-1, QStringLiteral("velmora-cli did not finish")};
    // The exit code means something only after a normal exit.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardError())};
}

TEST_F(FileCommandsTest, CiphersAndDecodesAsTheCommandLineToolDoes) {
    // At eight figures a unit the run of 7000 alone gives 56000 figures, so a very long line goes
    // through the field, the save and the tool when "Lines" is off.
    const std::u16string text = u"Meet at nine.\r\nBring the \u00E9t\u00E9 letters \U0001F600\r\n" +
                                std::u16string(7000, u'x');
    WriteBytes(folder / "text.txt", Saved(text));
    // The mark, the LF and the final break matter here: the figures agree only if window and tool
    // make the same code out of these bytes.
    WriteBytes(folder / "code.txt", "\xEF\xBB\xBF"
                                    "grey heron\nover still water\n");

    for (const bool lines : {false, true}) {
        SCOPED_TRACE(lines ? "lines" : "one line");
        const std::string suffix = lines ? "-lines.txt" : ".txt";
        const std::filesystem::path byWindow = folder / ("window" + suffix);
        const std::filesystem::path byTool = folder / ("tool" + suffix);

        Open(kText, false, Name(folder / "text.txt"));
        Open(kCode, false, Name(folder / "code.txt"));
        // Set before the click, and matched by --lines below; the two files can only be equal if
        // both sides use the same form.
        form->linesBox->setChecked(lines);
        Click(form->cipherLabel);
        Save(kText, false, Name(byWindow));

        QStringList arguments{QStringLiteral("cipher")};
        if (lines)
            arguments << QStringLiteral("--lines");
        arguments << QStringLiteral("--code-file") << Name(folder / "code.txt")
                  << Name(folder / "text.txt") << QStringLiteral("-o") << Name(byTool);
        const ToolRun run = RunCli(arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(ReadBytes(byWindow), ReadBytes(byTool));

        // Each decodes what the other ciphered.
        Open(kText, false, Name(byTool));
        // The code field still holds the code opened at the top of the loop.
        Click(form->decodeLabel);
        EXPECT_EQ(Show(form->textField->Text()), Show(text));
        const std::filesystem::path decoded = folder / ("decoded" + suffix);
        // The other direction: the tool reads the file the window saved, and must give back the
        // original text with its mark.
        const ToolRun back = RunCli({QStringLiteral("decode"), QStringLiteral("--code-file"),
                                     Name(folder / "code.txt"), Name(byWindow),
                                     QStringLiteral("-o"), Name(decoded)});
        ASSERT_EQ(back.status, 0) << back.err.toStdString();
        EXPECT_EQ(ReadBytes(decoded), Saved(text));
    }
    EXPECT_TRUE(messages.empty());
}

// Strong figures from either decode in the other, and the window shows
// that the strong cipher is on beside "Lines", remembered at the next start.
TEST_F(FileCommandsTest, StrongFiguresDecodeInTheCommandLineToolAndBack) {
    // Unlike the test above, this one compares only decoded texts, never the figures of the two
    // programs.
    const std::u16string text =
        u"Meet at nine.\r\n\u00E9t\u00E9 \U0001F600" + std::u16string(3000, u'x');
    WriteBytes(folder / "text.txt", Saved(text));
    WriteBytes(folder / "code.txt", "grey heron\n");
    // isHidden tells whether the caption itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(form->strongCaption->isHidden());

    form->strongItem->trigger();
    EXPECT_TRUE(form->strongItem->isChecked());
    EXPECT_FALSE(form->strongCaption->isHidden());
    Restart();
    EXPECT_TRUE(form->strongItem->isChecked());
    EXPECT_FALSE(form->strongCaption->isHidden());

    Open(kText, false, Name(folder / "text.txt"));
    Open(kCode, false, Name(folder / "code.txt"));
    Click(form->cipherLabel);
    Save(kText, false, Name(folder / "window.txt"));
    // Decode is given no --strong: the tool has to recognise the form from the figures.
    const ToolRun back =
        RunCli({QStringLiteral("decode"), QStringLiteral("--code-file"), Name(folder / "code.txt"),
                Name(folder / "window.txt"), QStringLiteral("-o"), Name(folder / "decoded.txt")});
    ASSERT_EQ(back.status, 0) << back.err.toStdString();
    EXPECT_EQ(ReadBytes(folder / "decoded.txt"), Saved(text));

    // Decode takes the strong form with the item off too.
    form->strongItem->trigger();
    // From here the window's item is off while the tool ciphers with --strong, so the window too
    // must tell the form from the figures alone.
    EXPECT_TRUE(form->strongCaption->isHidden());
    const ToolRun run =
        RunCli({QStringLiteral("cipher"), QStringLiteral("--strong"), QStringLiteral("--lines"),
                QStringLiteral("--code-file"), Name(folder / "code.txt"), Name(folder / "text.txt"),
                QStringLiteral("-o"), Name(folder / "tool.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    Open(kText, false, Name(folder / "tool.txt"));
    Click(form->decodeLabel);
    EXPECT_EQ(Show(form->textField->Text()), Show(text));
    EXPECT_TRUE(messages.empty());
}

} // namespace
