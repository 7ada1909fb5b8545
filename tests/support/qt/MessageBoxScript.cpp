/*
 * Installs a handler that records each message box and picks its answer, then removes it on
 * destruction.
 */
#include "support/qt/MessageBoxScript.h"

namespace norvane::test {

MessageBoxScript::MessageBoxScript() {
    // The handler captures this, so it must not outlive the object.
    SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        m_shown.push_back(request);
        if (!m_answers.empty()) {
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        return (request.flags & mb::ButtonsMask) == mb::YesNo ? mb::IdNo : mb::IdOk;
    });
}

MessageBoxScript::~MessageBoxScript() {
    SetMessageBoxHandler(nullptr);
}

} // namespace norvane::test
