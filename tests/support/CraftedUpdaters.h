#pragma once

#include "common/MakerSettings.h"

#include <string>
#include <vector>

namespace norvane::test {

// An updater file that the signature check must refuse, by the name a failing row shows.
struct CraftedUpdater {
    std::string name;
    std::string bytes;
};

// Pins the test maker's CA with the maker's subject: the pin form under which every chain rule applies.
void PinTestCa(MakerSettings& maker);

// What a hostile update server may serve as the updater, each refused under PinTestCa:
// first the two files that once crashed a build (an empty digestAlgorithms SET; an extra carried
// certificate whose key usage is an empty BIT STRING, on an altered image so that only its decoding
// stands between it and the refusal), then every signed fixture of authenticode/ that the pin does
// not accept.
[[nodiscard]] std::vector<CraftedUpdater> CraftedUpdaters();

} // namespace norvane::test
