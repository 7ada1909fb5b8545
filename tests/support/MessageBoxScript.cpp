#include "support/MessageBoxScript.h"

#include <gtest/gtest.h>

namespace norvane::test {

MessageBoxScript::MessageBoxScript(bool strict) : m_strict(strict) {
    SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        m_shown.push_back(request);
        if (!m_answers.empty()) {
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        if (m_strict) {
            ADD_FAILURE() << "a box nobody answers: " << request.message;
        }
        return (request.flags & mb::ButtonsMask) == mb::YesNo ? mb::IdNo : mb::IdOk;
    });
}

MessageBoxScript::~MessageBoxScript() {
    SetMessageBoxHandler(nullptr);
    if (m_strict) {
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " answers left over";
    }
}

} // namespace norvane::test
