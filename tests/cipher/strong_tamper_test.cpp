// No change to a strong text goes unnoticed, and the two forms never pass
// for each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CipherSteps.h"
#include "Strong.h"
#include "StrongLayout.h"
#include "StrongSupport.h"

namespace {

using namespace velmora;
using namespace velmora::strongtest;

// Damages strong texts in many ways and expects a refusal for each. Plain edits to the figures
// meet the count in the frame first; to get past it, other tests take the sealed bytes out with
// SealedBytes, change them and let FiguresOf build matching figures again. Refusals read
// WrongCode, except that an unknown version figure on an otherwise fitting text reads
// MadeByNewerVersion. The last two tests set the strong and classic forms against each other. Many
// tests first decode the untouched text, so that a refusal can be put down to the damage.
constexpr std::u16string_view Code = u"tamper";

StrongStatus Decode(std::string_view figures) {
    return StrongDecodeFigures(figures, Code).status;
}

// Each position costs 18 decodes: eight other figures, nine insertions and one deletion, hence the
// short text and the cheap stretch. An insertion at the front may also put an unknown version
// first, but the count no longer fits, and the answer must then be WrongCode.
TEST(StrongTamper, EveryFigureChangedDeletedOrInsertedIsRefused) {
    const std::string figures = StrongCipher(u"Hi", Code, Cheap());
    ASSERT_EQ(Decode(figures), StrongStatus::Ok);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(i);
        for (char f = '1'; f <= '9'; ++f) {
            if (f != figures[i]) {
                std::string changed = figures;
                changed[i] = f;
                // The first figure is the version: changed, it names one
                // this program does not know.
                EXPECT_EQ(Decode(changed),
                          i == 0 ? StrongStatus::MadeByNewerVersion : StrongStatus::WrongCode);
            }
            std::string inserted = figures;
            inserted.insert(i, 1, f);
            EXPECT_EQ(Decode(inserted), StrongStatus::WrongCode);
        }
        std::string deleted = figures;
        deleted.erase(i, 1);
        EXPECT_EQ(Decode(deleted), StrongStatus::WrongCode);
    }
}

TEST(StrongTamper, FiguresWithTheirCountRewrittenAreStillRefused) {
    // Someone who knows the form can make the frame fit any change; the
    // sealed bytes still give it away. Each byte of the header and the
    // first chunk changed in turn.
    const std::string figures = StrongCipher(u"Hi", Code, Cheap());
    const std::vector<std::uint8_t> bytes = SealedBytes(figures);
    // Shows that taking the bytes out and putting them back changes nothing by itself; otherwise
    // the refusals below would prove little.
    ASSERT_EQ(Decode(FiguresOf(bytes)), StrongStatus::Ok);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> changed = bytes;
        changed[i] ^= 0x01;
        EXPECT_EQ(Decode(FiguresOf(changed)), StrongStatus::WrongCode) << i;
    }
}

// The long text is ciphered once for the whole suite. Tests share figures_ and bytes_, so they
// must work on copies.
class StrongChunks : public testing::Test {
  protected:
    // Three chunks: two full ones and a short last one.
    static void SetUpTestSuite() {
        figures_ = StrongCipher(std::u16string(2 * strong::ChunkBytes + 100, u'z'), Code, Cheap());
        bytes_ = SealedBytes(figures_);
    }
    // Offset in the sealed bytes, where the header is followed by chunks that each carry a tag. It
    // counts full chunks, so ChunkStart(3) lies beyond the real end, as the third chunk is short.
    static std::size_t ChunkStart(std::size_t chunk) {
        return strong::HeaderBytes + chunk * (strong::ChunkBytes + strong::ChunkTagBytes);
    }
    static std::string figures_;
    static std::vector<std::uint8_t> bytes_;
};

std::string StrongChunks::figures_;
std::vector<std::uint8_t> StrongChunks::bytes_;

TEST_F(StrongChunks, TheTextHasThreeChunks) {
    ASSERT_EQ(Decode(figures_), StrongStatus::Ok);
    EXPECT_GT(bytes_.size(), ChunkStart(2));
    EXPECT_LT(bytes_.size(), ChunkStart(3));
}

// The two chunks are equally long and move together with their tags, so nothing else shifts. Only
// a tag that depends on the chunk's place can tell.
TEST_F(StrongChunks, SwappedChunksAreRefused) {
    std::vector<std::uint8_t> swapped = bytes_;
    std::swap_ranges(swapped.begin() + static_cast<std::ptrdiff_t>(ChunkStart(0)),
                     swapped.begin() + static_cast<std::ptrdiff_t>(ChunkStart(1)),
                     swapped.begin() + static_cast<std::ptrdiff_t>(ChunkStart(1)));
    EXPECT_EQ(Decode(FiguresOf(swapped)), StrongStatus::WrongCode);
}

TEST_F(StrongChunks, CutsAtEveryChunkBorderAreRefused) {
    // Cut as sealed bytes (the last chunk dropped, or more) and as figures.
    for (std::size_t chunk = 1; chunk <= 2; ++chunk) {
        SCOPED_TRACE(chunk);
        // What remains is a header and whole chunks with their own tags, under a count that fits;
        // the decoder has to notice that the last chunk is not marked as the end.
        const std::vector<std::uint8_t> cut(
            bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(ChunkStart(chunk)));
        EXPECT_EQ(Decode(FiguresOf(cut)), StrongStatus::WrongCode);
        const std::size_t at = strong::FrameFigures + strong::FiguresForBytes(ChunkStart(chunk));
        // 14 figures either way is more than a group of 13, so the cuts fall at every place within
        // a group. The frame still holds the full count here.
        for (std::size_t end = at - 14; end <= at + 14; ++end) {
            EXPECT_EQ(Decode(std::string_view(figures_).substr(0, end)), StrongStatus::WrongCode);
        }
    }
}

// The true last chunk stays at the end, so finding a proper end is not enough: the chunk before it
// is missing.
TEST_F(StrongChunks, DroppingAMiddleChunkIsRefused) {
    std::vector<std::uint8_t> dropped = bytes_;
    dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(ChunkStart(1)),
                  dropped.begin() + static_cast<std::ptrdiff_t>(ChunkStart(2)));
    EXPECT_EQ(Decode(FiguresOf(dropped)), StrongStatus::WrongCode);
}

TEST(StrongTamper, TwoTextsJoinedAreRefused) {
    const std::string first = StrongCipher(u"first", Code, Cheap());
    const std::string second = StrongCipher(u"second", Code, Cheap());
    EXPECT_EQ(Decode(first + second), StrongStatus::WrongCode);
    std::vector<std::uint8_t> joined = SealedBytes(first);
    const std::vector<std::uint8_t> more = SealedBytes(second);
    // Leaves out the second header, so that its chunk follows the first text's chunk as if it
    // belonged there. The plain joining above already fails on the count in the first frame.
    joined.insert(joined.end(), more.begin() + strong::HeaderBytes, more.end());
    EXPECT_EQ(Decode(FiguresOf(joined)), StrongStatus::WrongCode);
}

TEST(StrongTamper, OnlyAnUnknownVersionFigureNamesANewerVersion) {
    const std::string figures = StrongCipher(u"from the future", Code, Cheap());
    for (char version = '2'; version <= '9'; ++version) {
        std::string newer = figures;
        newer[0] = version;
        EXPECT_EQ(Decode(newer), StrongStatus::MadeByNewerVersion);
        // The version is judged before the code matters, so a wrong code gets the same answer.
        EXPECT_EQ(StrongDecodeFigures(newer, u"any code").status, StrongStatus::MadeByNewerVersion);
    }
}

// The first two sealed bytes hold the passes and the memory as a power of two in KiB: 19 means
// 2^19 KiB, or 512 MiB. A stretch at a changed cost would end in WrongCode as well, so a lost
// limit shows as a run that takes far too long or too much memory.
TEST(StrongTamper, CostsBeyondTheLimitsAreRefusedBeforeAnyStretch) {
    const std::string figures = StrongCipher(u"x", Code, Cheap());
    const std::vector<std::uint8_t> bytes = SealedBytes(figures);
    struct Case {
        std::uint8_t passes;
        std::uint8_t memoryLog2;
    };
    // 64 GiB, 512 MiB, 2^255 KiB, 0 passes, less than 8 KiB, 255 and 5
    // passes of 256 MiB: tried, most would take gigabytes or minutes.
    for (const Case c : {Case{1, 26}, Case{1, 19}, Case{1, 255}, Case{0, 10}, Case{1, 2},
                         Case{255, 18}, Case{5, 18}}) {
        std::vector<std::uint8_t> costly = bytes;
        costly[0] = c.passes;
        costly[1] = c.memoryLog2;
        EXPECT_EQ(Decode(FiguresOf(costly)), StrongStatus::WrongCode)
            << int{c.passes} << " " << int{c.memoryLog2};
    }
}

TEST(StrongTamper, NotFiguresAreRefused) {
    const std::string figures = StrongCipher(u"x", Code, Cheap());
    for (const char other : {'0', 'a', ' ', '\n'}) {
        std::string changed = figures;
        // Position 20 lies behind the 11 figures of the frame, so version and count stay right and
        // the sealed part itself is refused. Spaces and line breaks are skipped only when decoding
        // the text form, not here.
        changed[20] = other;
        EXPECT_EQ(Decode(changed), StrongStatus::WrongCode);
    }
    EXPECT_EQ(Decode(""), StrongStatus::WrongCode);
}

TEST(StrongTamper, ClassicDecodeRefusesStrongTextsOfManyLengths) {
    CodeTable table;
    BuildCodeDigits(table, Code);
    for (std::size_t n = 0; n < 2000; n += 37) {
        const std::string figures = StrongCipher(std::u16string(n, u'e'), Code, Cheap());
        EXPECT_FALSE(DecodeFigures(table, figures).has_value()) << n;
    }
}

TEST(StrongTamper, DamagedClassicTextsNeverNameANewerVersion) {
    // A classic text that lost or gained figures may have any count, and
    // start with any figure: a cut anywhere, a figure gone, one added.
    CodeTable table;
    BuildCodeDigits(table, Code);
    const std::string classic = CipherText(table, u"An old text, saved years ago.");
    // The whole classic text must not have a strong count; only damage can give it one.
    ASSERT_FALSE(IsStrongFigureCount(classic.size()));
    std::vector<std::string> damaged;
    // Takes every shorter beginning and every shorter end, so the first figure varies as well as
    // the count.
    for (std::size_t end = 1; end < classic.size(); ++end) {
        damaged.push_back(classic.substr(0, end));
        damaged.push_back(classic.substr(classic.size() - end));
    }
    for (std::size_t i = 0; i < classic.size(); ++i) {
        damaged.push_back(std::string(classic).erase(i, 1));
        // The added figure is copied from the text itself, so the result still consists of
        // figures.
        damaged.push_back(std::string(classic).insert(i, 1, classic[(i * 7) % classic.size()]));
    }
    for (const std::string& text : damaged) {
        // Only damaged texts with a count the strong form can have are of interest to the strong
        // decoder.
        if (IsStrongFigureCount(text.size())) {
            EXPECT_EQ(Decode(text), StrongStatus::WrongCode) << text;
        }
    }
}

} // namespace
