/*
 * Tests how an update is concluded: CompletePendingUpdate compares the version of the running
 * executable with the text in updating.temp, reports success or failure in one message box and
 * removes the file. The fixture copies executables of known versions into a temporary folder and
 * records message boxes through a handler instead of showing them. The maker's settings and the
 * handler are shared by the whole process, so they are set before each test and reset after it.
 */
#include "update/ui/CompletePendingUpdate.h"

#include "common/Cp1250Literal.h"
#include "common/MakerSettings.h"
#include "common/ui/MessageBox.h"
#include "support/TempDir.h"
#include "update/UpdateBusy.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace norvane;
using norvane::test::Fixture;
using norvane::test::TempDir;

namespace {

struct ShownBox {
    MessageBoxRequest request;
    bool busyWhileShown = false;
};

class CompletePendingUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        m_previousMaker = Maker();
        MakerSettings maker = m_previousMaker;
        maker.supportEmail = "podpora@test.example";
        SetMaker(maker);
        SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            // UpdateBusy is read here, inside the call, because it is false again by the time
            // CompletePendingUpdate returns.
            m_shown.push_back({request, UpdateBusy});
            return mb::IdOk;
        });
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        // Without this the test's support address would stay in force for later tests in the
        // process.
        SetMaker(m_previousMaker);
    }

    MakerSettings m_previousMaker;

    // The running executable: a PE fixture copied into the program folder.
    std::filesystem::path RunningExe(std::string_view fixture) {
        const auto exe = m_folder / "Norvane.exe";
        // Overwriting lets one test change the executable from case to case under the same path.
        std::filesystem::copy_file(Fixture(fixture), exe, std::filesystem::copy_options::overwrite_existing);
        return exe;
    }

    TempDir m_folder;
    std::vector<ShownBox> m_shown;
};

const std::string kSuccessText("Aktualizácia prebehla úspešne."_cp);
// The address must be the one SetUp puts into the maker's settings.
const std::string
    kFailureText(std::string("Aktualizácia bola neúspešná!\rV prípade problémov nás prosím kontaktujte cez "
                             "e-mail (\""_cp) +
                 "podpora@test.example\").");

} // namespace

TEST_F(CompletePendingUpdateTest, ReportsTheOutcomeOnceAndDeletesTheFile) {
    const struct {
        const char* exe;
        std::optional<std::string> content; // nullopt: a file that cannot be read
        bool success;
    } cases[] = {
        {"pe/version-1.0.0.31.exe", "1.00 (build 31)\r\n", true},
        {"pe/version-1.0.0.31.exe", "1.0031\r\n", true},
        {"pe/version-1.0.0.3.exe", "1.00 (build 31)\r\n", false},
        {"pe/version-1.0.0.31.exe", "1.00 (build 31)\n1.0.0 rubbish\n", true},
        {"pe/version-1.0.0.31.exe", "1.00 (build 3)\r1.00 (build 31)\r", false},
        {"pe/no-version.exe", "", true},
        {"pe/version-1.0.0.31.exe", "", false},
        {"pe/version-1.0.0.31.exe", "1.0.0.31\r\n", false},
        {"pe/version-1.0.0.31.exe", "1-0031\r\n", false},
        {"pe/no-version.exe", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.exe) + " / " + c.content.value_or("<unreadable>");
        const auto exe = RunningExe(c.exe);
        const auto pending = m_folder / "updating.temp";
        if (c.content) {
            test::WriteFileBytes(pending, *c.content);
        } else {
            // Reading this file fails with EIO even for root.
            std::filesystem::create_symlink("/proc/self/mem", pending);
        }
        m_shown.clear();

        CompletePendingUpdate(exe, "Norvane");

        ASSERT_EQ(m_shown.size(), 1u) << label;
        EXPECT_EQ(m_shown[0].request.caption, "Norvane") << label;
        EXPECT_EQ(m_shown[0].request.message, c.success ? kSuccessText : kFailureText) << label;
        EXPECT_EQ(m_shown[0].request.flags, c.success ? mb::IconInformation : mb::IconWarning) << label;
        EXPECT_TRUE(m_shown[0].busyWhileShown) << label;
        EXPECT_FALSE(UpdateBusy) << label;
        // symlink_status looks at the link itself; exists() on the path would follow it and answer
        // for its target.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(pending))) << label;

        m_shown.clear();
        // The file is gone, so a second start has nothing to report.
        CompletePendingUpdate(exe, "Norvane");
        EXPECT_TRUE(m_shown.empty()) << label;
    }
}

TEST_F(CompletePendingUpdateTest, RemovesAnEmptyTempUpdAndLeavesAFullOne) {
    const auto exe = RunningExe("pe/version-1.0.0.31.exe");
    const auto updaterFolder = m_folder / "TempUpd";

    std::filesystem::create_directory(updaterFolder);
    CompletePendingUpdate(exe, "Norvane");
    EXPECT_FALSE(std::filesystem::exists(updaterFolder));

    std::filesystem::create_directory(updaterFolder);
    test::WriteFileBytes(updaterFolder / "left.dat", "x");
    CompletePendingUpdate(exe, "Norvane");
    EXPECT_TRUE(std::filesystem::exists(updaterFolder / "left.dat"));

    // Without updating.temp no box appears, whether or not the folder could be removed.
    EXPECT_TRUE(m_shown.empty());
    EXPECT_FALSE(UpdateBusy);
}
