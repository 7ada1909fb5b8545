#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace norvane::test {

// Runs `act` on the next modal window once it is open (the test's stand-in for the user); the
// action must close it. Armed while this object lives, so declare it before the click that opens
// the modal. A failure never leaves the test hanging: a modal that the action leaves open (after
// a failed ASSERT in it, say) is closed and fails the test, and so does no modal within `deadline`.
class WhenModalOpens final {
public:
    [[nodiscard]] explicit WhenModalOpens(std::function<void(QWidget*)> act,
                                          std::chrono::milliseconds deadline = std::chrono::seconds(10));
    ~WhenModalOpens();
    WhenModalOpens(const WhenModalOpens&) = delete;
    WhenModalOpens& operator=(const WhenModalOpens&) = delete;

private:
    void Poll();

    std::function<void(QWidget*)> m_act;
    std::chrono::steady_clock::time_point m_deadline;
    std::unique_ptr<QTimer> m_timer;
    bool m_finished = false;
};

} // namespace norvane::test
