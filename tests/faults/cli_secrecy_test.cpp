// velmora-cli reads the code from a file and must hand it to no one: not to
// its output or its messages, not to a temporary file, not to any file but
// the one the user named for the result (which holds the text, not the
// code). Every way a run can go is tried with a code that no program writes
// by chance.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "Secret.h"
#include "TestFiles.h"

namespace {

using velmora::cli::Tool;
using velmora::cli::ToolRun;
using velmora::test::FilesHoldingSecret;
using velmora::test::HoldsSecret;
using velmora::test::SecretForms;

class CliSecrecy : public testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        oldTmp_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", tmp.path().c_str(), 1); // the tool inherits it
        velmora::test::WriteBytes(tool.folder / "code.txt", SecretForms()[0] + "\r\n");
        velmora::test::WriteBytes(tool.folder / "wrong-code.txt", "not the code");
        velmora::test::WriteBytes(tool.folder / "text.txt", "Meet at noon\nby the bridge\n");
    }
    void TearDown() override {
        if (oldTmp_) {
            setenv("TMPDIR", oldTmp_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    // Runs the tool and checks that the code went nowhere.
    ToolRun Run(const std::vector<std::string>& arguments, std::string_view input = "") {
        const ToolRun run = tool.Run(arguments, input);
        EXPECT_FALSE(HoldsSecret(run.out)) << "standard output";
        EXPECT_FALSE(HoldsSecret(run.err)) << "standard error: " << run.err;
        EXPECT_EQ(FilesHoldingSecret(tool.folder.path(), {"code.txt"}), std::vector<std::string>{});
        EXPECT_EQ(FilesHoldingSecret(tmp.path()), std::vector<std::string>{});
        return run;
    }

    velmora::test::TempFolder tmp;
    Tool tool;

  private:
    std::optional<std::string> oldTmp_;
};

TEST_F(CliSecrecy, NoRunWritesTheCodeAnywhere) {
    const ToolRun ciphered = Run({"cipher", "--lines", "--code-file", "code.txt", "text.txt"});
    ASSERT_EQ(ciphered.status, 0) << ciphered.err;

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        int status;
    };
    const Case cases[] = {
        {"cipher into a file",
         {"cipher", "--code-file", "code.txt", "text.txt", "-o", "c.txt"},
         "",
         0},
        {"cipher from standard input", {"cipher", "--code-file", "code.txt"}, "a text", 0},
        {"decode", {"decode", "--code-file", "code.txt"}, ciphered.out, 0},
        {"decode into a file",
         {"decode", "--code-file", "code.txt", "-o", "d.txt"},
         ciphered.out,
         0},
        {"decode with the wrong code",
         {"decode", "--code-file", "wrong-code.txt"},
         ciphered.out,
         1},
        {"decode what is no ciphered text", {"decode", "--code-file", "code.txt"}, "1234567891", 1},
        {"the output exists",
         {"cipher", "--code-file", "code.txt", "text.txt", "-o", "text.txt"},
         "",
         1},
        {"the output's folder is missing",
         {"cipher", "--code-file", "code.txt", "-o", "no/x.txt"},
         "x",
         1},
        {"the code file is the code", {"cipher", "--code-file", "code.txt", "code.txt"}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.arguments, c.input).status, c.status);
    }
}

// A text whose save takes long enough to catch the tool at it, well after
// the table was built.
void WriteLargeText(const std::filesystem::path& path) {
    std::string text;
    for (int i = 0; text.size() < (std::size_t{2} << 20); ++i) {
        text += "Line " + std::to_string(i) + " of a long letter.\n";
    }
    velmora::test::WriteBytes(path, text);
}

// Whether the code lies in the memory of a stopped process: in its heap,
// stacks and other anonymous memory (files mapped from disk cannot hold it).
// Mappings beyond 256 MiB are a sanitizer's reserved shadow or the text's
// own large buffers, not where a code of a few bytes lies.
bool MemoryHoldsSecret(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream maps(proc + "/maps");
    std::ifstream mem(proc + "/mem", std::ios::binary);
    constexpr std::size_t Piece = std::size_t{1} << 20;
    constexpr std::size_t Overlap = 128; // more than any form of the code
    std::string bytes(Piece + Overlap, '\0');
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, rights, offset, device, inode, path;
        fields >> range >> rights >> offset >> device >> inode >> path;
        const std::size_t dash = range.find('-');
        const auto start = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (rights.empty() || rights[0] != 'r' || (!path.empty() && path[0] != '[') ||
            end - start > (std::uint64_t{1} << 28)) {
            continue;
        }
        for (auto at = start; at < end; at += Piece) {
            const auto n =
                static_cast<std::size_t>(std::min<std::uint64_t>(Piece + Overlap, end - at));
            mem.clear();
            mem.seekg(static_cast<std::streamoff>(at));
            if (mem.read(bytes.data(), static_cast<std::streamsize>(n)) &&
                HoldsSecret(std::string_view(bytes.data(), n))) {
                return true;
            }
        }
    }
    return false;
}

// Once the table is built, only the table holds the key: the code's text is
// gone from memory while the text is ciphered and saved, whatever way it was
// read: decoded in place or through a copy with its line breaks made CR LF,
// from a file of known size or from a pipe whose buffer grows as it arrives.
TEST_F(CliSecrecy, CodeTextIsWipedOnceTheTableIsBuilt) {
    const std::string secret = SecretForms()[0];
    std::string utf16 = "\xFF\xFE" + SecretForms()[1];
    utf16 += std::string("\n\0", 2);
    struct Case {
        const char* name;
        std::string codeFile; // its bytes, or empty: the code comes through a pipe
        std::string piped;
    };
    const Case cases[] = {
        {"UTF-8 ending in CR LF", secret + "\r\n", ""},
        {"UTF-8 ending in a lone LF", secret + "\n", ""},
        {"Windows-1252 with a lone LF", secret + "\xE9\n", ""},
        {"UTF-16 with a lone LF", utf16, ""},
        {"a pipe", "", secret + "\n"},
        {"a pipe of 3 MiB", "", secret + std::string(std::size_t{3} << 20, 'k')},
    };
    WriteLargeText(tool.folder / "large.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(tool.folder / "out.txt");
        velmora::cli::Launch launch;
        std::string codeName = "code-file.txt";
        if (c.codeFile.empty()) {
            launch.inputFromPipe = true;
            codeName = "/dev/stdin";
        } else {
            velmora::test::WriteBytes(tool.folder / codeName, c.codeFile);
        }
        const std::optional<pid_t> pid = tool.StartCaughtSaving(
            {"cipher", "--code-file", codeName, "large.txt", "-o", "out.txt"}, c.piped, launch,
            tool.folder / "out.txt");
        ASSERT_TRUE(pid) << "every save ended before it could be caught";
        kill(*pid, SIGSTOP);
        EXPECT_FALSE(MemoryHoldsSecret(*pid));
        kill(*pid, SIGKILL);
        tool.Finish(*pid, launch);
    }
}

// Whether the user nobody may run the program at `path`: a build inside a
// folder that only its owner may enter (as `mktemp -d` makes) is out of reach.
bool NobodyCanRun(const char* path) {
    const pid_t pid = fork();
    if (pid == 0) {
        const bool can = setgid(65534) == 0 && setuid(65534) == 0 && access(path, X_OK) == 0;
        _exit(can ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A crash must not write the code to disk in a core dump, and no debugger
// of the same user may read it from the running process: its core size
// limit is 0, and it is not dumpable (its /proc files then belong to root
// though it runs as another user).
TEST_F(CliSecrecy, NoCoreDumpAndNotDumpable) {
    if (!NobodyCanRun(VELMORA_CLI)) {
        GTEST_SKIP() << "the user nobody cannot reach " VELMORA_CLI
                        " (the build lies in a folder only its owner may enter)";
    }
    WriteLargeText(tool.folder / "large.txt");
    std::filesystem::permissions(tool.folder.path(), std::filesystem::perms::owner_all |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::group_exec |
                                                         std::filesystem::perms::others_read |
                                                         std::filesystem::perms::others_exec);
    velmora::cli::Launch asNobody;
    asNobody.asNobody = true;
    const pid_t pid = tool.Start({"cipher", "--code-file", "code.txt", "large.txt"}, "", asNobody);
    const std::string proc = "/proc/" + std::to_string(pid);
    bool noCore = false;
    bool rootOwned = false;
    // Until both show or the tool ends: they are set first thing in main.
    for (int status = 0; !(noCore && rootOwned) && waitpid(pid, &status, WNOHANG) == 0;) {
        std::ifstream limits(proc + "/limits");
        for (std::string line; std::getline(limits, line);) {
            if (line.starts_with("Max core file size")) {
                std::istringstream fields(line.substr(18));
                std::string soft;
                std::string hard;
                fields >> soft >> hard;
                noCore = soft == "0" && hard == "0";
            }
        }
        struct stat st {};
        rootOwned = stat((proc + "/status").c_str(), &st) == 0 && st.st_uid == 0;
    }
    kill(pid, SIGKILL);
    const velmora::cli::ToolRun run = tool.Finish(pid, asNobody);
    EXPECT_TRUE(noCore);
    EXPECT_TRUE(rootOwned);
    EXPECT_EQ(run.err, "");
}

} // namespace
