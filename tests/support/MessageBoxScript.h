#pragma once

#include "common/MessageBoxFlags.h"
#include "forms/MessageBoxSeam.h"

#include <deque>
#include <vector>

namespace norvane::test {

// Answers every message box while it lives, with the scripted answers in order and then IDOK for
// OK boxes and IDNO for questions; keeps what each box showed. A strict script fails the test at a
// box with no answer left and at answers left over.
class MessageBoxScript {
public:
    explicit MessageBoxScript(bool strict = false);
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void Answer(int id) { m_answers.push_back(id); }
    [[nodiscard]] const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    bool m_strict;
    std::deque<int> m_answers;
    std::vector<MessageBoxRequest> m_shown;
};

} // namespace norvane::test
