#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace norvane {

// Where a PE file keeps what its Authenticode signature leaves out of the signed image.
struct AuthenticodeLayout {
    std::size_t checksumOffset = 0;           // the 4-byte CheckSum field of the optional header
    std::size_t certificateEntryOffset = 0;   // the 8-byte certificate-table directory entry
    std::size_t certificateTableOffset = 0;   // the certificate table, which ends the file
    std::span<const std::uint8_t> signedData; // the DER PKCS#7 SignedData of the table's one WIN_CERTIFICATE
};

// The layout, or why the file is no signed PE. Every offset is checked against the data, and the
// certificate table must hold one entry whose DER signature ends it but for up to 7 zero bytes.
[[nodiscard]] std::variant<AuthenticodeLayout, std::string>
LocateAuthenticodeSignature(std::span<const std::uint8_t> file);

// Calls `feed` with the pieces of the signed image in file order: everything but the checksum,
// the certificate-table entry and the certificate table.
template <typename Feed>
void ForEachSignedRange(std::span<const std::uint8_t> file, const AuthenticodeLayout& layout, Feed&& feed) {
    feed(file.subspan(0, layout.checksumOffset));
    feed(file.subspan(layout.checksumOffset + 4, layout.certificateEntryOffset - layout.checksumOffset - 4));
    feed(file.subspan(layout.certificateEntryOffset + 8,
                      layout.certificateTableOffset - layout.certificateEntryOffset - 8));
}

} // namespace norvane
