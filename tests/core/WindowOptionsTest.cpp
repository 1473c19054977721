// The window's own options in the settings file, under keys a test makes up:
// read at start, switched and written at once, every other byte kept.
#include "core/WindowOptions.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string_view>
#include <tuple>

namespace velmora::test {
namespace {

// Options are read from bytes in memory, asked for by key, and switched with a call that changes
// the object and writes the file in one step. Reading never touches the disk here, so a test can
// compare the object's state with the file's bytes separately. One key is switched while the other
// stands by, to show that a change to the first doesn't leak into the second.
constexpr std::string_view kKey = "testopt";
constexpr std::string_view kOther = "otheropt";
constexpr std::string_view kKeys[] = {kKey, kOther};

// Starts from a new object each time, so nothing from an earlier read can carry over into the
// answer.
core::WindowOptions Read(std::string bytes) {
    core::WindowOptions options;
    options.Read(settings::IniText(std::move(bytes)), kKeys);
    return options;
}

TEST(WindowOptions, OnlyAOneTurnsAnOptionOn) {
    const std::tuple<const char*, bool> cases[] = {
        {"", false},
        {"[fon1]\nab1=12\n", false},
        {"[fon1]\ntestopt=1\n", true},
        {"[FON1]\r\n  TestOpt = 1\r\n", true}, // names as the profile reads them
        {"[fon1]\ntestopt=0\n", false},
        {"[fon1]\ntestopt=2\n", false},
        {"[fon1]\ntestopt=yes\n", false},
        {"[other]\ntestopt=1\n", false},
    };
    for (const auto& [bytes, on] : cases) {
        const core::WindowOptions options = Read(bytes);
        EXPECT_EQ(options.On(kKey), on) << bytes;
        EXPECT_FALSE(options.On(kOther)) << bytes;
    }
}

TEST(WindowOptions, ASwitchWritesItsKeyAtOnceAndKeepsEveryOtherByte) {
    TempFolder folder;
    const auto file = folder.path() / "Velmora Font.ini";
    // The spaces around "=" and the missing line end after "x=1" would be lost if the file were
    // written out anew from parsed entries.
    const std::string before = "; kept\r\n[fon1]\r\nab1 = 12\r\n\r\n[mine]\r\nx=1";
    WriteBytes(file, before);
    core::WindowOptions options = Read(before);

    ASSERT_TRUE(options.Switch(file, kKey).ok());
    EXPECT_TRUE(options.On(kKey));
    EXPECT_FALSE(options.On(kOther));
    EXPECT_EQ(ReadBytes(file), "; kept\r\n[fon1]\r\nab1 = 12\r\ntestopt=1\r\n\r\n[mine]\r\nx=1");

    ASSERT_TRUE(options.Switch(file, kKey).ok());
    EXPECT_FALSE(options.On(kKey));
    // The second switch finds the line that the first one wrote and changes only its figure.
    EXPECT_EQ(ReadBytes(file), "; kept\r\n[fon1]\r\nab1 = 12\r\ntestopt=0\r\n\r\n[mine]\r\nx=1");
    // What was written reads back.
    EXPECT_FALSE(Read(ReadBytes(file)).On(kKey));
}

TEST(WindowOptions, AFailedWriteLeavesTheOptionSwitched) {
    TempFolder folder;
    core::WindowOptions options;
    // The folder "gone" doesn't exist, so the file can't be created. The option still turns on in
    // memory, and the caller learns of the failure only from the result.
    const settings::WriteResult result = options.Switch(folder.path() / "gone" / "x.ini", kKey);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(options.On(kKey));
}

} // namespace
} // namespace velmora::test
