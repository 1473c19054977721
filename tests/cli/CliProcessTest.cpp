// velmora-cli as the system treats it: ended by a signal in the middle of a
// save, held to a file size limit, given a code too long for any table, a
// non-blocking standard output, a file as standard input, files and texts
// too large for a 32-bit process. Each run is a child started with every
// signal at its default action.
#include "RunTool.h"
#include "Sanitizers.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace velmora::cli {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

class CliProcessTest : public testing::Test {
  protected:
    void SetUp() override {
        test::WriteBytes(tool.folder / "code.txt", "secret code");
        test::WriteBytes(tool.folder / "text.txt", "Hello, world\n");
    }

    // A text whose save (32 MiB) takes long enough to be caught at it.
    void WriteLargeText() {
        std::string text;
        for (int i = 0; text.size() < (std::size_t{2} << 20); ++i) {
            text += "Line " + std::to_string(i) + " of a long letter.\n";
        }
        test::WriteBytes(tool.folder / "large.txt", text);
    }

    // Starts a cipher of large.txt into out.txt, caught while it writes the result.
    std::optional<pid_t> StartSaving() const {
        return tool.StartCaughtSaving(
            {"cipher", "--code-file", "code.txt", "large.txt", "-o", "out.txt"}, "", {},
            tool.folder / "out.txt");
    }

    Tool tool;
};

TEST_F(CliProcessTest, SignalInTheMiddleOfASaveLeavesNoFile) {
    WriteLargeText();
    const auto before = tool.folder.Entries();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const std::optional<pid_t> pid = StartSaving();
        ASSERT_TRUE(pid) << "every save ended before it could be caught";
        kill(*pid, signal);
        const ToolRun run = tool.Finish(*pid);
        // Ended by the signal, as a tool is expected to be.
        EXPECT_EQ(run.signal, signal);
        EXPECT_EQ(tool.folder.Entries(), before);
    }
}

TEST_F(CliProcessTest, FileSizeLimitFailsTheSaveWithAMessage) {
    WriteLargeText();
    const auto before = tool.folder.Entries();
    Launch limited;
    limited.fileSizeLimit = 1 << 20;
    const ToolRun run =
        tool.Run({"cipher", "--code-file", "code.txt", "large.txt", "-o", "out.txt"}, "", limited);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot create file \"out.txt\". File too large\n");
    EXPECT_EQ(tool.folder.Entries(), before);
}

// 67,107,841 characters of 16 set bits each give one table block more than
// the largest.
TEST_F(CliProcessTest, CodeTooLongForAnyTableIsReported) {
    std::string code = "\xFF\xFE";
    code.append(2 * std::size_t{67'107'841}, '\xFF');
    test::WriteBytes(tool.folder / "long-code.txt", code);
    std::string().swap(code);
    for (const char* command : {"cipher", "decode"}) {
        SCOPED_TRACE(command);
        const ToolRun run =
            tool.Run({command, "--code-file", "long-code.txt", "-o", "out.txt"}, "12345678");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "The code is too long\n");
        EXPECT_FALSE(fs::exists(tool.folder / "out.txt"));
    }
}

// Another program sharing the output may have made it non-blocking; the
// tool then finds it full for a moment and must wait, not fail.
TEST_F(CliProcessTest, NonBlockingStandardOutputGetsEverything) {
    std::string text;
    while (text.size() < 200'000) {
        text += "a line of the text\n";
    }
    test::WriteBytes(tool.folder / "text.txt", text);
    const ToolRun plain = tool.Run({"cipher", "--code-file", "code.txt", "text.txt"}, "");
    ASSERT_EQ(plain.status, 0);
    ASSERT_GT(plain.out.size(), std::size_t{1} << 20);
    Launch slow;
    slow.slowOutputPipe = true;
    const ToolRun run = tool.Run({"cipher", "--code-file", "code.txt", "text.txt"}, "", slow);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out == plain.out) << run.out.size() << " bytes of " << plain.out.size();
}

// A file given as "< FILE" is read by its size, as a named one is, and not
// piece by piece like a pipe: no more memory than for the name.
TEST_F(CliProcessTest, FileAsStandardInputTakesNoMoreMemoryThanByName) {
    std::string text = "\xFF\xFE";
    text.append(std::size_t{64} << 20, 'a'); // 32 Mi code units "aa", no figure
    test::WriteBytes(tool.folder / "big.txt", text);
    const std::vector<std::string> byName = {"decode", "--code-file", "code.txt", "big.txt"};
    const std::vector<std::string> byInput = {"decode", "--code-file", "code.txt"};
    const ToolRun named = tool.Run(byName, "");
    const ToolRun input = tool.Run(byInput, text);
    Launch piped;
    piped.inputFromPipe = true;
    const ToolRun pipe = tool.Run(byInput, text, piped);
    for (const ToolRun* run : {&named, &input, &pipe}) {
        EXPECT_EQ(run->status, 1);
        EXPECT_EQ(run->err, "There is no ciphered text\n");
    }
    EXPECT_LT(input.peakKiB, named.peakKiB * 11 / 10);
    // The pipe's own way: a reason to read a file by its size.
    EXPECT_GT(pipe.peakKiB, named.peakKiB * 3 / 2);
}

// Where size_t has 64 bits, texts that no 32-bit process can address fit in
// memory: such a tool runs held to an address-space limit, so that it runs
// out of memory as a 32-bit one does (an emulator running the 32-bit tool
// ignores the limit, which that tool does not need).
class HugeInputTest : public CliProcessTest {
  protected:
    void SetUp() override {
#if defined(VELMORA_ASAN)
        GTEST_SKIP() << "the sanitizer needs more address space than the limit leaves";
#endif
        CliProcessTest::SetUp();
        limited.addressSpaceLimit = rlim_t{1536} << 20;
    }

    // A file of `size` bytes that starts with `head`, taking no disk space.
    void WriteSparse(const fs::path& path, const std::string& head, std::uintmax_t size) const {
        test::WriteBytes(path, head);
        fs::resize_file(path, size);
    }

    Launch limited;
};

struct HugeRead {
    const char* name;
    std::vector<std::string> arguments; // reading huge.txt one way or another
    bool asStandardInput;
    const char* cannotRead; // the message's start when the file is too large
};

const HugeRead kHugeReads[] = {
    {"CodeFile",
     {"cipher", "--code-file", "huge.txt", "text.txt", "-o", "out.txt"},
     false,
     "Cannot open file \"huge.txt\". "},
    {"Input",
     {"cipher", "--code-file", "code.txt", "huge.txt", "-o", "out.txt"},
     false,
     "Cannot open file \"huge.txt\". "},
    {"FileAsStandardInput",
     {"decode", "--code-file", "code.txt", "-o", "out.txt"},
     true,
     "Cannot read standard input. "},
};

// 4 GiB less one byte: one more unit than that (the reader's room to see the
// end) is 2^32, which a 32-bit size_t counts as 0. Without a mark and as
// UTF-16 (FF FE) the file is too large for any buffer of a 32-bit system,
// which says so before reading anything; a 64-bit one runs out of memory.
TEST_F(HugeInputTest, FileOfFourGibibytesIsTooLargeOrOutOfMemory) {
    constexpr bool narrow = sizeof(std::size_t) < 8;
    for (const std::string& head : {""s, "\xFF\xFE"s}) {
        WriteSparse(tool.folder / "huge.txt", head, (std::uintmax_t{1} << 32) - 1);
        for (const HugeRead& read : kHugeReads) {
            SCOPED_TRACE(std::string(read.name) + (head.empty() ? "" : ", UTF-16"));
            Launch launch = limited;
            const std::string huge = (tool.folder / "huge.txt").string();
            launch.stdinPath = read.asStandardInput ? huge.c_str() : nullptr;
            const ToolRun run = tool.Run(read.arguments, "", launch);
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, narrow ? std::string(read.cannotRead) + "File too large\n"
                                      : "Out of memory\n");
            EXPECT_FALSE(fs::exists(tool.folder / "out.txt"));
        }
    }
}

// 2^28 code units: 2 GiB of figures, 4 GiB as the ciphered text, more than
// a 32-bit address space holds.
TEST_F(HugeInputTest, TextWhoseFiguresCannotBeAddressedIsOutOfMemory) {
    WriteSparse(tool.folder / "long.txt", "\xFF\xFE", (std::uintmax_t{1} << 29) + 2);
    const ToolRun run =
        tool.Run({"cipher", "--code-file", "code.txt", "long.txt", "-o", "out.txt"}, "", limited);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Out of memory\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(tool.folder / "out.txt"));
}

} // namespace
} // namespace velmora::cli
