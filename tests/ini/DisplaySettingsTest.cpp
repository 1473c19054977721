// The twelve display keys: their defaults, the orders in which they are
// written, the style codes and the colour values.
#include "core/DisplaySettings.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace velmora::settings {
namespace {

using velmora::test::ReadBytes;
using velmora::test::TempFolder;
using velmora::test::WithSystemLineBreaks;
using velmora::test::WriteBytes;

// Trailing separators on the folder collapse to one, so "/home/my dir//" gives "/home/my
// dir/Velmora Font.ini", while the root "/" keeps its single slash and gains no second.
TEST(SettingsPath, OneSeparatorBeforeTheName) {
    if (fs::path::preferred_separator != '/') {
        GTEST_SKIP() << "the cases are written with \"/\"";
    }
    const struct {
        const char* dir;
        const char* path;
    } cases[] = {
        {"/", "/Velmora Font.ini"},
        {"/home/u", "/home/u/Velmora Font.ini"},
        {"/home/u/", "/home/u/Velmora Font.ini"},
        {"/home/my dir//", "/home/my dir/Velmora Font.ini"},
    };
    for (const auto& c : cases) {
        // Compares the native strings because fs::path equality goes element by element and would
        // accept a doubled separator as equal.
        EXPECT_EQ(SettingsPath(c.dir).native(), fs::path(c.path).native()) << c.dir;
    }
}

// The row index plus one is the code. The sixteen rows are all different and cover every
// combination of four flags, so each code has one set and the reverse. The codes are no bit mask:
// 6 is all four styles, 7 is bold with italic.
TEST(FontStyles, CodesStandForTheTabledSets) {
    // "BIUS": bold, italic, underline, strike-out; "-" where a style is off.
    const char* const table[] = {
        "----", "B---", "-I--", "--U-", "---S", "BIUS", "BI--", "B-U-",
        "B--S", "BIU-", "BI-S", "-IUS", "B-US", "-I-S", "-IU-", "--US",
    };
    for (int code = 1; code <= 16; ++code) {
        const char* sets = table[code - 1];
        // Code 8, for example, takes row 7, "B-U-", and becomes {true, false, true, false}.
        const FontStyle style{sets[0] == 'B', sets[1] == 'I', sets[2] == 'U', sets[3] == 'S'};
        EXPECT_EQ(StyleFromCode(code), style) << "code " << code;
        EXPECT_EQ(StyleCode(style), code) << "set " << sets;
    }
    // 0 must give no style, since it is what a file without a style key reads as. INT32_MIN would
    // overflow if a lookup subtracted 1 before checking the range.
    for (const int code : {0, -1, 17, 99, INT32_MIN}) {
        EXPECT_EQ(StyleFromCode(code), std::nullopt) << code;
    }
}

TEST(ColorValues, PlainAndSystemColours) {
    // As 32 bits this is 0xFF000008: a top byte of 0xFF over the low byte 8.
    EXPECT_EQ(kWindowTextColor, -16777208);
    EXPECT_EQ(kWhite, 16777215);
    EXPECT_EQ(PlainColor(255, 0, 0), 255);
    // Red sits in the lowest byte and blue in the third, so blue 128 is 128 * 65536 = 0x800000.
    EXPECT_EQ(PlainColor(0, 0, 128), 0x800000);
    EXPECT_TRUE(IsSystemColor(kWindowTextColor));
    EXPECT_FALSE(IsSystemColor(kWhite));
    // A top byte that is merely not zero does not make a system colour.
    EXPECT_FALSE(IsSystemColor(0x01FFFFFF));
    EXPECT_EQ(ColorByte(kWindowTextColor, 0), kSystemWindowText);
    EXPECT_EQ(ColorByte(PlainColor(1, 2, 3), 2), 3);
}

TEST(ReadDisplaySettings, DefaultsForMissingAndNonNumericKeys) {
    // The values stand in the order size, colour, face, style code, background, carry; 16777215 is
    // white.
    const FieldSettings defaults{0, 0, "", 0, 16777215, 0};
    EXPECT_EQ(ReadDisplaySettings(IniText("")), (DisplaySettings{defaults, defaults}));

    // A file that a "Color" on the text field alone created: every other key
    // takes its default, not the designed look.
    DisplaySettings onlyBackground{defaults, defaults};
    onlyBackground.text.background = 65280;
    EXPECT_EQ(ReadDisplaySettings(IniText("[fon1]\nab5=65280\n")), onlyBackground);

    // A decimal number with trailing letters counts as no number, so "12abc" gives the default 0
    // and not 12. "0xFF" and "$1" are read as hexadecimal. Numbers out of range, such as style 99
    // and carry 5, come through unchanged, so the code that uses them has to check.
    const DisplaySettings odd = ReadDisplaySettings(IniText(
        "[fon1]\nab1=word\nab2=12abc\nab3=\nab4=99\nab5=0xFF\nab6=5\nkab5=white\nkab6=$1\n"));
    EXPECT_EQ(odd.text, (FieldSettings{0, 0, "", 99, 255, 5}));
    EXPECT_EQ(odd.code, (FieldSettings{0, 0, "", 0, 16777215, 1}));
}

// The values within a field all differ, so two swapped keys would show. Section and key names
// match in either case, and the CR of a line end must not end up in a face name.
TEST(ReadDisplaySettings, EveryKeyGoesToItsField) {
    const DisplaySettings read = ReadDisplaySettings(IniText(
        "[FON1]\r\nAB1=12\r\nab2=-16777208\r\nab3=DejaVu Sans Mono\r\nab4=2\r\nab5=255\r\n"
        "ab6=1\r\nkab1=9\r\nkab2=8388608\r\nkab3=Serif\r\nkab4=16\r\nkab5=65535\r\nkab6=0\r\n"));
    EXPECT_EQ(read.text, (FieldSettings{12, -16777208, "DejaVu Sans Mono", 2, 255, 1}));
    EXPECT_EQ(read.code, (FieldSettings{9, 8388608, "Serif", 16, 65535, 0}));
}

class DisplaySettingsFile : public ::testing::Test {
  protected:
    TempFolder folder;
    // Must stay below folder: members are initialised in the order they are declared, and this one
    // calls folder.path().
    fs::path path = SettingsPath(folder.path());
};

TEST_F(DisplaySettingsFile, NoRegularFileMeansNothingToApply) {
    EXPECT_EQ(LoadDisplaySettings(path), std::nullopt);
    fs::create_directory(path);
    EXPECT_EQ(LoadDisplaySettings(path), std::nullopt);
    fs::remove(path);
    WriteBytes(path, "");
    // An empty file still counts as settings and yields the defaults, unlike a missing file or a
    // folder of that name, which yield nothing.
    EXPECT_EQ(LoadDisplaySettings(path), DisplaySettings{});
}

// New keys go to the end of the section, so the file shows the order of the calls. Within one font
// write the style (4) comes before the face (3).
TEST_F(DisplaySettingsFile, KeysAreWrittenInTheirOrders) {
    ASSERT_TRUE(WriteBackground(path, Field::Code, 255).ok());
    EXPECT_EQ(ReadBytes(path), WithSystemLineBreaks("[fon1]\nkab5=255\n"));

    ASSERT_TRUE(WriteFontKeys(path, Field::Text, {12, kWindowTextColor, 2, "Courier New"}).ok());
    ASSERT_TRUE(WriteCarry(path, Field::Text, 0).ok());
    ASSERT_TRUE(WriteFontKeys(path, Field::Code, {8, 255, 1, "Serif"}).ok());
    EXPECT_EQ(ReadBytes(path),
              WithSystemLineBreaks("[fon1]\nkab5=255\n"
                                   "ab1=12\nab2=-16777208\nab4=2\nab3=Courier New\nab6=0\n"
                                   "kab1=8\nkab2=255\nkab4=1\nkab3=Serif\n"));

    // A second "Font" rewrites the same lines in place.
    ASSERT_TRUE(WriteFontKeys(path, Field::Text, {10, 0, 7, "Sans"}).ok());
    EXPECT_EQ(ReadBytes(path), WithSystemLineBreaks("[fon1]\nkab5=255\n"
                                                    "ab1=10\nab2=0\nab4=7\nab3=Sans\nab6=0\n"
                                                    "kab1=8\nkab2=255\nkab4=1\nkab3=Serif\n"));
}

TEST_F(DisplaySettingsFile, EveryKeyWrittenIsReadAtTheNextStart) {
    DisplaySettings chosen;
    chosen.text = {14, PlainColor(0, 0, 128), "Liberation Mono", 11, PlainColor(0, 255, 255), 0};
    chosen.code = {0, kWindowTextColor, "Ch\xC3\xA2ncery", 6, kWhite, 1};
    // The three writers cover four, one and one keys, which makes all six of each field.
    for (const Field field : {Field::Text, Field::Code}) {
        const FieldSettings& f = chosen[field];
        ASSERT_TRUE(WriteFontKeys(path, field, {f.size, f.color, f.styleCode, f.face}).ok());
        ASSERT_TRUE(WriteBackground(path, field, f.background).ok());
        ASSERT_TRUE(WriteCarry(path, field, f.carry).ok());
    }
    EXPECT_EQ(LoadDisplaySettings(path), chosen);
}

// Settings files with accented faces, as a Windows editor and a Linux one
// save them: each face reads whole, and still does after "Font" for the
// other field.
struct FixtureCase {
    // The first letter also picks the test's name below, where 'w' stands for the Windows file.
    const char* file;
    const char* textFace; // UTF-8
    const char* codeFace;
};

class SettingsFixture : public ::testing::TestWithParam<FixtureCase> {
  protected:
    TempFolder folder;
    fs::path path = SettingsPath(folder.path());
};

TEST_P(SettingsFixture, FacesReadWholeBeforeAndAfterAWrite) {
    // Works on a copy, because the write below would otherwise change the fixture for later runs.
    fs::copy_file(fs::path(VELMORA_INI_FIXTURES) / GetParam().file, path);
    const std::optional<DisplaySettings> read = LoadDisplaySettings(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text.size, 12);
    EXPECT_EQ(read->text.face, GetParam().textFace);
    EXPECT_EQ(read->code.size, 10);
    EXPECT_EQ(read->code.face, GetParam().codeFace);

    // Windows-1252 has both accented letters, so a file in either encoding can hold this face.
    const std::string face = "Ch\xC3\xA2ncery \xC3\x9C"; // Chancery with a circumflex and Ü
    ASSERT_TRUE(WriteFontKeys(path, Field::Code, {9, 0, 1, face}).ok());
    const std::optional<DisplaySettings> again = LoadDisplaySettings(path);
    ASSERT_TRUE(again);
    // Writing the code field's face must not change how the text field's accented face is read.
    EXPECT_EQ(again->text.face, GetParam().textFace);
    EXPECT_EQ(again->code.face, face);
}

// The second face is split after \xA7 because a hex escape takes every hex digit that follows, and
// "ade" would be swallowed.
INSTANTIATE_TEST_SUITE_P(Files, SettingsFixture,
                         ::testing::Values(FixtureCase{"windows-1252.ini", "Garamond Cr\xC3\xA8me",
                                                       "Bodoni Fa\xC3\xA7"
                                                       "ade"},
                                           FixtureCase{"utf-8.ini", "Garamond Cr\xC3\xA8me",
                                                       "Noto Sans \xE6\x9D\xB1\xE4\xBA\xAC"}),
                         [](const auto& c) {
                             // Test names may not contain the '-' and '.' of the file names. Names
                             // must also be unique, so another fixture file needs its own case
                             // here.
                             return std::string(c.param.file[0] == 'w' ? "Windows1252" : "Utf8");
                         });

TEST_F(DisplaySettingsFile, FailedWriteNamesTheSettingsPath) {
    // A folder in the file's place makes the write fail even for root.
    fs::create_directory(path);
    const WriteResult result = WriteCarry(path, Field::Text, 1);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(FormatPathMessage("Unable to write to %s", result.path),
              "Unable to write to " + PathText(folder.path() / "Velmora Font.ini"));
}

// Only 0 and 1 map to scroll bars. Toggling turns an odd value such as 5 into 1, so one toggle
// brings a bad number from the file back into range.
TEST(Carry, FlagsAndScrollBars) {
    EXPECT_EQ(ScrollBarsForCarry(1), ScrollBars::Both);
    EXPECT_EQ(ScrollBarsForCarry(0), ScrollBars::VerticalOnly);
    EXPECT_EQ(ScrollBarsForCarry(5), std::nullopt);
    EXPECT_EQ(ScrollBarsForCarry(-1), std::nullopt);
    EXPECT_EQ(ToggledCarry(kTextCarryStart), 0);
    EXPECT_EQ(ToggledCarry(kCodeCarryStart), 1);
    EXPECT_EQ(ToggledCarry(5), 1);
}

} // namespace
} // namespace velmora::settings
