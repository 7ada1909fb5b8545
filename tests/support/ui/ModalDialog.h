#pragma once

#include <functional>

class QWidget;

namespace norvane::test {

// Runs `act` on the next modal window once it is open (the test's stand-in for the user); the
// action must close it.
void WhenModalOpens(std::function<void(QWidget*)> act);

} // namespace norvane::test
