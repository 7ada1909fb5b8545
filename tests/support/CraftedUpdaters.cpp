#include "support/CraftedUpdaters.h"

#include "support/SignedImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

// The image with the changed signature, as a server sends it.
std::string Served(const SignedImage& image) {
    const std::vector<std::uint8_t> bytes = image.Image();
    return {bytes.begin(), bytes.end()};
}

} // namespace

void PinTestCa(MakerSettings& maker) {
    maker.updaterCertSha256 = AuthenticodeLine("test-ca.sha256");
    maker.updaterSignerSubject = AuthenticodeLine("test-signer.subject");
}

std::vector<CraftedUpdater> CraftedUpdaters() {
    std::vector<CraftedUpdater> crafted;
    SignedImage emptyDigests("signed.exe");
    emptyDigests.SignedData()[1].items.clear();
    crafted.push_back({"an empty digestAlgorithms SET", Served(emptyDigests)});
    SignedImage extra("tampered.exe");
    extra.Certificates().items.push_back(WithKeyUsage(extra, {0x03, 0x00}));
    crafted.push_back({"an extra certificate with an empty key usage", Served(extra)});

    // The fixtures that the test CA's pin accepts: the maker's signer, renewed, under a code-signing
    // sub-CA, or in a nested signature.
    const std::set<std::string> genuine = {"signed.exe", "renewed.exe", "under-code-signing-ca.exe", "nested.exe"};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Fixture("authenticode"))) {
        if (entry.path().extension() == ".exe" && !genuine.contains(entry.path().filename().string())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        crafted.push_back({file.filename().string(), ReadFileBytes(file)});
    }
    return crafted;
}

} // namespace norvane::test
