// What a hostile update server can do to the window at start-up: the offer box stays on the screen
// with its buttons in reach, and an updater download that trickles shows in a window of its own,
// whose close ends it and leaves nothing behind.
#include "qt/MessageBox.h"
#include "qt/TForm1.h"
#include "support/UpdateServerTest.h"
#include "support/qt/ProgramEndRecorder.h"
#include "support/qt/ShellOpenRecorder.h"
#include "update/ShownServerText.h"
#include "update/UpdateBusy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

// The box on its screen: the whole frame and every button inside the screen's free area.
void ExpectOnScreen(const QMessageBox& box, const char* when) {
    const QRect available = box.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(box.frameGeometry()))
        << when << ": box " << box.frameGeometry().width() << "x" << box.frameGeometry().height() << " on "
        << available.width() << "x" << available.height();
    for (const QAbstractButton* button : box.buttons()) {
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(available.contains(place)) << when << ": " << button->text().toStdString();
    }
}

class HostileServerWindowTest : public UpdateServerTest {
protected:
    HostileServerWindowTest() {
        // The local server is quick; a busy machine must not turn the offer into a silent end.
        m_services.quietCheckLimit = std::chrono::seconds(60);
    }
    void TearDown() override {
        EXPECT_FALSE(UpdateBusy);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(window->isVisible()) << "left on screen: " << window->objectName().toStdString();
        }
    }

    // The running version and four newer ones, each version file holding `notes` after its five lines.
    void PublishOffer(const std::string& notes) const {
        std::string catalogue = "run01 1.00 (build 31)\r\n";
        for (int i = 1; i <= 4; ++i) {
            const std::string key = "ver0" + std::to_string(i);
            catalogue += key + " 1.0" + std::to_string(i) + " (build 1)\r\n";
            PublishVersion(key, "x\r\nVersion " + std::to_string(i) +
                                    "\r\n1. 1. 2026\r\nn\r\nhttp://127.0.0.1:1/s.exe\r\n" + notes);
        }
        PublishCatalogue(catalogue);
        PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    }

    ProgramEndRecorder m_end;
    const ShellOpenRecorder m_shell;
};

TEST_F(HostileServerWindowTest, TheStartUpCheckShowsABoundedOfferOnTheScreenAndADownloadThatCanBeStopped) {
    std::string manyNotes;
    for (int i = 0; i < 170'000; ++i) {
        manyNotes += "note\r\n"; // 1.02 MB a file, under the 1 MiB a fetch takes
    }
    const struct {
        const char* name;
        std::string notes;
        bool accept; // Yes to the offer: the updater comes as a trickle, and the test closes its window
    } cases[] = {
        {"four versions of 170,000 notes", manyNotes, false},
        {"a note of a million characters", std::string(1'000'000, 'x') + "\r\n", false},
        {"a trickling updater after Yes", "note\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewServer();
        fs::remove_all(m_root / "site");
        fs::remove_all(Program() / "Data");
        PublishOffer(c.notes);
        // A genuine updater at 1,100 bytes a second: some 7 s, were nobody to stop it.
        Server().ServeBody("/download/velnorupd/VelnorUPD_2_0.exe",
                           {.body = ReadFileBytes(Fixture("authenticode/signed.exe")),
                            .chunkSize = 110,
                            .delay = std::chrono::milliseconds(100)});

        bool offerSeen = false;
        bool downloadWindowSeen = false;
        QString downloadTitle;
        std::chrono::duration<double> toOffer{};
        const auto started = std::chrono::steady_clock::now();
        // The download's window, once it shows: closed as the user closes it.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == QStringLiteral("DownloadWindow") && window->isVisible()) {
                    downloadWindowSeen = true;
                    downloadTitle = window->windowTitle();
                    window->close();
                }
            }
        });
        closer.start(20);
        // The offer, inspected and answered; after a No the manual-install question, answered No.
        int boxes = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            if (++boxes > 1 || std::chrono::steady_clock::now() - started > std::chrono::seconds(60)) {
                box->button(QMessageBox::No) != nullptr ? box->button(QMessageBox::No)->click() : box->reject();
                return;
            }
            toOffer = std::chrono::steady_clock::now() - started;
            offerSeen = true;
            ExpectOnScreen(*box, "as shown");
            // What the box holds of the server's texts stays within the bound.
            EXPECT_LE(box->text().size() + box->detailedText().size(),
                      2 * (4 * (2 + kMostShownNotes + 1) * kLongestShownServerText + 1000));
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::ActionRole) {
                    button->click(); // the details, opened below the text
                    QApplication::processEvents();
                    ExpectOnScreen(*box, "with its details");
                }
            }
            box->button(c.accept ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        user.start(20);
        { const TForm1 form(Exe(), m_services); }
        user.stop();
        closer.stop();
        std::printf("[ figure ] %s: the offer box after %.2f s\n", c.name, toOffer.count());
        EXPECT_TRUE(offerSeen);
        // After No only the manual-install question; after a stopped download nothing at all.
        EXPECT_EQ(boxes, c.accept ? 1 : 2);
        EXPECT_EQ(downloadWindowSeen, c.accept);
        if (c.accept) {
            EXPECT_EQ(downloadTitle, QStringLiteral("Norvane [v 1.00 (build 31)]"));
        }
        EXPECT_EQ(m_end.Requests(), 0);
        EXPECT_TRUE(m_shell.Opened().empty());
        EXPECT_TRUE(FilesLeft().empty());
        if (fs::exists(Program() / "Data")) {
            for (const std::string& name : FolderNames(Program() / "Data")) {
                EXPECT_FALSE(name.starts_with("VelnorUPD")) << name; // neither the updater nor a part of it
            }
        }
    }
}

} // namespace
} // namespace norvane::test
