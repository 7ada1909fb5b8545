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

// What a certificate's extensions allow it.
struct CertificateUsage {
    bool hasExtendedUsage = false; // an extended key usage extension is present
    bool codeSigning = false;      // and names code signing
    bool anyExtendedUsage = false; // or any purpose
    bool hasKeyUsage = false;
    bool digitalSignature = false;
};

// One attribute of a distinguished name as a person writes it: the type by its short or long name or
// as a dotted OID ("CN", "commonName", "2.5.4.3"), the value in UTF-8.
struct NameAttribute {
    std::string type;
    std::string value;
};

enum class NameComparison { Same, Different, Unreadable };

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
    // Whether the certificate's signature verifies by its own public key.
    [[nodiscard]] virtual bool SelfSigned(std::size_t certificate) const = 0;
    [[nodiscard]] virtual CertificateUsage Usage(std::size_t certificate) const = 0;
    // The certificate's subject against `name`, compared as X.509 names are: by type, without regard
    // to case or runs of spaces. Unreadable when `name` names an unknown type or holds a value its
    // type cannot take.
    [[nodiscard]] virtual NameComparison CompareSubject(std::size_t certificate,
                                                        const std::vector<NameAttribute>& name) const = 0;
    // The path from `signer` up to one of `anchors` through the other certificates, each issued and
    // signed by the next, every one of them valid now and fit for its place: the indices, signer
    // first; or why there is none.
    [[nodiscard]] virtual std::variant<std::vector<std::size_t>, std::string>
    Chain(std::size_t signer, const std::vector<std::size_t>& anchors) const = 0;
};

// Why this system cannot check signatures, or nothing when it can.
[[nodiscard]] std::optional<std::string> SignatureCheckUnavailable();

// The SignedData of a DER ContentInfo, or nothing when `der` holds none.
[[nodiscard]] std::unique_ptr<SignedData> DecodeSignedData(std::span<const std::uint8_t> der);

} // namespace norvane
