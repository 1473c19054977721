// Where the rows of a huge text begin, for a view that paints only what is on
// the screen.
//
// Shaping a whole paragraph at once, as a toolkit's editor does, takes
// seconds for every layout and every paint of a line of millions of
// figures. Here a row's width is the sum of per-character advances looked
// up in a table (a run of figures is one multiplication), so breaking
// millions of characters into rows is one quick pass and an edit re-breaks
// only the rows it touches. The same sums place the caret and the runs the
// painter draws, so what is drawn and where the caret goes always agree.
//
// Lines end at LF, the one line break the view keeps.
#pragma once

#include "core/textview/TextSurface.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::textview {

// Advances of one font, looked up once per character.
class Advances {
  public:
    explicit Advances(const TextMeasurer& measurer);

    // The advance of the character at text[i], and how many code units it
    // takes (2 for a surrogate pair). x is where it starts, for tabs.
    double At(const std::u16string& text, std::size_t i, double x, std::size_t& units);
    // The advance of every figure, when all ten have the same (most fonts
    // give figures one width, so that they stand in columns): a run of
    // figures is then one multiplication. Otherwise 0, and figures are
    // looked up one by one like any other character.
    double Digit() const { return digit_; }

  private:
    const TextMeasurer& measurer_;
    // By code unit, in blocks of 256 made when first needed: a layout is
    // made afresh at every new text, font and width, and most texts use a
    // few blocks only. Negative: not looked up yet.
    std::unique_ptr<double[]> table_[256];
    double digit_ = 0;
    double tab_ = 0;
    std::unordered_map<char32_t, double> pairs_; // outside the basic plane
};

class TextLayout {
  public:
    static constexpr std::size_t npos = std::u16string::npos;

    // Breaks the whole text: at line breaks only when wrapWidth <= 0,
    // otherwise also where a row would grow wider than wrapWidth, after the
    // last space if the row has one, else before the character that does
    // not fit. The text and the measurer must outlive the layout.
    void Reset(const std::u16string* text, const TextMeasurer& measurer, double wrapWidth);

    // Re-breaks after text[from, from + removed) became `inserted` units.
    void Update(std::size_t from, std::size_t removed, std::size_t inserted);

    std::size_t RowCount() const { return starts_.size(); }
    std::size_t RowStart(std::size_t row) const { return starts_[row]; }
    // Where the row's text ends, before its line break if it has one.
    std::size_t RowEnd(std::size_t row) const;
    // The row a position is in; a position where a wrapped row ends
    // belongs to the next row.
    std::size_t RowOf(std::size_t position) const;
    // True when the row goes on in the next: it ends where it was wrapped,
    // not at a line break or at the text's end.
    bool Wrapped(std::size_t row) const {
        return row + 1 < starts_.size() && (*text_)[starts_[row + 1] - 1] != u'\n';
    }
    bool Wraps() const { return wrapWidth_ > 0; }
    // The widest row (without wrapping; 0 with wrapping).
    double WidestRow() const { return widest_; }

    // The distance from the row's start to `position`.
    double XOf(std::size_t row, std::size_t position) const;
    // The last character boundary in the row at or before x.
    std::size_t PositionBefore(std::size_t row, double x) const;

  private:
    // Every kMarkStep units along a row without wrapping, the x reached
    // there, so that finding a place in a line of millions of figures
    // needs no walk from its start.
    static constexpr std::size_t kMarkStep = 1024;
    struct Mark {
        std::size_t position;
        double x;
        bool tabBefore = false; // a tab since the mark before, or the row start
    };
    // How far a walk along a line got: `position` is its line break when
    // `lineEnd`, else the stop or the text's end.
    struct Reach {
        std::size_t position;
        double x;
        bool lineEnd;
        bool tabSinceMark;
    };

    void Build(const std::u16string* text, const TextMeasurer& measurer, double wrapWidth);
    std::size_t NextRowStart(std::size_t start, double& width, std::vector<Mark>& marks);
    // Without wrapping: from `from.position` at `from.x` along the line
    // towards `stop`, marking as it goes.
    Reach Walk(Mark from, std::size_t stop, std::vector<Mark>& marks);
    // An edit within one line without wrapping, in time for the edit and a
    // mark step: false, changing nothing, where the whole line must be
    // measured again.
    bool UpdateWithinLine(std::size_t from, std::size_t removed, std::size_t inserted);
    // The last mark at or before `position` in the row starting at `start`,
    // or the row start itself.
    Mark MarkBefore(std::size_t start, std::size_t position) const;
    void FindWidest();

    const std::u16string* text_ = nullptr;
    std::unique_ptr<Advances> advances_; // fills its table as it goes
    double wrapWidth_ = 0;
    std::size_t digitsPerRow_ = 0;
    std::vector<std::size_t> starts_;
    std::vector<double> widths_; // without wrapping only
    std::vector<Mark> marks_;    // without wrapping only, by position
    double widest_ = 0;
};

} // namespace velmora::textview
