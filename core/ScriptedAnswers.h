// Answers set in advance for the dialogs that a test drives: each dialog
// takes the next one in turn. A dialog that finds none is cancelled and
// counted, so that a test sees a dialog it did not expect.
#pragma once

#include <deque>
#include <optional>

namespace velmora::core {

template <class T>
std::optional<T> TakeAnswer(std::deque<std::optional<T>>& answers, int& unanswered) {
    if (answers.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    std::optional<T> answer;
    answer.swap(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace velmora::core
