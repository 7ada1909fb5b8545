#include "update/UpdaterAuthenticity.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

// A mutated file may verify only if every byte the signed image digest covers is still that of
// the valid seed: the fuzzer is free to change the PE checksum, the certificate-table entry and
// the certificate table, which the digest leaves out, but nothing else. The check parses the
// file on its own, so that a fault in the verifier's ranges or hashing shows as a verified file
// that differs from the seed.
namespace {

using Bytes = std::span<const std::uint8_t>;

// Pinned to the test CA of tests/fixtures/authenticode (which signed.exe chains up to) and its signer.
const norvane::UpdaterTrust kTrust{"BF3A82DC0273788EDD552BB9519C012B7A8FEA39881C859F3B5006BF490D2CE0",
                                   "/O=Norvane Test/CN=Norvane Test Code Signing (TEST ONLY)"};

bool Verifies(Bytes file) {
    return norvane::VerifyUpdaterAuthenticity(file, kTrust).authentic;
}

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "authenticode_fuzz: %s\n", why);
    std::abort();
}

std::optional<std::uint32_t> ReadLe(Bytes file, std::size_t at, std::size_t width) {
    if (at > file.size() || width > file.size() - at) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= std::uint32_t{file[at + i]} << (8 * i);
    }
    return value;
}

// Where the seed keeps the two header fields outside the digest. A file whose covered bytes
// match the seed has the same headers, so the same places hold for it.
struct HeaderFields {
    std::size_t checksum = 0;         // 4 bytes
    std::size_t certificateEntry = 0; // 8 bytes: offset and size of the certificate table
};

HeaderFields FindHeaderFields(Bytes seed) {
    const auto peOffset = ReadLe(seed, 0x3C, 4);
    const auto magic = peOffset ? ReadLe(seed, *peOffset + 24, 2) : std::nullopt;
    if (!magic || (*magic != 0x10B && *magic != 0x20B)) {
        Fail("the seed is no PE32 or PE32+ file");
    }
    const std::size_t optional = *peOffset + 24;
    return {optional + 64, optional + (*magic == 0x10B ? 96 : 112) + 4 * 8};
}

// The bytes the digest covers, in file order: all but the checksum, the certificate-table entry
// and the certificate table the entry names; nothing when that table lies outside the file.
std::optional<std::vector<std::uint8_t>> CoveredBytes(Bytes file, const HeaderFields& fields) {
    const auto tableOffset = ReadLe(file, fields.certificateEntry, 4);
    const auto tableSize = ReadLe(file, fields.certificateEntry + 4, 4);
    if (!tableOffset || !tableSize || *tableOffset > file.size() || *tableSize > file.size() - *tableOffset) {
        return std::nullopt;
    }
    const auto outside = [&](std::size_t at) {
        return (at < fields.checksum || at >= fields.checksum + 4) &&
               (at < fields.certificateEntry || at >= fields.certificateEntry + 8) &&
               (at < *tableOffset || at >= std::size_t{*tableOffset} + *tableSize);
    };
    std::vector<std::uint8_t> covered;
    for (std::size_t at = 0; at < file.size(); ++at) {
        if (outside(at)) {
            covered.push_back(file[at]);
        }
    }
    return covered;
}

struct Seed {
    HeaderFields fields;
    std::vector<std::uint8_t> covered;
};

const Seed& ValidSeed() {
    static const Seed seed = [] {
        const auto path = std::filesystem::path(NORVANE_FIXTURES_DIR) / "authenticode" / "signed.exe";
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty()) {
            Fail("cannot read tests/fixtures/authenticode/signed.exe");
        }
        if (!Verifies(bytes)) {
            Fail("the valid seed does not verify: the pin or the fixture has changed");
        }
        Seed result;
        result.fields = FindHeaderFields(bytes);
        auto covered = CoveredBytes(bytes, result.fields);
        if (!covered) {
            Fail("the seed's certificate table lies outside the file");
        }
        result.covered = std::move(*covered);
        return result;
    }();
    return seed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)ValidSeed();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes file(data, size);
    if (!Verifies(file)) {
        return 0;
    }
    const Seed& seed = ValidSeed();
    const auto covered = CoveredBytes(file, seed.fields);
    if (!covered || *covered != seed.covered) {
        Fail("a file verified whose signed bytes differ from the valid seed");
    }
    return 0;
}
