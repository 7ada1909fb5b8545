// Renders the main window with a few sample items to a PNG, on whatever platform Qt is given
// (scripts/screenshot.sh runs it offscreen). Usage: norvane-screenshot NORVANE-EXECUTABLE OUT.PNG
#include "qt/Application.h"
#include "qt/CheckListBox.h"
#include "qt/TForm1.h"
#include "store/TargetStore.h"
#include "update/UpdateServices.h"

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <utility>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NORVANE-EXECUTABLE OUT.PNG\n", argv[0]);
        return 2;
    }
    norvane::Application app(argc, argv);
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "screenshot: no temporary folder\n");
        return 1;
    }
    const std::filesystem::path programFolder = folder.path().toStdU16String();
    const std::filesystem::path exe = programFolder / "Norvane";
    std::filesystem::copy_file(argv[1], exe);
    std::filesystem::create_directory(programFolder / "Data");

    const norvane::TargetStore store(norvane::TargetStorePath(programFolder));
    store.AddOrOverwrite("Office PC", "00-1A-2B-3C-4D-5E", "192.168.1.255");
    store.AddOrOverwrite("Media server", "00:1A:2B:3C:4D:6F", "192.168.1.255");
    store.AddOrOverwrite("NAS", "001A2B3C4D7A", "192.168.2.255");
    store.AddOrOverwrite("Workshop", "00-1A-2B-3C-4D-8B", "10.0.0.255");
    store.SetTick("NAS", false);

    // The picture needs no update server: offline, the start-up check ends without a word.
    norvane::UpdateServices updates = norvane::SystemUpdateServices();
    updates.isConnected = [] { return false; };
    norvane::TForm1 form(exe, std::move(updates));
    form.CheckListBox1->setCurrentRow(0);
    form.show();
    QCoreApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
