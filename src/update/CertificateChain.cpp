#include "update/CertificateChain.h"

#include "platform/CodeSignatureCertificate.h"
#include "platform/DerReader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace norvane {
namespace {

constexpr std::size_t kSmallestRsaBits = 2048;

// Certificate signatures by RSA with a digest that still resists collisions.
constexpr std::array<std::string_view, 3> kSignatureAlgorithms = {
    "1.2.840.113549.1.1.11", // sha256WithRSAEncryption
    "1.2.840.113549.1.1.12", // sha384WithRSAEncryption
    "1.2.840.113549.1.1.13", // sha512WithRSAEncryption
};

// Policy processing is not done, so a certificate that makes it a condition cannot be honoured.
constexpr std::array<std::string_view, 4> kPolicyExtensions = {"2.5.29.32", "2.5.29.33", "2.5.29.36", "2.5.29.54"};
constexpr std::string_view kNameConstraints = "2.5.29.30";
// The extensions whose meaning the rules honour, or that bind nothing they decide: any other one
// marked critical refuses its certificate.
constexpr std::array<std::string_view, 12> kHandledExtensions = {
    "2.5.29.14",            // subject key identifier
    "2.5.29.15",            // key usage
    "2.5.29.17",            // subject alternative name
    "2.5.29.19",            // basic constraints
    "2.5.29.31",            // CRL distribution points
    "2.5.29.35",            // authority key identifier
    "2.5.29.37",            // extended key usage
    "2.5.29.32",            // certificate policies (refused when critical, below)
    "2.5.29.33",            // policy mappings (likewise)
    "2.5.29.36",            // policy constraints (likewise)
    "2.5.29.54",            // inhibit any policy (likewise)
    "1.3.6.1.5.5.7.48.1.5", // OCSP no check
};
constexpr std::string_view kProxyCertInfo = "1.3.6.1.5.5.7.1.14";

bool Has(const CertificateFields& fields, std::string_view oid) {
    return std::ranges::any_of(fields.extensions, [&](const auto& extension) { return extension.oid == oid; });
}

// Name ::= SEQUENCE OF RelativeDistinguishedName ::= SET SIZE (1..MAX) OF AttributeTypeAndValue
bool HasEmptyRdn(std::span<const std::uint8_t> name) {
    DerReader whole(name);
    const auto sequence = whole.Next(kDerSequence);
    for (DerReader rdns(sequence ? sequence->value : std::span<const std::uint8_t>()); !rdns.AtEnd();) {
        const auto rdn = rdns.Next(kDerSet);
        if (!rdn || rdn->value.empty()) {
            return true;
        }
    }
    return !sequence;
}

// By its names and, where it names them, its own key identifier and serial number.
bool SelfIssued(const CertificateFields& fields) {
    return std::ranges::equal(fields.subject, fields.issuer) &&
           (!fields.authorityKeyId || !fields.subjectKeyId || fields.authorityKeyId == fields.subjectKeyId) &&
           (!fields.authoritySerial || std::ranges::equal(*fields.authoritySerial, fields.serial));
}

std::optional<std::string> CertificateError(const CertificateFields& fields) {
    if (fields.duplicateExtension) {
        return std::string("a certificate holds two extensions of one kind");
    }
    if (fields.unreadableExtension) {
        return std::string("a certificate holds a malformed extension");
    }
    if (!std::ranges::equal(fields.innerAlgorithm, fields.outerAlgorithm)) {
        return std::string("a certificate names two different signature algorithms");
    }
    if (std::ranges::find(kSignatureAlgorithms, fields.signatureAlgorithm) == kSignatureAlgorithms.end()) {
        return "a certificate is signed with a weak or unknown algorithm (" + fields.signatureAlgorithm + ")";
    }
    const PublicKeyKind key = PublicKeyKindOf(fields.publicKeyInfo);
    if (key.type != PublicKeyKind::Type::Rsa || key.rsaBits < kSmallestRsaBits) {
        return std::string("a certificate's key is not RSA of at least 2048 bits");
    }
    if (Has(fields, kNameConstraints)) {
        return std::string("a certificate holds name constraints");
    }
    if (Has(fields, kProxyCertInfo)) {
        return std::string("a certificate is a proxy certificate");
    }
    for (const auto& extension : fields.extensions) {
        if (extension.critical && std::ranges::find(kPolicyExtensions, extension.oid) != kPolicyExtensions.end()) {
            return std::string("a certificate holds a critical policy extension");
        }
        if (extension.critical && std::ranges::find(kHandledExtensions, extension.oid) == kHandledExtensions.end()) {
            return "unhandled critical extension " + extension.oid;
        }
    }
    return std::nullopt;
}

// A certificate that issued the one below it: a CA by its basic constraints, allowed to sign
// certificates when it limits its key's use, and within its path length (`below` counts the
// intermediate certificates between it and the signer).
std::optional<std::string> IssuerError(const CertificateFields& fields, std::size_t below) {
    if (!fields.hasBasicConstraints || !fields.ca) {
        return std::string("a certificate that issues another is not a CA");
    }
    if (fields.hasKeyUsage && (fields.keyUsage & kKeyUsageKeyCertSign) == 0) {
        return std::string("a CA's key usage does not allow signing certificates");
    }
    if (fields.pathLength && below > *fields.pathLength) {
        return std::string("a CA's path length is exceeded");
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ChainRuleError(const SignedData& signature, const CarriedCertificates& carried,
                                          const std::vector<std::size_t>& chain, bool anchorPinnedByKey) {
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const auto fields = chain[i] < carried.size() ? ReadCertificateFields(carried[chain[i]]) : std::nullopt;
        if (!fields) {
            return std::string("a certificate cannot be read");
        }
        if (auto error = CertificateError(*fields)) {
            return error;
        }
        if (i == 0 && HasEmptyRdn(fields->subject)) {
            return std::string("the signer's subject holds an empty name part");
        }
        if (i > 0) {
            if (auto error = IssuerError(*fields, i - 1)) {
                return error;
            }
        }
        // Anyone can wrap a key in a certificate of their own making: a pinned key vouches only
        // for the certificate it signed itself.
        if (i > 0 && i + 1 == chain.size() && anchorPinnedByKey &&
            (!SelfIssued(*fields) || !signature.SelfSigned(chain[i]))) {
            return std::string("the certificate of the pinned key is not self-signed by it");
        }
    }
    return std::nullopt;
}

} // namespace norvane
