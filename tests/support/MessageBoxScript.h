#pragma once

#include "common/MessageBoxFlags.h"
#include "forms/MessageBoxSeam.h"

#include <deque>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace norvane {

// Boxes compare and print by what the user saw.
bool operator==(const MessageBoxRequest& left, const MessageBoxRequest& right);
void PrintTo(const MessageBoxRequest& box, std::ostream* out);

namespace test {

// Answers message boxes with the scripted answers in order and then IDOK for OK boxes and IDNO
// for questions; keeps what each box showed. A strict script fails the test at a box with no
// answer left and at answers left over.
class BoxAnswers {
public:
    explicit BoxAnswers(bool strict = false) : m_strict(strict) {}
    ~BoxAnswers();
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    void Answer(int id) { m_answers.push_back(id); }
    [[nodiscard]] const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }
    // Keeps the box and gives its answer.
    int Take(std::string_view message, std::string_view caption, unsigned flags);

private:
    bool m_strict;
    std::deque<int> m_answers;
    std::vector<MessageBoxRequest> m_shown;
};

// Answers every message box of the program's seam while it lives.
class MessageBoxScript final : public BoxAnswers {
public:
    explicit MessageBoxScript(bool strict = false);
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;
};

} // namespace test
} // namespace norvane
