/*
 * Feeds one input to the code that reads the update server's files: as a version catalogue, as the
 * description of one version and as the updater's catalogue. Blank lines are dropped for the two
 * catalogues, while the version file keeps them because its line count matters. The checks hold
 * bounds that must stand whatever bytes a server sends; calls whose result is discarded have only
 * to return.
 */
#include "common/TextRoutines.h"
#include "update/ShownServerText.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateCatalogue.h"
#include "update/UpdateOffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A key that passes becomes a file name in the program folder: it must not name any other place.
void CheckFileKey(std::string_view line) {
    const std::string key = norvane::CatalogueFileKey(line);
    Require(key.size() <= 5);
    if (norvane::IsSafeFileKey(key)) {
        // A key of ".." would name the parent folder, and a slash, backslash or colon could lead
        // to another folder or drive.
        Require(!key.empty() && key != "..");
        Require(key.find_first_of("/\\:") == std::string::npos);
        Require(key.find('\0') == std::string::npos);
        // A path equal to its own filename() has no folder part, so it stays in the folder it is
        // joined to.
        Require(norvane::VersionFileName(key).filename() == norvane::VersionFileName(key));
    }
}

void CheckCatalogue(const norvane::StringList& catalogue) {
    for (const std::string& line : catalogue) {
        Require(!line.empty());
        CheckFileKey(line);
        (void)norvane::VersionNumber(norvane::CatalogueVersionText(line));
    }
    if (catalogue.empty()) {
        return;
    }
    const std::string newest = norvane::CatalogueVersionText(catalogue.back());
    const int running = norvane::LocateRunningVersion(catalogue, newest);
    // -1 means that the running version was not found in the catalogue; the steps below need a
    // real index.
    Require(running >= -1 && running < static_cast<int>(catalogue.size()));
    if (running < 0) {
        return;
    }
    const auto between = norvane::VersionsInBetween(catalogue, static_cast<std::size_t>(running));
    Require(between.size() <= 4);
    for (std::size_t i = 0; i < between.size(); ++i) {
        // The indices fall from newer to older and leave the running version out: with 8 lines and
        // running at 3, they can be 7, 6, 5 and 4.
        Require(between[i] > static_cast<std::size_t>(running) && between[i] < catalogue.size());
        Require(i == 0 || between[i] < between[i - 1]);
    }
}

void CheckVersionFile(const norvane::StringList& lines) {
    const auto info = norvane::ParseVersionInfo(lines);
    Require(info.has_value() == (lines.size() >= 5));
    if (!info) {
        return;
    }
    Require(std::none_of(info->notes.begin(), info->notes.end(), [](const std::string& n) { return n.empty(); }));
    // What the offer shows of the file is bounded, however long its lines and many its notes.
    const norvane::StringList block = norvane::OfferVersionBlock(*info);
    const std::size_t notes = std::min(info->notes.size(), norvane::kMostShownNotes);
    // Five fixed lines, the notes shown, and one more line when some notes were left out.
    Require(block.size() == 5 + notes + (info->notes.size() > notes ? 1 : 0));
    Require(std::all_of(block.begin(), block.end(), [](const std::string& line) {
        return line.size() <= norvane::kLongestShownServerText + std::string_view("(dátum vydania: )").size();
    }));
    (void)norvane::JoinCrLf(block);
    // Only web addresses reach the shell or the transfer.
    for (const std::string& address : {norvane::NotificationAddress(info->notificationLine), info->installerAddress}) {
        if (norvane::IsWebAddress(address)) {
            // With no "://" in the address, npos + 3 wraps round to 2, and the two characters left
            // fail the check below.
            std::string scheme = address.substr(0, address.find("://") + 3);
            std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                           [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
            Require(scheme == "http://" || scheme == "https://");
        }
    }
}

void CheckUpdaterCatalogue(const norvane::StringList& lines) {
    if (lines.empty()) {
        return;
    }
    (void)norvane::VersionNumber(lines[0]);
    if (lines.size() >= 2) {
        const std::string base = "http://127.0.0.1/";
        const std::string address = norvane::UpdaterAddress(base, lines[1]);
        // The server's line may change only what stands between this fixed start and the ending.
        Require(address.starts_with(base + "download/velnorupd/VelnorUPD"));
        Require(address.ends_with(".exe"));
    }
}

} // namespace

// One input read as each of the three server files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const norvane::StringList lines = norvane::SplitLines(input);
    const norvane::StringList catalogue = norvane::DropBlankLines(lines);
    CheckCatalogue(catalogue);
    CheckVersionFile(lines);
    CheckUpdaterCatalogue(catalogue);
    return 0;
}
