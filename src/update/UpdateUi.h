#pragma once

#include "update/UpdaterDownload.h"

#include <filesystem>
#include <string_view>

namespace norvane {

// The icon of a message of the update service.
enum class MessageKind { Information, Question, Warning, Error };

// What the update service needs of the user and the desktop. It tells, asks and reports through
// this; through this it also runs the updater download with its panel, starts the updater and ends
// the program. The program's is the GUI presenter; tests script one. Texts are Windows-1250.
class UpdateUi {
public:
    virtual ~UpdateUi() = default;

    // A message with an OK button.
    virtual void Tell(std::string_view message, std::string_view caption, MessageKind kind) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Ask(std::string_view question, std::string_view caption, MessageKind kind) = 0;
    // The program's standard error report of `code` ("#00001") with `detail`.
    virtual void Report(std::string_view code, std::string_view detail, std::string_view caption) = 0;

    // Runs the download while its progress shows; returns when the transfer has ended, reporting
    // nothing but how it ended.
    virtual DownloadEnd Download(const DownloadRequest& request) = 0;
    // Opens a web address with the system's default handler.
    virtual void OpenAddress(std::string_view address) = 0;
    // Hands the updater to the system's default handler, the path exactly as it is on disk.
    virtual void StartUpdater(const std::filesystem::path& updater) = 0;
    // Asks the program to end once control is back in its event loop.
    virtual void EndProgram() = 0;

protected:
    UpdateUi() = default;
    UpdateUi(const UpdateUi&) = default;
    UpdateUi& operator=(const UpdateUi&) = default;
};

} // namespace norvane
