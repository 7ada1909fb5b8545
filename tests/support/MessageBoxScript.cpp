#include "support/MessageBoxScript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace norvane {

bool operator==(const MessageBoxRequest& left, const MessageBoxRequest& right) {
    return left.message == right.message && left.caption == right.caption && left.flags == right.flags;
}

void PrintTo(const MessageBoxRequest& box, std::ostream* out) {
    *out << "box (flags " << box.flags << ", \"" << box.caption << "\"): \"" << box.message << '"';
}

namespace test {

BoxAnswers::~BoxAnswers() {
    if (m_strict) {
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " answers left over";
    }
}

int BoxAnswers::Take(std::string_view message, std::string_view caption, unsigned flags) {
    m_shown.push_back({std::string(message), std::string(caption), flags});
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    if (m_strict) {
        ADD_FAILURE() << "a box nobody answers: " << message;
    }
    return (flags & mb::ButtonsMask) == mb::YesNo ? mb::IdNo : mb::IdOk;
}

MessageBoxScript::MessageBoxScript(bool strict) : BoxAnswers(strict) {
    SetMessageBoxHandler(
        [this](const MessageBoxRequest& request) { return Take(request.message, request.caption, request.flags); });
}

MessageBoxScript::~MessageBoxScript() {
    SetMessageBoxHandler(nullptr);
}

} // namespace test
} // namespace norvane
