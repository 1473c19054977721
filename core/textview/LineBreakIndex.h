// Where the line breaks of a view's text are, so that a position in the
// view's units (one per line break) and the same place in a CR LF text (two
// per line break, as other programs count) convert into each other by a
// binary search rather than by counting from the text's start. Kept up to
// date through the view's `changed` calls: each costs the breaks after the
// change, as the view's own row index does.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmora::textview {

class LineBreakIndex {
  public:
    // Made afresh for a new text (LF breaks).
    void Reset(std::u16string_view text);
    // After text[at, at + removed.size()) became `inserted`.
    void Update(std::size_t at, std::u16string_view removed, std::u16string_view inserted);

    std::size_t Count() const { return breaks_.size(); }
    // The line breaks before `position`.
    std::size_t BreaksBefore(std::size_t position) const;
    // The view's position as a CR LF offset.
    std::size_t ToCrLf(std::size_t position) const { return position + BreaksBefore(position); }
    // A CR LF offset as the view's position; one between a CR and its LF is
    // the line break's own position.
    std::size_t FromCrLf(std::size_t offset) const;

  private:
    std::vector<std::size_t> breaks_; // positions of the LFs, ascending
};

} // namespace velmora::textview
