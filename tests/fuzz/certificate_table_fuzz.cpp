#include "update/UpdaterAuthenticity.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

// The input is the signature of a validly signed image: signed.exe's image stays as it is and the
// fuzzer writes only its certificate table's one entry. The image digest then holds, so every
// input reaches the PKCS#7 structure, the certificates and the chain, under each form of the pin.
namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "certificate_table_fuzz: %s\n", why);
    std::abort();
}

std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PutLe32(Bytes& bytes, std::size_t at, std::size_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::string Line(const char* name) {
    std::ifstream in(std::filesystem::path(NORVANE_FIXTURES_DIR) / "authenticode" / name);
    std::string line;
    std::getline(in, line);
    return line;
}

// signed.exe up to its certificate table, and where its directory entry for the table is.
struct Image {
    Bytes head;
    std::size_t entry = 0;
};

const Image& SignedImage() {
    static const Image image = [] {
        std::ifstream in(std::filesystem::path(NORVANE_FIXTURES_DIR) / "authenticode" / "signed.exe", std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() < 0x40 || Le32(bytes, 0x3C) + 0xA0 > bytes.size()) {
            Fail("cannot read tests/fixtures/authenticode/signed.exe");
        }
        Image result;
        result.entry = Le32(bytes, 0x3C) + 24 + 96 + 4 * 8; // a 32-bit PE
        const std::size_t table = Le32(bytes, result.entry);
        if (table > bytes.size()) {
            Fail("signed.exe's certificate table lies outside it");
        }
        result.head.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(table));
        return result;
    }();
    return image;
}

// The maker's CA with the maker subject, by certificate and by key, and the signer by each.
const std::vector<norvane::UpdaterTrust>& Trusts() {
    static const std::vector<norvane::UpdaterTrust> trusts = [] {
        const std::string subject = Line("test-signer.subject");
        return std::vector<norvane::UpdaterTrust>{{Line("test-ca.sha256"), subject},
                                                  {Line("test-ca.spki.sha256"), subject},
                                                  {Line("test-signer.sha256"), ""},
                                                  {Line("test-signer.spki.sha256"), ""}};
    }();
    return trusts;
}

Bytes WithSignature(std::span<const std::uint8_t> signature) {
    const Image& image = SignedImage();
    Bytes file = image.head;
    const std::size_t table = file.size();
    file.resize(table + 8);
    PutLe32(file, table, 8 + signature.size());
    file[table + 5] = 0x02; // revision 2.0
    file[table + 6] = 0x02; // PKCS#7 SignedData
    file.insert(file.end(), signature.begin(), signature.end());
    file.resize(table + (8 + signature.size() + 7) / 8 * 8);
    PutLe32(file, image.entry + 4, file.size() - table);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)SignedImage();
    for (const auto& trust : Trusts()) {
        if (trust.pinSha256Hex.size() != 64) {
            Fail("cannot read the test PKI's pins");
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes file = WithSignature({data, size});
    for (const auto& trust : Trusts()) {
        (void)norvane::VerifyUpdaterAuthenticity(std::span<const std::uint8_t>(file), trust);
    }
    return 0;
}
