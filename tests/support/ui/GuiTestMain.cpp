#include "app/Application.h"
#include "common/MakerSettings.h"
#include "platform/Connectivity.h"

#include <gtest/gtest.h>

#include <cstdlib>

// main() of every GUI test: a real application object on the offscreen platform.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    norvane::Application app(argc, argv);
    // A main window runs the start-up update check; no test may reach the real update server.
    norvane::MakerSettings maker = norvane::BuiltInMakerSettings();
    maker.updateBaseUrl = "http://127.0.0.1:9/";
    norvane::SetMaker(maker);
    // Offline unless a test says otherwise, so no test reaches the network by accident.
    norvane::SetConnectivityAnswer([] { return false; });
    return RUN_ALL_TESTS();
}
