// velmora-cli reads the code from a file and must hand it to no one: not to
// its output or its messages, not to a temporary file, not to any file but
// the one the user named for the result (which holds the text, not the
// code). Every way a run can go is tried with a code that no program writes
// by chance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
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

} // namespace
