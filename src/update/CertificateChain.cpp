#include "update/CertificateChain.h"

#include "platform/CertificateName.h"
#include "platform/CodeSignatureCertificate.h"
#include "platform/DerReader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace norvane {
namespace {

constexpr std::size_t kSmallestRsaBits = 2048;
constexpr std::string_view kCodeSigningUsage = "1.3.6.1.5.5.7.3.3";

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

// What the walk needs of one carried certificate, read once.
struct Carried {
    std::optional<CertificateFields> fields;
    std::optional<CanonicalName> subject;
    std::optional<CanonicalName> issuer;
};

std::vector<Carried> ReadCarried(const CarriedCertificates& carried) {
    std::vector<Carried> result;
    for (const auto der : carried) {
        Carried one;
        one.fields = ReadCertificateFields(der);
        if (one.fields) {
            one.subject = CanonicalNameOf(one.fields->subject);
            one.issuer = CanonicalNameOf(one.fields->issuer);
        }
        result.push_back(std::move(one));
    }
    return result;
}

// Whether `issuer` names itself the issuer of `subject`: names, key identifiers, serial.
bool LikelyIssued(const Carried& issuer, const Carried& subject) {
    if (!issuer.fields || !subject.fields || !issuer.subject || !subject.issuer || *issuer.subject != *subject.issuer) {
        return false;
    }
    const CertificateFields& i = *issuer.fields;
    const CertificateFields& s = *subject.fields;
    if (s.authorityKeyId && i.subjectKeyId && !s.authorityKeyId->empty() && *s.authorityKeyId != *i.subjectKeyId) {
        return false;
    }
    return !s.authoritySerial || std::ranges::equal(*s.authoritySerial, i.serial);
}

bool ValidAt(const CertificateFields& fields, std::int64_t now) {
    return fields.notBefore <= now && now <= fields.notAfter;
}

// The path from the signer up: the anchors first, then the others in the order the signature carries
// them; of those that name themselves the issuer, one valid now if there is one.
std::variant<std::vector<std::size_t>, std::string> BuildPath(const std::vector<Carried>& carried, std::size_t signer,
                                                              const std::vector<std::size_t>& anchors,
                                                              std::int64_t now) {
    std::vector<std::size_t> candidates = anchors;
    for (std::size_t i = 0; i < carried.size(); ++i) {
        if (std::ranges::find(anchors, i) == anchors.end()) {
            candidates.push_back(i);
        }
    }
    std::vector<std::size_t> chain{signer};
    while (std::ranges::find(anchors, chain.back()) == anchors.end()) {
        // A certificate that issued itself and is no anchor ends the search.
        if (LikelyIssued(carried[chain.back()], carried[chain.back()])) {
            return std::string(chain.size() == 1 ? "self-signed certificate"
                                                 : "self-signed certificate in certificate chain");
        }
        std::optional<std::size_t> found;
        for (const std::size_t candidate : candidates) {
            if (std::ranges::find(chain, candidate) != chain.end() ||
                !LikelyIssued(carried[candidate], carried[chain.back()])) {
                continue;
            }
            if (ValidAt(*carried[candidate].fields, now)) {
                found = candidate;
                break;
            }
            found = found.value_or(candidate);
        }
        if (!found) {
            return std::string("unable to get local issuer certificate");
        }
        chain.push_back(*found);
    }
    return chain;
}

// A certificate limited to other uses cannot pass code signing on to the certificates below it.
bool LimitedToOtherUses(const CertificateFields& fields) {
    return fields.hasExtendedUsage &&
           std::ranges::find(fields.extendedUsage, kCodeSigningUsage) == fields.extendedUsage.end() &&
           std::ranges::find(fields.extendedUsage, "2.5.29.37.0") == fields.extendedUsage.end();
}

std::optional<std::string> RulesError(const SignedData& signature, const std::vector<Carried>& carried,
                                      const std::vector<std::size_t>& chain, bool anchorPinnedByKey) {
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const CertificateFields& fields = *carried[chain[i]].fields;
        if (auto error = CertificateError(fields)) {
            return error;
        }
        if (i == 0 && HasEmptyRdn(fields.subject)) {
            return std::string("the signer's subject holds an empty name part");
        }
        if (i == 0) {
            continue;
        }
        if (auto error = IssuerError(fields, i - 1)) {
            return error;
        }
        if (LimitedToOtherUses(fields)) {
            return std::string("a certificate above the signer is not for code signing");
        }
        // Anyone can wrap a key in a certificate of their own making: a pinned key vouches only
        // for the certificate it signed itself.
        if (i + 1 == chain.size() && anchorPinnedByKey &&
            (!SelfIssued(fields) || !signature.IssuedBy(chain[i], chain[i]))) {
            return std::string("the certificate of the pinned key is not self-signed by it");
        }
    }
    return std::nullopt;
}

// From the anchor down: every certificate's dates, then each one's signature by the one above it.
std::optional<std::string> DatesOrSignaturesError(const SignedData& signature, const std::vector<Carried>& carried,
                                                  const std::vector<std::size_t>& chain, std::int64_t now) {
    for (std::size_t n = chain.size(); n-- > 0;) {
        const CertificateFields& fields = *carried[chain[n]].fields;
        if (now < fields.notBefore) {
            return std::string("certificate is not yet valid");
        }
        if (now > fields.notAfter) {
            return std::string("certificate has expired");
        }
    }
    for (std::size_t n = chain.size(); n-- > 1;) {
        if (!signature.IssuedBy(chain[n - 1], chain[n])) {
            return std::string("certificate signature failure");
        }
    }
    return std::nullopt;
}

} // namespace

std::variant<std::vector<std::size_t>, std::string>
WalkChain(const SignedData& signature, const CarriedCertificates& carried, std::size_t signer,
          const std::vector<std::size_t>& anchors, const std::vector<std::size_t>& keyPinnedAnchors, std::int64_t now) {
    const std::vector<Carried> read = ReadCarried(carried);
    if (signer >= read.size() || !read[signer].fields) {
        return std::string("the signer's certificate cannot be read");
    }
    auto path = BuildPath(read, signer, anchors, now);
    if (const auto* error = std::get_if<std::string>(&path)) {
        return "the signer does not chain to a pinned certificate: " + *error;
    }
    const auto& chain = std::get<std::vector<std::size_t>>(path);
    const bool keyPinned = std::ranges::find(keyPinnedAnchors, chain.back()) != keyPinnedAnchors.end();
    if (auto error = RulesError(signature, read, chain, keyPinned)) {
        return *error;
    }
    if (auto error = DatesOrSignaturesError(signature, read, chain, now)) {
        return "the signer does not chain to a pinned certificate: " + *error;
    }
    return chain;
}

std::optional<std::string> CodeSigningError(std::span<const std::uint8_t> signer) {
    const auto fields = ReadCertificateFields(signer);
    if (!fields || !fields->hasExtendedUsage ||
        std::ranges::find(fields->extendedUsage, kCodeSigningUsage) == fields->extendedUsage.end() ||
        (fields->hasKeyUsage && (fields->keyUsage & kKeyUsageDigitalSignature) == 0)) {
        return std::string("the signer's certificate is not for code signing");
    }
    return std::nullopt;
}

} // namespace norvane
