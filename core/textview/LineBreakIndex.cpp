#include "core/textview/LineBreakIndex.h"

#include <algorithm>

namespace velmora::textview {

namespace {

void AddBreaks(std::vector<std::size_t>& into, std::u16string_view text, std::size_t at) {
    for (std::size_t i = text.find(u'\n'); i != std::u16string_view::npos;
         i = text.find(u'\n', i + 1))
        into.push_back(at + i);
}

} // namespace

void LineBreakIndex::Reset(std::u16string_view text) {
    breaks_.clear();
    AddBreaks(breaks_, text, 0);
}

void LineBreakIndex::Update(std::size_t at, std::u16string_view removed,
                            std::u16string_view inserted) {
    const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), at);
    const auto last = std::lower_bound(first, breaks_.end(), at + removed.size());
    std::vector<std::size_t> added;
    AddBreaks(added, inserted, at);
    // The breaks after the change move by what it added or took away.
    for (auto it = last; it != breaks_.end(); ++it)
        *it = *it - removed.size() + inserted.size();
    const auto place = breaks_.erase(first, last);
    breaks_.insert(place, added.begin(), added.end());
}

std::size_t LineBreakIndex::BreaksBefore(std::size_t position) const {
    return static_cast<std::size_t>(std::lower_bound(breaks_.begin(), breaks_.end(), position) -
                                    breaks_.begin());
}

std::size_t LineBreakIndex::FromCrLf(std::size_t offset) const {
    // The k-th break (from 0) has its CR at breaks_[k] + k in CR LF units,
    // which grows with k: count the breaks whose CR stands before `offset`.
    std::size_t low = 0;
    std::size_t high = breaks_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (breaks_[middle] + middle < offset)
            low = middle + 1;
        else
            high = middle;
    }
    // `low` breaks begin before the offset; if the last of them ends after
    // it, the offset is between its CR and its LF.
    if (low > 0 && breaks_[low - 1] + low - 1 + 1 == offset)
        return breaks_[low - 1];
    return offset - low;
}

} // namespace velmora::textview
