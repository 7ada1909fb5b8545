#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvane {

// One X.509 certificate as its DER bytes hold it, read with bounded reads only, so that no system
// decoder sees a carried certificate's extensions. Spans point into the bytes given.
struct CertificateFields {
    struct Extension {
        std::string oid; // dotted; empty when malformed
        bool critical = false;
        std::span<const std::uint8_t> value; // the OCTET STRING's contents
    };

    std::span<const std::uint8_t> serial;         // the INTEGER's value
    std::span<const std::uint8_t> innerAlgorithm; // TBSCertificate's signature AlgorithmIdentifier, whole
    std::span<const std::uint8_t> outerAlgorithm; // the certificate's signatureAlgorithm, whole
    std::string signatureAlgorithm;               // the outer one's OID, dotted
    std::span<const std::uint8_t> issuer;         // the Name, whole
    std::span<const std::uint8_t> subject;        // the Name, whole
    std::span<const std::uint8_t> publicKeyInfo;  // SubjectPublicKeyInfo, whole
    std::int64_t notBefore = 0;                   // seconds since 1970 UTC
    std::int64_t notAfter = 0;
    std::vector<Extension> extensions;

    bool duplicateExtension = false;  // two extensions of one OID
    bool unreadableExtension = false; // an extension below that the certificate holds malformed
    bool hasBasicConstraints = false;
    bool ca = false;
    std::optional<std::uint64_t> pathLength;
    bool hasKeyUsage = false;
    std::uint8_t keyUsage = 0; // the first byte of the bits: 0x80 digitalSignature, 0x04 keyCertSign
    bool hasExtendedUsage = false;
    std::vector<std::string> extendedUsage; // dotted OIDs
    std::optional<std::vector<std::uint8_t>> subjectKeyId;
    std::optional<std::vector<std::uint8_t>> authorityKeyId;
    std::optional<std::vector<std::uint8_t>> authoritySerial;
};

inline constexpr std::uint8_t kKeyUsageDigitalSignature = 0x80;
inline constexpr std::uint8_t kKeyUsageKeyCertSign = 0x04;

// The fields of a DER certificate; nothing when its structure is malformed.
[[nodiscard]] std::optional<CertificateFields> ReadCertificateFields(std::span<const std::uint8_t> der);

// The kind and size of a SubjectPublicKeyInfo's key: RSA by its modulus bits, EC by its named curve.
struct PublicKeyKind {
    enum class Type { Unknown, Rsa, Ec } type = Type::Unknown;
    std::size_t rsaBits = 0;
    std::string curve; // dotted OID
};
[[nodiscard]] PublicKeyKind PublicKeyKindOf(std::span<const std::uint8_t> publicKeyInfo);

} // namespace norvane
