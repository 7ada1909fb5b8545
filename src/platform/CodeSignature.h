#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace norvane {

// The cryptography that a code-signature check needs, by each system's own means. What is accepted
// is decided by the caller; these only parse, hash and verify.

enum class DigestAlgorithm { Sha256, Sha384, Sha512 };

// Only digests that still resist collisions: SHA-256, -384 and -512 by their dotted OIDs.
[[nodiscard]] inline std::optional<DigestAlgorithm> StrongDigestAlgorithm(std::string_view oid) {
    if (oid == "2.16.840.1.101.3.4.2.1") {
        return DigestAlgorithm::Sha256;
    }
    if (oid == "2.16.840.1.101.3.4.2.2") {
        return DigestAlgorithm::Sha384;
    }
    if (oid == "2.16.840.1.101.3.4.2.3") {
        return DigestAlgorithm::Sha512;
    }
    return std::nullopt;
}

// The digest of `pieces` one after another; empty when the system cannot compute it.
[[nodiscard]] std::vector<std::uint8_t> DigestOf(DigestAlgorithm algorithm,
                                                 std::span<const std::span<const std::uint8_t>> pieces);

// One attribute of a distinguished name as a person writes it: the type by its short or long name or
// as a dotted OID ("CN", "commonName", "2.5.4.3"), the value in UTF-8.
struct NameAttribute {
    std::string type;
    std::string value;
};

// A PKCS#7 SignedData and the certificates it carries, which are named by their index.
class SignedData {
public:
    virtual ~SignedData() = default;

    // The signed content's type as a dotted OID, and its DER element; both empty when absent.
    [[nodiscard]] virtual std::string ContentType() const = 0;
    [[nodiscard]] virtual std::span<const std::uint8_t> Content() const = 0;
    [[nodiscard]] virtual std::size_t SignerCount() const = 0;
    // Of the first signer: its digest algorithm (dotted OID).
    [[nodiscard]] virtual std::string SignerDigestAlgorithm() const = 0;
    // Whether the first signer's signature, by the certificate it names, covers `signedContent`.
    [[nodiscard]] virtual bool SignatureVerifies(std::span<const std::uint8_t> signedContent) const = 0;
    // The certificate of the first signer.
    [[nodiscard]] virtual std::optional<std::size_t> SignerCertificate() const = 0;

    [[nodiscard]] virtual std::size_t CertificateCount() const = 0;
    // Whether the signature of certificate `subject` verifies by the public key of `issuer` (the
    // same index: by its own key).
    [[nodiscard]] virtual bool IssuedBy(std::size_t subject, std::size_t issuer) const = 0;
    // The system's own verdict on the path from `signer` to `anchor`, where it has a chain verification
    // of its own beside the caller's; nothing when it accepts or has none.
    [[nodiscard]] virtual std::optional<std::string> SystemChainError(std::size_t signer, std::size_t anchor) const = 0;
};

// Why this system cannot check signatures, or nothing when it can.
[[nodiscard]] std::optional<std::string> SignatureCheckUnavailable();

// The SignedData of a DER ContentInfo, or nothing when `der` holds none.
[[nodiscard]] std::unique_ptr<SignedData> DecodeSignedData(std::span<const std::uint8_t> der);

} // namespace norvane
