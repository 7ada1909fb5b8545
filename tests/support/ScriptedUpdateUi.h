#pragma once

#include "update/UpdateUi.h"

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace norvane::test {

// One message of the update service as the user would have seen it.
struct ShownMessage {
    std::string text; // a report's detail
    std::string caption;
    MessageKind kind = MessageKind::Information;
    bool question = false; // Yes and No
    std::string code;      // a report's code; empty for the others

    bool operator==(const ShownMessage&) const = default;
};
void PrintTo(const ShownMessage& shown, std::ostream* out);

// Expected messages, under the caption "Norvane".
[[nodiscard]] ShownMessage Told(std::string text, MessageKind kind);
[[nodiscard]] ShownMessage Asked(std::string text, MessageKind kind);
[[nodiscard]] ShownMessage Reported(std::string code, std::string detail);

// The user and the desktop in a test of the update service: keeps every message, answers the
// questions with the scripted answers in order and then No, keeps what was opened or started, and
// runs the updater download for real (without a panel) into its folder.
class ScriptedUpdateUi final : public UpdateUi {
public:
    void Answer(bool yes) { m_answers.push_back(yes); }
    void Answers(std::deque<bool> answers) { m_answers = std::move(answers); }
    // Runs after each message has been kept.
    void OnShow(std::function<void(const ShownMessage&)> action) { m_onShow = std::move(action); }
    // Runs at every progress report of a download, where the program lets other events run.
    void DuringDownload(std::function<void()> action) { m_duringDownload = std::move(action); }

    [[nodiscard]] const std::vector<ShownMessage>& Shown() const { return m_shown; }
    [[nodiscard]] std::string LastText() const { return m_shown.empty() ? std::string() : m_shown.back().text; }
    // Addresses opened and updaters started, in order.
    [[nodiscard]] const std::vector<std::string>& Opened() const { return m_opened; }
    [[nodiscard]] int EndRequests() const { return m_endRequests; }
    [[nodiscard]] int ProgressReports() const { return m_progressReports; }
    // Forgets what was shown, opened and requested.
    void Clear();

    void Tell(std::string_view message, std::string_view caption, MessageKind kind) override;
    bool Ask(std::string_view question, std::string_view caption, MessageKind kind) override;
    void Report(std::string_view code, std::string_view detail, std::string_view caption) override;
    DownloadEnd Download(const DownloadRequest& request) override;
    void OpenAddress(std::string_view address) override;
    void StartUpdater(const std::filesystem::path& updater) override;
    void EndProgram() override;

private:
    void Keep(ShownMessage shown);

    std::deque<bool> m_answers;
    std::function<void(const ShownMessage&)> m_onShow;
    std::function<void()> m_duringDownload;
    std::vector<ShownMessage> m_shown;
    std::vector<std::string> m_opened;
    int m_endRequests = 0;
    int m_progressReports = 0;
};

} // namespace norvane::test
