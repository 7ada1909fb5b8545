/*
 * Runs CompletePendingUpdate on a temporary program folder and checks what it tells the user and
 * what it leaves on disk. A test copies a PE fixture in as the running executable, puts
 * updating.temp or TempUpd beside it and calls Complete. The scripted UI records the messages, and
 * a callback samples the global UpdateBusy flag during each one.
 */
#include "update/CompletePendingUpdate.h"

#include "common/Cp1250Literal.h"
#include "support/ScriptedUpdateUi.h"
#include "support/TempDir.h"
#include "update/UpdateBusy.h"
#include "update/UpdateServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace norvane::test {
namespace {

class CompletePendingUpdateTest : public testing::Test {
protected:
    CompletePendingUpdateTest() {
        m_services.maker.supportEmail = "podpora@test.example";
        // The flag is down again once the call returns, so its value during a message has to be
        // captured from inside the UI callback.
        m_ui.OnShow([this](const ShownMessage&) { m_busyWhileShown.push_back(UpdateBusy); });
    }

    // The running executable: a PE fixture copied into the program folder.
    std::filesystem::path RunningExe(std::string_view fixture) {
        const auto exe = m_folder / "Norvane.exe";
        // The table test copies several fixtures to this same name in one folder, so an existing
        // copy must be replaced.
        std::filesystem::copy_file(Fixture(fixture), exe, std::filesystem::copy_options::overwrite_existing);
        return exe;
    }

    void Complete(const std::filesystem::path& exe) { CompletePendingUpdate(exe, "Norvane", m_services, m_ui); }

    TempDir m_folder;
    UpdateServices m_services;
    ScriptedUpdateUi m_ui;
    std::vector<bool> m_busyWhileShown;
};

const std::string kSuccessText("Aktualizácia prebehla úspešne."_cp);
// The address must equal the supportEmail set in the fixture's constructor, because the message is
// compared as a whole.
const std::string
    kFailureText(std::string("Aktualizácia bola neúspešná!\rV prípade problémov nás prosím kontaktujte cez "
                             "e-mail (\""_cp) +
                 "podpora@test.example\").");

TEST_F(CompletePendingUpdateTest, ReportsTheOutcomeOnceAndDeletesTheFile) {
    enum Report { Success, Failure, ReadError };
    const struct {
        const char* exe;
        std::optional<std::string> content; // nullopt: a file that cannot be read
        Report report;
    } cases[] = {
        {"pe/version-1.0.0.31.exe", "1.00 (build 31)\r\n", Success},
        {"pe/version-1.0.0.31.exe", "1.0031\r\n", Success},
        {"pe/version-1.0.0.3.exe", "1.00 (build 31)\r\n", Failure},
        {"pe/version-1.0.0.31.exe", "1.00 (build 31)\n1.0.0 rubbish\n", Success},
        {"pe/version-1.0.0.31.exe", "1.00 (build 3)\r1.00 (build 31)\r", Failure},
        {"pe/no-version.exe", "", Success},
        {"pe/version-1.0.0.31.exe", "", Failure},
        {"pe/version-1.0.0.31.exe", "1.0.0.31\r\n", Failure},
        {"pe/version-1.0.0.31.exe", "1-0031\r\n", Failure},
#if !defined(_WIN32)
        {"pe/no-version.exe", std::nullopt, ReadError}, // a file that cannot be read
#endif
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.exe) + " / " + c.content.value_or("<unreadable>");
        const auto exe = RunningExe(c.exe);
        const auto pending = m_folder / "updating.temp";
        if (c.content) {
            WriteFileBytes(pending, *c.content);
        } else {
            // Reading this file fails with EIO even for root.
            std::filesystem::create_symlink("/proc/self/mem", pending);
        }
        // The UI and the samples outlive a table row, so both are emptied to keep the counts below
        // to a single message.
        m_ui.Clear();
        m_busyWhileShown.clear();

        Complete(exe);

        // This is an ASSERT because the checks below index the first message.
        ASSERT_EQ(m_ui.Shown().size(), 1u) << label;
        if (c.report == ReadError) {
            EXPECT_EQ(m_ui.Shown()[0].kind, MessageKind::Error) << label;
            EXPECT_NE(m_ui.Shown()[0].text.find("updating.temp\" sa nepodarilo prečítať: Input/output error"_cp),
                      std::string::npos)
                << m_ui.Shown()[0].text;
        } else {
            EXPECT_EQ(m_ui.Shown()[0], c.report == Success ? Told(kSuccessText, MessageKind::Information)
                                                           : Told(kFailureText, MessageKind::Warning))
                << label;
        }
        // Exactly one sample, and it is true: the flag was up while the message was shown.
        EXPECT_EQ(m_busyWhileShown, std::vector<bool>{true}) << label;
        EXPECT_FALSE(UpdateBusy) << label;
        // symlink_status looks at the link itself. In the unreadable case updating.temp is a link,
        // and following it would ask about its target instead.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(pending))) << label;

        m_ui.Clear();
        // With updating.temp gone, a second run has nothing to report and must stay silent.
        Complete(exe);
        EXPECT_TRUE(m_ui.Shown().empty()) << label;
    }
}

TEST_F(CompletePendingUpdateTest, RemovesAnEmptyTempUpdAndLeavesAFullOne) {
    const auto exe = RunningExe("pe/version-1.0.0.31.exe");
    const auto updaterFolder = m_folder / "TempUpd";

    std::filesystem::create_directory(updaterFolder);
    Complete(exe);
    EXPECT_FALSE(std::filesystem::exists(updaterFolder));

    std::filesystem::create_directory(updaterFolder);
    // One file inside is enough to keep the folder, and the file must survive as well.
    WriteFileBytes(updaterFolder / "left.dat", "x");
    Complete(exe);
    EXPECT_TRUE(std::filesystem::exists(updaterFolder / "left.dat"));

    // Neither call had an updating.temp, so tidying the folder alone shows no message.
    EXPECT_TRUE(m_ui.Shown().empty());
    EXPECT_FALSE(UpdateBusy);
}

} // namespace
} // namespace norvane::test
