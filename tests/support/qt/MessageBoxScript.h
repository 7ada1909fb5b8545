#pragma once

#include "qt/MessageBox.h"

#include <deque>
#include <vector>

namespace norvane::test {

// Answers every message box while it lives, with the scripted answers in order and then IDOK for
// OK boxes and IDNO for questions; keeps what each box showed.
class MessageBoxScript final {
public:
    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void Answer(int id) { m_answers.push_back(id); }
    [[nodiscard]] const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    std::deque<int> m_answers;
    std::vector<MessageBoxRequest> m_shown;
};

} // namespace norvane::test
