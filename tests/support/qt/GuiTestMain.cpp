#include "qt/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

// main() of every GUI test: a real application object on the offscreen platform. A main window
// reaches the update server only through the services its test gives it.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    norvane::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
