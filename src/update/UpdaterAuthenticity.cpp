/*
 * Decides whether an updater executable carries an Authenticode signature that leads to a pinned
 * certificate or key. The bytes pass through Verify, which outlines the raw signature first, then
 * decodes it, compares the image digest, verifies the signature and last judges the signer's chain
 * and name. Each step returns a reason on failure, and the first reason ends the check, so later
 * steps may rely on what earlier ones established. The certificates are handled by their index in
 * the signature, which the outline and the decoder must count alike. No state is kept between
 * calls.
 */
#include "update/UpdaterAuthenticity.h"

#include "common/MakerSettings.h"
#include "common/TextRoutines.h"
#include "platform/CertificateName.h"
#include "platform/CodeSignature.h"
#include "platform/CodeSignatureCertificate.h"
#include "platform/DerReader.h"
#include "platform/WholeFile.h"
#include "update/AuthenticodeImage.h"
#include "update/CertificateChain.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace norvane {
namespace {

constexpr std::string_view kSpcIndirectDataOid = "1.3.6.1.4.1.311.2.1.4";
constexpr std::string_view kSpcPeImageDataOid = "1.3.6.1.4.1.311.2.1.15";

using Sha256 = std::array<std::uint8_t, 32>;

AuthenticityResult NotAuthentic(std::string reason) {
    return {false, std::move(reason)};
}

// Digits are taken in pairs, the first held in `high` until the second arrives: "af" becomes 10 <<
// 4 | 15 = 175. Colons are skipped wherever they stand, so "AB:CD" and "abcd" read alike.
std::optional<Sha256> ParsePin(std::string_view hex) {
    Sha256 pin{};
    std::size_t count = 0;
    int high = -1;
    for (const char c : hex) {
        if (c == ':') {
            continue;
        }
        const int value = HexDigitValue(c);
        // With 32 bytes filled, a 65th digit still goes into `high` and is refused after the loop;
        // a 66th is refused here, before pin[32] could be written.
        if (value < 0 || (high >= 0 && count == pin.size())) {
            return std::nullopt;
        }
        if (high < 0) {
            high = value;
        } else {
            pin[count++] = static_cast<std::uint8_t>(high << 4 | value);
            high = -1;
        }
    }
    // Refuses a text with too few digits as well as one that ends on half a pair.
    if (count != pin.size() || high >= 0) {
        return std::nullopt;
    }
    return pin;
}

// SpcIndirectDataContent ::= SEQUENCE { data SpcAttributeTypeAndOptionalValue, messageDigest DigestInfo }
struct IndirectData {
    // Both spans are views of the signature's content, not copies, so the SignedData they were
    // read from must outlive this struct.
    std::span<const std::uint8_t> signedContent; // the SEQUENCE's value, which the signer's digest covers
    DigestAlgorithm digest = DigestAlgorithm::Sha256;
    std::span<const std::uint8_t> imageDigest;
};

// DigestInfo ::= SEQUENCE { AlgorithmIdentifier ::= SEQUENCE { OID, parameters OPTIONAL }, OCTET STRING }
struct DigestInfo {
    std::string algorithm;
    std::span<const std::uint8_t> digest;
};

// Takes one element from the caller's reader and moves it on, so that ReadIndirectData can check
// afterwards that nothing follows the digest.
std::optional<DigestInfo> ReadDigestInfo(DerReader& reader) {
    const auto info = reader.Next(kDerSequence);
    if (!info) {
        return std::nullopt;
    }
    DerReader fields(info->value);
    const auto algorithm = fields.Next(kDerSequence);
    const auto digest = fields.Next(kDerOctetString);
    if (!algorithm || !digest || !fields.AtEnd()) {
        return std::nullopt;
    }
    DerReader algorithmFields(algorithm->value);
    const auto oid = algorithmFields.Next(kDerOid);
    // The parameters may be absent or be exactly one element of any type; a second element makes
    // the whole DigestInfo malformed.
    if (!oid || (!algorithmFields.AtEnd() && (!algorithmFields.Next() || !algorithmFields.AtEnd()))) {
        return std::nullopt;
    }
    return DigestInfo{DottedOid(oid->value), digest->value};
}

// Reads from the outside in and stops at the first mismatch. The text in the variant is the reason
// for refusal; the other alternative is returned only once the content type, the PE image type and
// a strong digest algorithm have all been found.
std::variant<IndirectData, std::string> ReadIndirectData(const SignedData& signature) {
    if (signature.ContentType() != kSpcIndirectDataOid) {
        return std::string("the signature does not sign a PE image digest");
    }
    DerReader outer(signature.Content());
    const auto content = outer.Next(kDerSequence);
    if (!content || !outer.AtEnd()) {
        return std::string("malformed SpcIndirectDataContent");
    }
    DerReader fields(content->value);
    const auto data = fields.Next(kDerSequence);
    if (!data) {
        return std::string("malformed SpcIndirectDataContent");
    }
    DerReader dataFields(data->value);
    const auto type = dataFields.Next(kDerOid);
    if (!type || DottedOid(type->value) != kSpcPeImageDataOid) {
        return std::string("the signed digest is not that of a PE image");
    }
    const auto digestInfo = ReadDigestInfo(fields);
    if (!digestInfo || !fields.AtEnd()) {
        return std::string("malformed image digest");
    }
    // The signature itself names the algorithm with which the file will be hashed, so a weak one
    // must be refused before ImageDigest uses it.
    const auto algorithm = StrongDigestAlgorithm(digestInfo->algorithm);
    if (!algorithm) {
        return std::string("the image digest uses a weak or unknown algorithm");
    }
    return IndirectData{content->value, *algorithm, digestInfo->digest};
}

// Hashes the signed ranges as one run of bytes. Authenticode leaves out the parts that signing
// itself changes, such as the checksum and the certificate table, so hashing the file as a whole
// would not give the signed digest. The pieces are views into `file`; nothing is copied.
std::vector<std::uint8_t> ImageDigest(std::span<const std::uint8_t> file, const AuthenticodeLayout& layout,
                                      DigestAlgorithm algorithm) {
    std::vector<std::span<const std::uint8_t>> pieces;
    ForEachSignedRange(file, layout, [&](std::span<const std::uint8_t> piece) { pieces.push_back(piece); });
    return DigestOf(algorithm, pieces);
}

// Everything in the signature that its signer did not sign: the certificates, the CRLs, the unsigned
// attributes (a timestamp, a nested signature) and the structure around them. A dual-signed
// updater carries a few certificates and two timestamps; more is a payload riding along.
std::optional<std::string> UnsignedDataError(std::size_t signatureBytes, std::size_t signedContentBytes,
                                             std::size_t signedAttributeBytes) {
    const std::size_t signedBytes = signedContentBytes + signedAttributeBytes;
    // The sizes are unsigned, so a plain subtraction could wrap round to a huge number; the
    // comparison gives 0 instead. With 9000 bytes in all, 200 of content and 150 of attributes,
    // 8650 count as unsigned.
    const std::size_t unsignedBytes = signatureBytes > signedBytes ? signatureBytes - signedBytes : 0;
    if (unsignedBytes > kLargestUnsignedSignatureBytes) {
        return "the signature carries " + std::to_string(unsignedBytes) +
               " bytes that its signer did not sign, more than " + std::to_string(kLargestUnsignedSignatureBytes);
    }
    return std::nullopt;
}

// What the SignedData holds, read before any system decoder sees it: RFC 2315's ContentInfo
// { signedData, [0] SignedData { version, digestAlgorithms, contentInfo, [0] certificates, [1] crls,
// signerInfos } }, each SignerInfo { version, issuerAndSerialNumber, digestAlgorithm, [0] signed
// attributes, digestEncryptionAlgorithm, encryptedDigest, [1] unsigned attributes }.
struct SignedDataOutline {
    // Views into the bytes given to OutlineOf, which must outlive the outline. The position in
    // this list is the index by which TrustError and the chain walk name a certificate.
    CarriedCertificates certificates; // each one's DER as carried
    // Counts every SignerInfo, while the signer fields below describe the first one alone;
    // OutlineError therefore insists on a count of one.
    std::size_t signers = 0;
    std::vector<std::string> digestAlgorithms; // dotted; empty text for a malformed one
    std::string signerDigestAlgorithm;
    std::string signerSignatureAlgorithm;
    // Stays 0 when the content is not wrapped as expected; all of it then counts as unsigned in
    // UnsignedDataError.
    std::size_t signedContentBytes = 0;             // the SpcIndirectDataContent's value
    std::span<const std::uint8_t> signedAttributes; // the [0] element's value
    bool hasSignedAttributes = false;
};

constexpr std::string_view kSignedDataOid = "1.2.840.113549.1.7.2";
constexpr std::string_view kContentTypeAttributeOid = "1.2.840.113549.1.9.3";
constexpr std::string_view kMessageDigestAttributeOid = "1.2.840.113549.1.9.4";
// A real updater carries its signer, an intermediate or two, the root and a timestamp chain.
constexpr std::size_t kLargestCertificateCount = 16;

// An empty text stands for an algorithm whose OID cannot be read. As a signature algorithm it
// equals no entry of the RSA list and is refused there.
std::string AlgorithmOid(const DerElement& algorithm) {
    DerReader fields(algorithm.value);
    const auto oid = fields.Next(kDerOid);
    return oid ? DottedOid(oid->value) : std::string();
}

// Reads the fields strictly in the order the structure prescribes. Nothing is returned when the
// frame is broken or has bytes left over; whether the values found are acceptable is left to
// OutlineError. The optional parts rely on Next(tag) leaving the reader where it is when another
// tag comes.
std::optional<SignedDataOutline> OutlineOf(std::span<const std::uint8_t> der) {
    DerReader whole(der);
    const auto info = whole.Next(kDerSequence);
    if (!info || !whole.AtEnd()) {
        return std::nullopt;
    }
    DerReader infoFields(info->value);
    const auto type = infoFields.Next(kDerOid);
    // 0xA0 is the DER tag of a constructed, context-specific [0] element. It wraps the SignedData
    // here, and further down the content, the certificates and the signed attributes.
    const auto explicitContent = infoFields.Next(0xA0);
    if (!type || DottedOid(type->value) != kSignedDataOid || !explicitContent || !infoFields.AtEnd()) {
        return std::nullopt;
    }
    DerReader outer(explicitContent->value);
    const auto signedData = outer.Next(kDerSequence);
    if (!signedData || !outer.AtEnd()) {
        return std::nullopt;
    }
    DerReader fields(signedData->value);
    const auto version = fields.Next(kDerInteger);
    const auto digestAlgorithms = fields.Next(kDerSet);
    const auto content = fields.Next(kDerSequence);
    if (!version || !digestAlgorithms || !content) {
        return std::nullopt;
    }
    SignedDataOutline outline;
    // Each round takes one element or returns, so the loop ends on malformed input too.
    for (DerReader algorithms(digestAlgorithms->value); !algorithms.AtEnd();) {
        const auto algorithm = algorithms.Next(kDerSequence);
        if (!algorithm) {
            return std::nullopt;
        }
        outline.digestAlgorithms.push_back(AlgorithmOid(*algorithm));
    }
    DerReader contentFields(content->value);
    (void)contentFields.Next(kDerOid);
    // Missing content is no error at this point: the size stays 0, and ReadIndirectData later
    // refuses content that it cannot read.
    if (const auto wrapped = contentFields.Next(0xA0)) {
        DerReader inner(wrapped->value);
        const auto indirect = inner.Next(kDerSequence);
        outline.signedContentBytes = indirect ? indirect->value.size() : 0;
    }
    // The certificate set is optional. An entry that is not a plain SEQUENCE refuses the whole
    // signature, since skipping it would shift the indexes against those of the decoder.
    if (const auto certificates = fields.Next(0xA0)) {
        for (DerReader each(certificates->value); !each.AtEnd();) {
            const auto certificate = each.Next(kDerSequence);
            if (!certificate) {
                return std::nullopt;
            }
            // `whole` includes the tag and length. A certificate's fingerprint is taken over its
            // complete DER, so `value` alone would never match a pin.
            outline.certificates.push_back(certificate->whole);
        }
    }
    (void)fields.Next(0xA1);
    const auto signerInfos = fields.Next(kDerSet);
    // Nothing may follow the signers inside the SignedData.
    if (!signerInfos || !fields.AtEnd()) {
        return std::nullopt;
    }
    DerReader signers(signerInfos->value);
    std::optional<DerElement> first;
    for (; !signers.AtEnd(); ++outline.signers) {
        const auto signer = signers.Next(kDerSequence);
        if (!signer) {
            return std::nullopt;
        }
        // Keeps the first signer while the loop goes on to count and check the others.
        first = first ? first : signer;
    }
    if (first) {
        DerReader signerFields(first->value);
        const auto signerVersion = signerFields.Next(kDerInteger);
        const auto issuerAndSerial = signerFields.Next(kDerSequence);
        const auto digestAlgorithm = signerFields.Next(kDerSequence);
        if (!signerVersion || !issuerAndSerial || !digestAlgorithm) {
            return std::nullopt;
        }
        outline.signerDigestAlgorithm = AlgorithmOid(*digestAlgorithm);
        // The [0] element stands before the signature algorithm, so it has to be taken first, or
        // the next read would meet the wrong tag. The flag tells an absent element from one that
        // is present but empty.
        if (const auto attributes = signerFields.Next(0xA0)) {
            outline.hasSignedAttributes = true;
            outline.signedAttributes = attributes->value;
        }
        // When this is missing the text stays empty, and OutlineError reports a signer that does
        // not sign with RSA.
        if (const auto signatureAlgorithm = signerFields.Next(kDerSequence)) {
            outline.signerSignatureAlgorithm = AlgorithmOid(*signatureAlgorithm);
        }
    }
    return outline;
}

// The SignedData announces the one digest its one signer used, a strong one: libcrypto sets up the
// signature check with these, and leaks all but the first.
std::optional<std::string> DigestAlgorithmsError(const SignedDataOutline& outline) {
    // The count is tested first, which makes the index 0 valid. A list of SHA-256 and SHA-384 is
    // refused even if the signer used one of them, and so is SHA-256 alone with a signer that used
    // SHA-384.
    if (outline.digestAlgorithms.size() != 1 || outline.digestAlgorithms[0] != outline.signerDigestAlgorithm ||
        !StrongDigestAlgorithm(outline.signerDigestAlgorithm)) {
        return std::string("the signature's digest algorithms are not the signer's strong one alone");
    }
    return std::nullopt;
}

// The signed attributes bind what was signed: the content's type, and one digest of it.
std::optional<std::string> SignedAttributesError(const SignedDataOutline& outline) {
    // Without this test an absent element would look like an empty list and be reported as missing
    // types instead.
    if (!outline.hasSignedAttributes) {
        return std::string("the signer signed no attributes");
    }
    std::size_t contentTypes = 0, digests = 0;
    bool indirect = false;
    for (DerReader attributes(outline.signedAttributes); !attributes.AtEnd();) {
        const auto attribute = attributes.Next(kDerSequence);
        // A failed read is turned into an empty span, so the OID below is missing as well and the
        // one check covers both cases.
        DerReader fields(attribute ? attribute->value : std::span<const std::uint8_t>());
        const auto oid = fields.Next(kDerOid);
        const auto values = fields.Next(kDerSet);
        if (!oid || !values || !fields.AtEnd()) {
            return std::string("malformed signed attributes");
        }
        const std::string type = DottedOid(oid->value);
        DerReader valueReader(values->value);
        const auto value = valueReader.Next();
        // An attribute's values form a set; only a set of exactly one value is unambiguous.
        const bool single = value && valueReader.AtEnd();
        if (type == kContentTypeAttributeOid) {
            ++contentTypes;
            // A second content type would overwrite this result, but contentTypes is then 2 and
            // the final test refuses the attributes anyway.
            indirect = single && value->tag == kDerOid && DottedOid(value->value) == kSpcIndirectDataOid;
        } else if (type == kMessageDigestAttributeOid) {
            // A malformed digest counts as 2, so the sum can never come to the required 1: a bad
            // one alone gives 2, a good and a bad one give 3. Attributes of other types are let
            // through uncounted.
            digests += single && value->tag == kDerOctetString ? 1 : 2;
        }
    }
    if (contentTypes != 1 || !indirect || digests != 1) {
        return std::string("the signed attributes need one content type of Authenticode and one message digest");
    }
    return std::nullopt;
}

// What every system reads alike, before its own decoder sees a certificate.
std::optional<std::string> OutlineError(const std::optional<SignedDataOutline>& outline,
                                        std::span<const std::uint8_t> signedData) {
    // Must come first, as every later test dereferences the outline.
    if (!outline) {
        return std::string("the certificate table holds no PKCS#7 SignedData");
    }
    if (outline->certificates.size() > kLargestCertificateCount) {
        return "the signature carries " + std::to_string(outline->certificates.size()) + " certificates, more than " +
               std::to_string(kLargestCertificateCount);
    }
    // Exactly kLargestUnsignedSignatureBytes still passes; one byte more is refused.
    if (auto error =
            UnsignedDataError(signedData.size(), outline->signedContentBytes, outline->signedAttributes.size())) {
        return error;
    }
    if (outline->signers != 1) {
        return std::string("the signature must have exactly one signer");
    }
    if (auto error = DigestAlgorithmsError(*outline)) {
        return error;
    }
    // RSA alone, as every certificate on the chain: rsaEncryption, or it with SHA-256, -384, -512.
    constexpr std::string_view kRsaSignatures[] = {"1.2.840.113549.1.1.1", "1.2.840.113549.1.1.11",
                                                   "1.2.840.113549.1.1.12", "1.2.840.113549.1.1.13"};
    if (std::ranges::find(kRsaSignatures, outline->signerSignatureAlgorithm) == std::end(kRsaSignatures)) {
        return std::string("the signer does not sign with RSA");
    }
    return SignedAttributesError(*outline);
}

// "/type=value/type=value" in certificate order, as `openssl x509 -subject -nameopt compat` prints
// it: "\" takes the next character as it is, "\xHH" stands for one byte of the UTF-8 value.
std::optional<std::vector<NameAttribute>> ParseSubject(std::string_view text) {
    // The leading "/" is required, and the loop below starts behind it.
    if (text.empty() || text.front() != '/') {
        return std::nullopt;
    }
    std::vector<NameAttribute> name;
    std::string type, value;
    bool inValue = false;
    // Runs one step past the last character so that the end of the text closes the last pair just
    // as a "/" does. "/C=SK/O=A\/B" gives C with "SK" and O with "A/B".
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/') {
            // Refuses a pair without "=", without a type or without a value, which includes the
            // empty pair left by a trailing "/".
            if (!inValue || type.empty() || value.empty()) {
                return std::nullopt;
            }
            name.push_back({std::move(type), std::move(value)});
            // A moved-from string has an unspecified value, so both are cleared before the next
            // pair is collected.
            type.clear();
            value.clear();
            inValue = false;
            continue;
        }
        char c = text[i];
        // Only the first "=" of a pair separates; "/CN=a=b" has the value "a=b".
        if (c == '=' && !inValue) {
            inValue = true;
            continue;
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to escape.
            if (++i == text.size()) {
                return std::nullopt;
            }
            c = text[i];
            // Both hex digits must be there: "\xC5" gives 12 << 4 | 5 = 197. Otherwise the "x" is
            // an ordinary escaped character and what follows is read normally.
            if (c == 'x' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
                c = static_cast<char>(HexDigitValue(text[i + 1]) << 4 | HexDigitValue(text[i + 2]));
                i += 2;
            }
        }
        (inValue ? value : type) += c;
    }
    return name;
}

// An empty piece never matches, not even a pin that equals the digest of no bytes. The size test
// also keeps std::equal from reading past the pin.
bool IsSha256(std::span<const std::uint8_t> piece, const Sha256& pin) {
    const std::vector<std::uint8_t> digest = DigestOf(DigestAlgorithm::Sha256, {&piece, 1});
    return !piece.empty() && digest.size() == pin.size() && std::equal(digest.begin(), digest.end(), pin.begin());
}

// A pin names a certificate by its DER bytes as carried, or any certificate for one key by its
// SubjectPublicKeyInfo.
enum class PinMatch { None, Certificate, Key };

// The certificate is tried first, so Key means that the key matched and the certificate's own
// bytes did not. The chain walk is told of this difference through keyPinnedAnchors.
PinMatch MatchOf(std::span<const std::uint8_t> certificate, const Sha256& pin) {
    if (IsSha256(certificate, pin)) {
        return PinMatch::Certificate;
    }
    const auto fields = ReadCertificateFields(certificate);
    return fields && IsSha256(fields->publicKeyInfo, pin) ? PinMatch::Key : PinMatch::None;
}

// The portable walk decides; where the system has a chain verification of its own, it must accept
// the same path too.
std::optional<std::string> ChainError(const SignedData& signature, const CarriedCertificates& carried,
                                      std::size_t signer, const std::vector<std::size_t>& anchors,
                                      const std::vector<std::size_t>& keyPinnedAnchors) {
    // WalkChain takes whole seconds since 1970 UTC, hence the cast from the clock's finer unit.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto walked = WalkChain(signature, carried, signer, anchors, keyPinnedAnchors, now);
    if (auto* error = std::get_if<std::string>(&walked)) {
        return std::move(*error);
    }
    // The walk lists the signer first and the anchor last, so back() is the anchor that was
    // reached. The system check is asked about that same one, not about any pinned certificate.
    if (auto error = signature.SystemChainError(signer, std::get<std::vector<std::size_t>>(walked).back())) {
        return "the signer does not chain to a pinned certificate: " + *error;
    }
    return std::nullopt;
}

// A CA also issues certificates to others: only the maker's own name makes its signer the maker.
std::optional<std::string> SubjectError(std::span<const std::uint8_t> signer, std::string_view makerSubject) {
    // A missing subject refuses the signer instead of skipping the comparison; otherwise anyone
    // with a certificate from the pinned CA would pass.
    if (makerSubject.empty()) {
        return std::string("a pinned CA needs the maker's signer subject");
    }
    const auto maker = ParseSubject(makerSubject);
    // Both names are compared in canonical form. A text that cannot be parsed and a name that has
    // no canonical form both leave `expected` empty and are refused below.
    const auto expected = maker ? CanonicalNameOf(*maker) : std::nullopt;
    if (!expected) {
        return std::string("the maker's signer subject cannot be read");
    }
    const auto fields = ReadCertificateFields(signer);
    // `expected` holds a value here, so a signer's name without a canonical form compares unequal
    // and is refused.
    if (!fields || CanonicalNameOf(fields->subject) != expected) {
        return std::string("the signer's subject is not the maker's");
    }
    return std::nullopt;
}

std::optional<std::string> TrustError(const SignedData& signature, const CarriedCertificates& carried,
                                      std::size_t signer, const Sha256& pin, const UpdaterTrust& trust) {
    // `signer` is the decoder's index but is used on the outline's list. If the two readers
    // disagree on the number of certificates, the index could name a different one, so nothing is
    // looked up before this test.
    if (signature.CertificateCount() != carried.size() || signer >= carried.size()) {
        return std::string("the signature's certificates cannot be read");
    }
    const PinMatch signerMatch = MatchOf(carried[signer], pin);
    std::vector<std::size_t> anchors, keyPinned;
    for (std::size_t i = 0; i < carried.size(); ++i) {
        // The signer was already matched above; its result is reused so that it is not hashed
        // again.
        const PinMatch match = i == signer ? signerMatch : MatchOf(carried[i], pin);
        // A pinned signer is its own anchor, and the only one.
        if (match != PinMatch::None && (signerMatch == PinMatch::None || i == signer)) {
            anchors.push_back(i);
        }
        // Collects every match by key, also those that did not become anchors. If the signer 0 and
        // certificate 2 share the pinned key, anchors is {0} and keyPinned is {0, 2}.
        if (match == PinMatch::Key) {
            keyPinned.push_back(i);
        }
    }
    // Without a pinned certificate in the signature there is no anchor and nothing chains.
    if (auto error = ChainError(signature, carried, signer, anchors, keyPinned)) {
        return error;
    }
    // A valid chain does not say what the certificate may be used for, so this is asked of a
    // pinned signer too.
    if (auto error = CodeSigningError(carried[signer])) {
        return error;
    }
    // A pin on the signer itself already identifies the maker. Under a pinned CA the name has to
    // do that.
    return signerMatch != PinMatch::None ? std::nullopt : SubjectError(carried[signer], trust.signerSubject);
}

// The order matters: the outline is checked before the decoder sees the bytes, and trust is judged
// only after the signature has been verified, since the certificates prove nothing about this file
// until then.
AuthenticityResult Verify(std::span<const std::uint8_t> file, const Sha256& pin, const UpdaterTrust& trust) {
    auto located = LocateAuthenticodeSignature(file);
    if (auto* error = std::get_if<std::string>(&located)) {
        return NotAuthentic(std::move(*error));
    }
    const auto& layout = std::get<AuthenticodeLayout>(located);
    const auto outline = OutlineOf(layout.signedData);
    if (auto error = OutlineError(outline, layout.signedData)) {
        return NotAuthentic(std::move(*error));
    }
    const auto signature = DecodeSignedData(layout.signedData);
    if (!signature) {
        return NotAuthentic("the certificate table holds no PKCS#7 SignedData");
    }
    auto indirect = ReadIndirectData(*signature);
    if (auto* error = std::get_if<std::string>(&indirect)) {
        return NotAuthentic(std::move(*error));
    }
    const auto& signedDigest = std::get<IndirectData>(indirect);
    const std::vector<std::uint8_t> imageDigest = ImageDigest(file, layout, signedDigest.digest);
    // An empty digest means that hashing failed; without this test it would equal an empty signed
    // digest. The form of std::equal with both ends also compares the lengths.
    if (imageDigest.empty() || !std::equal(imageDigest.begin(), imageDigest.end(), signedDigest.imageDigest.begin(),
                                           signedDigest.imageDigest.end())) {
        return NotAuthentic("the image digest does not match the signed digest: the file was altered");
    }
    // The outline has already counted the signers; this asks the decoder, whose reading the calls
    // below depend on.
    if (signature->SignerCount() != 1) {
        return NotAuthentic("the signature must have exactly one signer");
    }
    if (!StrongDigestAlgorithm(signature->SignerDigestAlgorithm())) {
        return NotAuthentic("the signer uses a weak or unknown digest algorithm");
    }
    // Up to here the signed digest was only a claim. This ties it to the signer, and the
    // comparison above ties it to the file, so neither step can be left out.
    if (!signature->SignatureVerifies(signedDigest.signedContent)) {
        return NotAuthentic("the PKCS#7 signature does not verify");
    }
    // A verified signature has found its signer's certificate; this only guards the index below.
    const auto signer = signature->SignerCertificate();
    if (!signer) {
        return NotAuthentic("the signer's certificate is missing");
    }
    if (auto error = TrustError(*signature, outline->certificates, *signer, pin, trust)) {
        return NotAuthentic(std::move(*error));
    }
    return {true, {}};
}

// Why the updater's file gave no bytes to check, for the log.
std::string ReadFaultText(ReadFault fault) {
    // The switch has no default and the general text stands behind it, so the function returns a
    // reason for every value, None included.
    switch (fault) {
    case ReadFault::Missing:
    case ReadFault::NotRegular: return "missing or not a regular file";
    case ReadFault::TooLarge: return "the file is too large for an updater";
    case ReadFault::None:
    case ReadFault::Failed: break;
    }
    return "cannot read the file";
}

} // namespace

// Reads the settings at each call; nothing is cached here.
UpdaterTrust MakerUpdaterTrust() {
    return {Maker().updaterCertSha256, Maker().updaterSignerSubject};
}

AuthenticityResult VerifyUpdaterAuthenticity(std::span<const std::uint8_t> exe, const UpdaterTrust& trust) {
    // Repeats the limit of the path overload for callers that bring the bytes themselves.
    if (exe.size() > kLargestUpdaterBytes) {
        return NotAuthentic("the file is too large for an updater");
    }
    // A system that cannot check signatures is a refusal, never a pass, and is told before the pin
    // is looked at.
    if (auto unavailable = SignatureCheckUnavailable()) {
        return NotAuthentic(std::move(*unavailable));
    }
    const auto pin = ParsePin(trust.pinSha256Hex);
    if (!pin) {
        return NotAuthentic("the pinned fingerprint is not a SHA-256 hex text");
    }
    return Verify(exe, *pin, trust);
}

AuthenticityResult VerifyUpdaterAuthenticity(const std::filesystem::path& exe, const UpdaterTrust& trust) {
    // A FIFO or device under the updater's name would block or never end.
    const WholeFile file = ReadWholeFile(exe, Readable::RegularFile, kLargestUpdaterBytes);
    if (!file) {
        return NotAuthentic(ReadFaultText(file.fault));
    }
    // The bytes are passed on as a view, so `file` has to live until the check returns.
    return VerifyUpdaterAuthenticity(AsBytes(file.bytes), trust);
}

// No signer subject is given here, so a pin on a CA ends in SubjectError's refusal. Only a pin
// that matches the signer's own certificate or key can succeed through this overload.
AuthenticityResult VerifyUpdaterAuthenticity(const std::filesystem::path& exe, std::string_view pinnedSha256Hex) {
    return VerifyUpdaterAuthenticity(exe, UpdaterTrust{std::string(pinnedSha256Hex), {}});
}

} // namespace norvane
