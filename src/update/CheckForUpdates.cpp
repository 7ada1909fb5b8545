/*
 * Runs one update check, from reading the program's own version to acting on the user's answer.
 * Run takes the stages in a fixed order: program catalogue, comparison, updater catalogue, version
 * files, offer. Stages pass their results on through members, so they cannot be reordered freely.
 * A stage that returns false has already given its message and removed its files, and Run simply
 * stops. The quiet check takes the same path, but its failures go unmentioned and its fetches
 * share one deadline.
 */
#include "update/CheckForUpdates.h"

#include "common/Cp1250Literal.h"
#include "common/DataFile.h"
#include "common/VersionText.h"
#include "update/HandOverFiles.h"
#include "update/ShownServerText.h"
#include "update/StartVerifiedUpdater.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateBusy.h"
#include "update/UpdateCatalogue.h"
#include "update/UpdateOffer.h"
#include "update/UpdateServices.h"
#include "update/UpdateUi.h"
#include "update/UpdaterNotVerified.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace norvane {
namespace {

namespace fs = std::filesystem;

// The error is dropped because the file is often absent, and because a clean-up must not throw
// over a file that cannot be deleted.
void RemoveFile(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text += part;
    }
    return text;
}

class UpdateCheck final {
public:
    // A user data folder marks an installed copy. m_workFolder is worked out from m_folder and
    // m_installed, so both must stay declared before it.
    UpdateCheck(bool interactive, const RunningProgram& program, const UpdateServices& services, UpdateUi& ui)
        : m_interactive(interactive), m_program(program), m_services(services), m_ui(ui),
          m_folder(program.exePath.parent_path()), m_installed(!program.userDataFolder.empty()),
          m_workFolder(m_installed ? program.userDataFolder : m_folder) {}

    void Run();
    void Abort(const char* what) noexcept;

private:
    bool RequireInternetConnection();
    void CleanUp();
    void Finish();
    void Loud(std::string_view message, MessageKind kind);
    void EndMalformed(std::string_view code, std::string_view fileName);
    bool Fetch(std::string_view address, const fs::path& target);
    [[nodiscard]] const std::string& Caption() const { return m_program.name; }
    [[nodiscard]] const std::string& BaseAddress() const { return m_services.maker.updateBaseUrl; }
    [[nodiscard]] fs::path Local(const fs::path& name) const { return m_workFolder / name; }
    [[nodiscard]] fs::path UpdaterPath() const { return norvane::UpdaterPath(m_folder); }

    bool ReadProgramCatalogue();
    bool IsNewerPublished();
    bool ReadUpdaterCatalogue();
    bool CollectVersions();
    void Offer();
    void LeaveToPackageManager();
    void HandOverUpdate();
    void RequestNotification();

    const bool m_interactive;
    // Copies: the caller's may go while a download lets other events run.
    const RunningProgram m_program;
    const UpdateServices m_services;
    UpdateUi& m_ui;
    const fs::path m_folder;
    const bool m_installed;      // the program folder belongs to the system's package manager
    const fs::path m_workFolder; // where the check's own files go
    // The quiet check's fetches end by this time; none: each fetch has its own limits.
    std::optional<std::chrono::steady_clock::time_point> m_quietDeadline;

    std::string m_runningVersionText;
    // Paths that CleanUp deletes; a stage adds each file it is responsible for.
    std::vector<fs::path> m_record;
    // Without blank lines; the last line is taken as the newest version.
    StringList m_catalogue;
    StringList m_updaterCatalogue;
    std::string m_newestVersionText;
    std::string m_newestFileKey;
    // Set when the updater is missing or its version differs from the published one; it decides
    // whether HandOverUpdate downloads it.
    bool m_refreshUpdater = false;
    StringList m_offer;
    // From the first version file read. CollectVersions sets it before it can succeed, so Offer
    // and RequestNotification use it untested.
    std::optional<VersionInfo> m_newest;
};

void UpdateCheck::Run() {
    if (!m_interactive) {
        // Set once, before any fetch, so that the limit covers the fetches up to the offer
        // together and not each one.
        m_quietDeadline = std::chrono::steady_clock::now() + m_services.quietCheckLimit;
    }
    m_runningVersionText = FileVersionText(m_program.exePath, true);
    // A copy left by an earlier check must not satisfy the existence test in Fetch.
    RemoveFile(Local("index.inst"));
    if (!RequireInternetConnection() || !ReadProgramCatalogue() || !IsNewerPublished()) {
        return;
    }
    // An installed copy starts no updater, so it needs neither the updater nor its catalogue.
    if (!m_installed) {
        std::error_code ignored;
        fs::create_directory(m_folder / "Data", ignored);
        // Has to come after ReadProgramCatalogue, which resets the flag to false.
        m_refreshUpdater = !fs::exists(UpdaterPath());
        if (!RequireInternetConnection() || !ReadUpdaterCatalogue()) {
            return;
        }
    }
    if (!CollectVersions()) {
        return;
    }
    Offer();
    // Also reached after a hand-over, where the files are already gone; deleting them twice does
    // no harm.
    Finish();
}

// Ends a check that threw. Files go first, so they are removed even if showing the message throws
// as well; a quiet check ends without a word.
void UpdateCheck::Abort(const char* what) noexcept {
    try {
        Finish();
        if (m_interactive) {
            m_ui.Tell(what, Caption(), MessageKind::Error);
        }
    } catch (...) {
        // Nothing more can be told; the busy flag goes with the check's scope.
    }
}

// Asked again before later fetches, since the connection can drop during the check. On failure it
// cleans up too, so callers only have to return.
bool UpdateCheck::RequireInternetConnection() {
    if (m_services.isConnected()) {
        return true;
    }
    Loud(Join({"Pre zistenie novej verzie programu \""_cp, Caption(), "\" musíte byť pripojený na internet!"_cp, "\r",
               "Pripojte sa na internet a pokus opakujte."_cp}),
         MessageKind::Warning);
    CleanUp();
    return false;
}

void UpdateCheck::CleanUp() {
    // The record stays: a second clean-up deletes the same paths again.
    for (const fs::path& file : m_record) {
        RemoveFile(file);
    }
}

void UpdateCheck::Finish() {
    CleanUp();
    RemoveFile(Local("index.inst"));
}

void UpdateCheck::Loud(std::string_view message, MessageKind kind) {
    if (m_interactive) {
        m_ui.Tell(message, Caption(), kind);
    }
}

// The code tells which source could not be used: #00001 the program catalogue, #00002 the
// updater's catalogue, #00004 a version file.
void UpdateCheck::EndMalformed(std::string_view code, std::string_view fileName) {
    if (m_interactive) {
        m_ui.Report(code, Join({"Chyba po načítaní súboru \""_cp, fileName, "\". Prosím operáciu opakujte."_cp}),
                    Caption());
    }
    CleanUp();
}

bool UpdateCheck::Fetch(std::string_view address, const fs::path& target) {
    TransferOptions options;
    options.connectTimeout = m_services.timeouts.connect;
    options.stallTimeout = m_services.timeouts.stall;
    // Catalogues and version files are a few lines; anything larger is not one of them.
    options.maxBodyBytes = kLargestServerFileBytes;
    // These fetches block the window: a server that trickles a byte now and then must not hold it
    // longer than a silent one would.
    options.totalTimeout = options.stallTimeout;
    if (m_quietDeadline) {
        // Rounded up, so a remainder of 0.4 ms still counts as 1 ms and only a deadline that has
        // passed gives up here.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*m_quietDeadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) {
            return false;
        }
        // With 3 s left and a connect timeout of 10 s, both the connect and the total limit come
        // down to 3 s. Limits that are already shorter stay.
        options.connectTimeout = std::min(options.connectTimeout, left);
        options.totalTimeout = std::min(*options.totalTimeout, left);
        options.leaveLookupBehind = true;
    }
    // A transfer that reports success but leaves no file counts as failed, so callers can read the
    // target at once.
    return m_services.fetch(address, target, options) && fs::exists(target);
}

bool UpdateCheck::ReadProgramCatalogue() {
    const fs::path file = Local("index.inst");
    if (!Fetch(ProgramCatalogueAddress(BaseAddress(), m_program.updateKey), file)) {
        Loud("Nepodarilo sa stiahnuť informácie z internetu (\"index.inst\"). Operáciu prosím opakujte neskôr."_cp,
             MessageKind::Information);
        CleanUp();
        return false;
    }
    m_record.push_back(file);
    m_catalogue = DropBlankLines(ReadTextLines(file));
    if (m_catalogue.empty()) {
        EndMalformed("#00001", "index.inst");
        return false;
    }
    // The last line is the newest version, which is why blank lines had to go first: a trailing
    // one would be taken for it.
    m_newestVersionText = CatalogueVersionText(m_catalogue.back());
    m_newestFileKey = CatalogueFileKey(m_catalogue.back());
    m_refreshUpdater = false;
    return true;
}

bool UpdateCheck::IsNewerPublished() {
    const auto newest = VersionNumber(m_newestVersionText);
    const auto running = VersionNumber(m_runningVersionText);
    // Either text may fail to parse, and without both numbers there is nothing to compare.
    if (!newest || !running) {
        EndMalformed("#00001", "index.inst");
        return false;
    }
    if (*newest > *running) {
        return true;
    }
    if (*newest == *running) {
        Loud(Join({"Žiadne nové verzie programu \""_cp, Caption(),
                   "\" nie su k dispozícii. Vaša verzia je aktuálna."_cp}),
             MessageKind::Information);
    } else {
        const MakerSettings& maker = m_services.maker;
        Loud(Join({"Máte novšiu verziu programu \""_cp, Caption(), "\" ako je oficiálne uvedené na stránke."_cp, "\r",
                   "Aktuálna verzia uvedená na stránke je \"[v "_cp, ShownServerText(m_newestVersionText),
                   "]\" a vaša verzia je \"[v "_cp, m_runningVersionText,
                   "]\" . Prosím informujte sa u nás cez e-mail (\""_cp, maker.supportEmail,
                   "\"), či nebola novšia verzia kôli chybám dočasne stiahnutá z ponuky."_cp, "\r",
                   "Odporúča sa stiahnuť verziu uvedenú na stránke ( "_cp, maker.webSite, " )."}),
             MessageKind::Information);
    }
    // Being up to date or ahead also ends the check, so the catalogue goes here; it is the only
    // file fetched so far.
    RemoveFile(Local("index.inst"));
    return false;
}

bool UpdateCheck::ReadUpdaterCatalogue() {
    const fs::path file = Local("vnindex.inst");
    // Recorded before the fetch, so that no earlier copy can pass for this one or outlive the check.
    m_record.push_back(file);
    RemoveFile(file);
    if (!Fetch(UpdaterCatalogueAddress(BaseAddress()), file)) {
        Loud("Nepodarilo sa stiahnuť informácie z internetu (\"vnindex.inst\"). Operáciu prosím opakujte neskôr."_cp,
             MessageKind::Information);
        CleanUp();
        return false;
    }
    m_updaterCatalogue = DropBlankLines(ReadTextLines(file));
    if (m_updaterCatalogue.empty()) {
        EndMalformed("#00002", "vnindex.inst");
        return false;
    }
    // A missing updater needs no comparison, as Run has already set m_refreshUpdater for it.
    if (fs::exists(UpdaterPath())) {
        const auto published = VersionNumber(m_updaterCatalogue[0]);
        if (!published) {
            EndMalformed("#00002", "vnindex.inst");
            return false;
        }
        const auto own = VersionNumber(FileVersionText(UpdaterPath(), true));
        // Any difference counts, so an updater newer than the published one is replaced too. One
        // whose version cannot be read is also replaced.
        m_refreshUpdater = m_refreshUpdater || !own || *own != *published;
    }
    // The second line names the updater to download, so it is required only when a download is
    // due.
    if (m_refreshUpdater && m_updaterCatalogue.size() < 2) {
        EndMalformed("#00002", "vnindex.inst");
        return false;
    }
    return true;
}

bool UpdateCheck::CollectVersions() {
    const int running = LocateRunningVersion(m_catalogue, m_runningVersionText);
    // A negative index means the catalogue does not list the running version, so the versions in
    // between cannot be told.
    if (running < 0) {
        if (m_interactive) {
            m_ui.Report(
                "#00003",
                Join({"Nepodarilo sa vyhľadať informácie o vašej verzii programu. Update nemôže pokračovať. "
                      "Vašu verziu nám oznámte cez e-mail (\""_cp,
                      m_services.maker.supportEmail, "\"). Vaša verzia je \"[v "_cp, m_runningVersionText, "]\"."}),
                Caption());
        }
        CleanUp();
        return false;
    }
    const auto versions = VersionsInBetween(m_catalogue, static_cast<std::size_t>(running));
    if (versions.empty()) {
        // A newer number is published, yet the running version is listed last.
        EndMalformed("#00001", "index.inst");
        return false;
    }
    // The assignment starts the text afresh with the question; the version blocks follow in the
    // order of the indexes.
    m_offer = {OfferQuestion(Caption(), m_newestVersionText, m_runningVersionText)};
    for (const std::size_t index : versions) {
        if (!RequireInternetConnection()) {
            return false;
        }
        const std::string key = CatalogueFileKey(m_catalogue[index]);
        // The key comes from the server and becomes part of a local path and of an address, so it
        // is tested before either is built.
        if (!IsSafeFileKey(key)) {
            EndMalformed("#00001", "index.inst");
            return false;
        }
        const std::string fileName = key + ".inst";
        const fs::path file = Local(VersionFileName(key));
        m_record.push_back(file);
        RemoveFile(file);
        if (!Fetch(VersionFileAddress(BaseAddress(), m_program.updateKey, key), file)) {
            Loud(Join({"Nepodarilo sa stiahnuť súbor s informáciami pre niektorú verziu ("_cp, fileName, ")."}),
                 MessageKind::Error);
            CleanUp();
            return false;
        }
        const auto info = ParseVersionInfo(ReadTextLines(file));
        if (!info) {
            EndMalformed("#00004", fileName);
            return false;
        }
        const StringList block = OfferVersionBlock(*info);
        m_offer.insert(m_offer.end(), block.begin(), block.end());
        // Only the first version's details are kept, for the installer address and the
        // notification; later ones add just their text to the offer.
        if (!m_newest) {
            m_newest = info;
        }
    }
    if (m_refreshUpdater) {
        const StringList block = OfferUpdaterBlock();
        m_offer.insert(m_offer.end(), block.begin(), block.end());
    }
    return true;
}

void UpdateCheck::Offer() {
    const bool accepted = m_ui.Ask(JoinCrLf(m_offer), Caption(), MessageKind::Information);
    // At start-up nothing is on screen after the answer until the download's window: a fetch then
    // gets the quiet limit once more; the button's check keeps the usual limits.
    if (m_quietDeadline) {
        m_quietDeadline = std::chrono::steady_clock::now() + m_services.quietCheckLimit;
    }
    if (accepted) {
        // An accepted offer ends here for a copy that updates itself. An installed copy is told
        // about its package manager and then, like a refusal, still gets the question about a
        // manual download.
        if (!m_installed) {
            HandOverUpdate();
            return;
        }
        LeaveToPackageManager();
    }
    const bool manual =
        m_ui.Ask("Prajete si stiahnuť inštalačný súbor, z ktorého program nainštalujete manuálne neskôr?"_cp, Caption(),
                 MessageKind::Question);
    // An installer address that is not a web address is passed over silently, even after a yes.
    if (manual && IsWebAddress(m_newest->installerAddress)) {
        m_ui.OpenAddress(m_newest->installerAddress);
    }
}

void UpdateCheck::LeaveToPackageManager() {
    m_ui.Tell(Join({"Túto inštaláciu programu \""_cp, Caption(), "\" aktualizuje správca balíkov vášho systému."_cp}),
              Caption(), MessageKind::Information);
}

void UpdateCheck::HandOverUpdate() {
    // The updater matches the running program by this name, read as Windows-1250.
    const fs::path exeName = m_program.exePath.filename();
    // Settled before the notification and the download, so a name that cannot be handed over costs
    // neither.
    const std::optional<std::string> exeFileName = HandOverExeFileName(exeName);
    if (!exeFileName) {
        m_ui.Tell(ExeNameNotWritableText(exeName), Caption(), MessageKind::Warning);
        return;
    }
    RequestNotification();
    if (m_refreshUpdater) {
        // Index 1 exists: ReadUpdaterCatalogue refuses a shorter catalogue whenever
        // m_refreshUpdater is set. The empty last part gives the folder path a trailing separator.
        const DownloadEnd end =
            m_ui.Download({UpdaterAddress(BaseAddress(), m_updaterCatalogue[1]), m_folder / "Data" / "",
                           "VelnorUPD.exe", DownloadOptions(m_services.timeouts), m_services.clock});
        if (end == DownloadEnd::OwnerClosed) {
            // The user closed the window during the download: nothing more to show, only to end.
            m_ui.EndProgram();
            return;
        }
        if (end == DownloadEnd::Cancelled) {
            // The user stopped the download itself: no update now, and nothing to tell about it.
            return;
        }
    }
    // The check's files go before the updater starts; what it needs is passed on as texts.
    CleanUp();
    StartVerifiedUpdater(m_folder,
                         {m_program.updateKey, *exeFileName, m_program.exeName, m_newestFileKey, m_newestVersionText},
                         m_services, Caption(), m_ui);
}

// Only the request matters. The result is ignored and the reply deleted unread, so a failure here
// does not hold up the update.
void UpdateCheck::RequestNotification() {
    const std::string address = NotificationAddress(m_newest->notificationLine);
    const fs::path file = Local("err.err");
    if (IsWebAddress(address)) {
        (void)Fetch(address, file);
    }
    RemoveFile(file);
}

} // namespace

void CheckForUpdates(bool interactive, const RunningProgram& program, const UpdateServices& services, UpdateUi& ui) {
    // The check lets events run while it waits, so a second one could be started from within it;
    // that one returns at once without a message.
    if (UpdateBusy) {
        return;
    }
    // Declared before the check and outside the try, so the flag stays set until Abort has
    // finished too.
    const UpdateBusyScope busy;
    UpdateCheck check(interactive, program, services, ui);
    try {
        check.Run();
    } catch (const std::exception& error) {
        check.Abort(error.what());
    } catch (...) {
        check.Abort("Unknown error");
    }
}

} // namespace norvane
