/*
 * Opens the main window with the start-up update check on while no name can be resolved, and
 * checks that nothing of the failure shows. The window appears, no message box is recorded,
 * UpdateBusy is clear and the program folder gains no file. The time taken is printed as a figure
 * and not judged.
 */
#include "support/MessageBoxScript.h"
#include "support/ProgramFolder.h"
#include "support/TestNamespace.h"
#include "support/qt/MainWindow.h"
#include "update/UpdateBusy.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    // Subfolders are walked too, so a file left inside "Data" would show up as a name of its own.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(fs::relative(entry.path(), folder).generic_string());
    }
    return names;
}

// Run by tests/harness/silent-resolver-run.sh: the name server of the test network never answers.
class QuietCheckTest : public InSilentResolverNamespace {
protected:
    // The window is gone by now, as the test's inner block ends first; a widget still here would
    // have been left behind.
    void TearDown() override { EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()); }
};

TEST_F(QuietCheckTest, ANameServerThatNeverAnswersEndsTheStartUpCheckSilentlyAndTheWindowShows) {
    const ProgramFolder folder; // no settings file: the check runs at start
    MessageBoxScript boxes;
    UpdateServices services = SystemUpdateServices();
    // The address holds a host name, so the check cannot get past the resolver.
    services.maker.updateBaseUrl = "http://updates.norvane.test/";
    const auto started = std::chrono::steady_clock::now();
    {
        MainWindow window(folder.Exe(), services);
        window.form.show();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
        std::printf("[ figure ] window shown after %.0f ms with the start-up check on and no name server\n",
                    took.count());
        EXPECT_TRUE(window.form.isVisible());
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_FALSE(UpdateBusy);
        EXPECT_EQ(Names(folder.Folder()), (std::set<std::string>{"Norvane", "Data"}));
    }
}

} // namespace
} // namespace norvane::test
