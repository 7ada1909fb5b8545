/*
 * Plays the user and the desktop for code that talks to an UpdateUi, recording what it is told
 * instead of showing it. Tell, Ask and Report each build a ShownMessage and hand it to Keep, which
 * stores it and then runs the test's action. Told, Asked and Reported build expected values of the
 * same type, so a test can compare whole messages. Download does a real transfer and reports its
 * progress to the test.
 */
#include "support/ScriptedUpdateUi.h"

#include "platform/HttpTransfer.h"
#include "platform/NativeText.h"
#include "update/DownloadTarget.h"

#include <utility>

namespace norvane::test {
namespace {

const char* KindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return "information";
    case MessageKind::Question: return "question";
    case MessageKind::Warning: return "warning";
    case MessageKind::Error: return "error";
    }
    return "?";
}

} // namespace

void PrintTo(const ShownMessage& shown, std::ostream* out) {
    *out << (shown.question ? "question" : "message") << " (" << KindName(shown.kind) << ", \"" << shown.caption
         << "\")";
    if (!shown.code.empty()) {
        *out << " report " << shown.code;
    }
    *out << ": \"" << shown.text << "\"";
}

ShownMessage Told(std::string text, MessageKind kind) {
    return {std::move(text), "Norvane", kind, false, {}};
}

ShownMessage Asked(std::string text, MessageKind kind) {
    return {std::move(text), "Norvane", kind, true, {}};
}

ShownMessage Reported(std::string code, std::string detail) {
    return {std::move(detail), "Norvane", MessageKind::Error, false, std::move(code)};
}

// The queued answers and both actions stay, so a test can clear the record midway and go on with
// its script.
void ScriptedUpdateUi::Clear() {
    m_shown.clear();
    m_opened.clear();
    m_endRequests = 0;
    m_progressReports = 0;
}

void ScriptedUpdateUi::Keep(ShownMessage shown) {
    m_shown.push_back(std::move(shown));
    // The action gets a reference into m_shown, which holds only until another message or Clear
    // changes the vector.
    if (m_onShow) {
        m_onShow(m_shown.back());
    }
}

void ScriptedUpdateUi::Tell(std::string_view message, std::string_view caption, MessageKind kind) {
    Keep({std::string(message), std::string(caption), kind, false, {}});
}

bool ScriptedUpdateUi::Ask(std::string_view question, std::string_view caption, MessageKind kind) {
    Keep({std::string(question), std::string(caption), kind, true, {}});
    // Keep has already run the action, so an answer queued from there still counts for this
    // question.
    if (m_answers.empty()) {
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

void ScriptedUpdateUi::Report(std::string_view code, std::string_view detail, std::string_view caption) {
    Keep({std::string(detail), std::string(caption), MessageKind::Error, false, std::string(code)});
}

DownloadEnd ScriptedUpdateUi::Download(const DownloadRequest& request) {
    const auto report = [this](std::uint64_t, std::uint64_t, std::string_view) {
        // Counted before the action runs, so the action can use ProgressReports to act at, say,
        // the third report.
        ++m_progressReports;
        if (m_duringDownload) {
            m_duringDownload();
        }
    };
    try {
        (void)DownloadUrlToFile(request.url, DownloadTargetPath(request.url, request.folder, request.fileName), report,
                                request.options);
    } catch (...) {
        // As the program's download: the caller judges it by the file alone.
    }
    return DownloadEnd::Ended;
}

void ScriptedUpdateUi::OpenAddress(std::string_view address) {
    m_opened.emplace_back(address);
}

void ScriptedUpdateUi::StartUpdater(const std::filesystem::path& updater) {
    // Goes into the same list as OpenAddress, which keeps the order between addresses and
    // updaters.
    m_opened.push_back(PathUtf8(updater));
}

void ScriptedUpdateUi::EndProgram() {
    ++m_endRequests;
}

} // namespace norvane::test
