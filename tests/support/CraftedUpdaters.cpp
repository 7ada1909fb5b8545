#include "support/CraftedUpdaters.h"

#include "platform/DerReader.h"
#include "support/DerTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <span>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using Der = DerTree;

std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PutLe32(Bytes& bytes, std::size_t at, std::size_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A signed fixture with its one signature taken apart, to be put back changed.
struct SignedImage {
    Bytes file;
    std::size_t entry = 0; // the certificate table's directory entry
    std::size_t table = 0;
    Der info;

    explicit SignedImage(const std::string& fixture) {
        const std::string text = ReadFileBytes(Fixture("authenticode/" + fixture));
        file.assign(text.begin(), text.end());
        const std::size_t header = Le32(file, 0x3C) + 24;
        const bool pe32Plus = file[header] == 0x0B && file[header + 1] == 0x02;
        entry = header + (pe32Plus ? 112 : 96) + 4 * 8;
        table = Le32(file, entry);
        DerReader reader(std::span<const std::uint8_t>(file).subspan(table + 8));
        const auto element = reader.Next();
        EXPECT_TRUE(element.has_value()) << fixture << " should carry a DER signature";
        if (element) {
            info = Der::Of(*element);
        }
    }

    std::vector<Der>& SignedData() { return info.items[1].items[0].items; }
    Der& Certificates() { return SignedData()[3]; }

    // The image with the changed signature as its certificate table's one entry, padded to eight bytes.
    [[nodiscard]] std::string Served() const {
        const Bytes der = info.Encoded();
        Bytes result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(table));
        result.resize(table + 8);
        PutLe32(result, table, 8 + der.size());
        result[table + 5] = 0x02;
        result[table + 6] = 0x02;
        result.insert(result.end(), der.begin(), der.end());
        result.resize(table + (8 + der.size() + 7) / 8 * 8);
        PutLe32(result, entry + 4, result.size() - table);
        return {result.begin(), result.end()};
    }
};

// A copy of a carried certificate that has a key usage, with that extension's value set to `keyUsage`.
Der WithKeyUsage(SignedImage& image, const Bytes& keyUsage) {
    for (Der certificate : image.Certificates().items) {
        auto& tbs = certificate.items[0].items;
        if (tbs.size() < 8) {
            continue;
        }
        for (Der& extension : tbs[7].items[0].items) {
            if (extension.items[0].value == Bytes{0x55, 0x1D, 0x0F}) {
                extension.items.back().value = keyUsage;
                return certificate;
            }
        }
    }
    ADD_FAILURE() << "the fixture should carry a certificate with a key usage";
    return {};
}

// A one-line text file of the fixture folder, without its line end.
std::string Line(const std::string& fixture) {
    std::string text = ReadFileBytes(Fixture("authenticode/" + fixture));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace

void PinTestCa(MakerSettings& maker) {
    maker.updaterCertSha256 = Line("test-ca.sha256");
    maker.updaterSignerSubject = Line("test-signer.subject");
}

std::vector<CraftedUpdater> CraftedUpdaters() {
    std::vector<CraftedUpdater> crafted;
    SignedImage emptyDigests("signed.exe");
    emptyDigests.SignedData()[1].items.clear();
    crafted.push_back({"an empty digestAlgorithms SET", emptyDigests.Served()});
    SignedImage extra("tampered.exe");
    extra.Certificates().items.push_back(WithKeyUsage(extra, {0x03, 0x00}));
    crafted.push_back({"an extra certificate with an empty key usage", extra.Served()});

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
