#pragma once

#include "common/TextRoutines.h"
#include "update/UpdateCatalogue.h"

#include <string>
#include <string_view>

namespace norvane {

// The first line of the update offer; the newest version text is shown as ShownServerText cuts it.
[[nodiscard]] std::string OfferQuestion(std::string_view programName, std::string_view newestVersionText,
                                        std::string_view runningVersionText);

// Two empty lines, the heading, the release date, "-----" and the change notes of one version, as
// much of them as ShownServerText and ShownNotes show.
[[nodiscard]] StringList OfferVersionBlock(const VersionInfo& info);

// Two empty lines and the note that a new updater program is out.
[[nodiscard]] StringList OfferUpdaterBlock();

// Every line followed by CR LF.
[[nodiscard]] std::string JoinCrLf(const StringList& lines);

} // namespace norvane
