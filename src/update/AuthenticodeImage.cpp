/*
 * Finds the one signature in a PE file and returns the offsets that hashing must step around, or a
 * text saying why there is none. The search goes inward from the directory entry to the
 * certificate table, its entry header, the DER data and the padding, and bounds are checked before
 * a later step relies on them. Whether the signature is valid is not decided here. The returned
 * signedData is a view into the caller's bytes, so those must outlive the layout.
 */
#include "update/AuthenticodeImage.h"

#include "platform/ByteReader.h"
#include "platform/PeHeaders.h"

#include <optional>

namespace norvane {
namespace {

constexpr std::uint32_t kWinCertRevision2 = 0x0200;
constexpr std::uint32_t kWinCertTypePkcsSignedData = 0x0002;
constexpr std::uint64_t kWinCertificateHeader = 8;
// Entries are aligned to 8 bytes; anything more after the signature is data nobody signed.
constexpr std::uint64_t kMostPadding = 7;

// Length of the DER SEQUENCE that `data` starts with, its header included; definite lengths only.
std::optional<std::uint64_t> DerSequenceLength(std::span<const std::uint8_t> data) {
    constexpr std::uint8_t kSequence = 0x30;
    if (data.size() < 2 || data[0] != kSequence) {
        return std::nullopt;
    }
    // Short form: the byte is the content length itself, so 30 03 gives 2 + 3 = 5.
    if (data[1] < 0x80) {
        return 2 + std::uint64_t{data[1]};
    }
    // Long form: the low seven bits count the length bytes that follow. Zero would mean an
    // indefinite length; the limit of four keeps the sum well within 64 bits.
    const unsigned lengthBytes = data[1] & 0x7Fu;
    if (lengthBytes == 0 || lengthBytes > 4 || data.size() < 2 + lengthBytes) {
        return std::nullopt;
    }
    std::uint64_t length = 0;
    for (unsigned i = 0; i < lengthBytes; ++i) {
        length = length << 8 | data[2 + i];
    }
    // For 30 82 01 0A the loop gives 0x010A = 266, and the total is 4 + 266 = 270. It may exceed
    // the data, so the caller must compare.
    return 2 + lengthBytes + length;
}

std::string FaultText(PeFault fault) {
    switch (fault) {
    case PeFault::NoMzHeader: return "not a PE file: no MZ header";
    case PeFault::NoPeHeader: return "not a PE file: no PE header";
    case PeFault::UnknownOptionalHeader: break;
    }
    return "not a PE file: unknown optional header";
}

bool AllZero(std::span<const std::uint8_t> data) {
    for (const std::uint8_t byte : data) {
        if (byte != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

std::variant<AuthenticodeLayout, std::string> LocateAuthenticodeSignature(std::span<const std::uint8_t> file) {
    const ByteReader image(file);
    const auto headers = ReadPeHeaders(image);
    if (const auto* fault = std::get_if<PeFault>(&headers)) {
        return FaultText(*fault);
    }
    const PeHeaders& pe = std::get<PeHeaders>(headers);
    const auto certificateEntry = pe.DataDirectoryEntry(PeDirectory::Security);
    // This check on all 8 bytes is what lets the two reads below dereference without a test.
    if (!certificateEntry || !image.Has(*certificateEntry, 8)) {
        return std::string("unsigned: the optional header has no certificate-table entry");
    }
    const std::uint64_t entry = *certificateEntry;
    const std::uint64_t tableOffset = *image.U32(entry);
    const std::uint64_t tableSize = *image.U32(entry + 4);
    if (tableOffset == 0 || tableSize == 0) {
        return std::string("unsigned: the certificate table is empty");
    }
    // The order counts: the offset is known to be within the file before it is subtracted. The
    // first test also keeps the last range of ForEachSignedRange from having a negative length.
    if (tableOffset < entry + 8 || tableOffset > file.size() || tableSize > file.size() - tableOffset) {
        return std::string("the certificate table lies outside the file");
    }
    // Bytes after the table would be covered by no signature.
    if (tableOffset + tableSize != file.size()) {
        return std::string("data follows the certificate table");
    }
    const auto length = image.U32(tableOffset);
    const auto revision = image.U16(tableOffset + 4);
    const auto type = image.U16(tableOffset + 6);
    // A table of fewer than 8 bytes leaves some of these reads empty. Past this test the entry has
    // at least one byte after its header and ends inside the table.
    if (!length || !revision || !type || *length <= kWinCertificateHeader || *length > tableSize) {
        return std::string("malformed certificate table");
    }
    if (*revision != kWinCertRevision2 || *type != kWinCertTypePkcsSignedData) {
        return std::string("the certificate table holds no PKCS#7 signature");
    }
    const auto signature = file.subspan(static_cast<std::size_t>(tableOffset + kWinCertificateHeader),
                                        static_cast<std::size_t>(*length - kWinCertificateHeader));
    const auto signatureLength = DerSequenceLength(signature);
    if (!signatureLength || *signatureLength > signature.size()) {
        return std::string("malformed certificate table");
    }
    // One entry and its padding, the way Windows' strict check wants it: a second entry or bytes
    // after the signature, inside or outside its entry, would ride along unsigned.
    const std::uint64_t signatureEnd = tableOffset + kWinCertificateHeader + *signatureLength;
    // With a 1003-byte signature the used part is 8 + 1003 = 1011 bytes; a table of 1016 leaves 5,
    // which pass if they are all zero.
    const auto rest = file.subspan(static_cast<std::size_t>(signatureEnd),
                                   static_cast<std::size_t>(tableOffset + tableSize - signatureEnd));
    if (rest.size() > kMostPadding || !AllZero(rest)) {
        return std::string("the certificate table holds more than its one signature");
    }
    AuthenticodeLayout layout;
    // CheckSum lies 64 bytes into the optional header in both PE32 and PE32+.
    layout.checksumOffset = static_cast<std::size_t>(pe.optionalHeader + 64);
    layout.certificateEntryOffset = static_cast<std::size_t>(entry);
    layout.certificateTableOffset = static_cast<std::size_t>(tableOffset);
    layout.signedData = signature.first(static_cast<std::size_t>(*signatureLength));
    return layout;
}

} // namespace norvane
