#pragma once

#include "support/MessageBoxScript.h"
#include "support/ProgramFolder.h"
#include "support/qt/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace norvane::test {

// The windows of one program run from a temporary program folder, its message boxes scripted; no
// window outlives the test.
class MainWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_window.reset();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }

    // The windows as start-up builds them, the main window not yet shown.
    TForm1& Create() {
        m_window = std::make_unique<MainWindow>(m_folder.Exe());
        return m_window->form;
    }

    // ... and the main window shown, as start-up ends.
    TForm1& Start() {
        TForm1& form = Create();
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return form;
    }

    ProgramFolder m_folder;
    MessageBoxScript m_boxes;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace norvane::test
