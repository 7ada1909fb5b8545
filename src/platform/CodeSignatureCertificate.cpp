#include "platform/CodeSignatureCertificate.h"

#include "platform/DerReader.h"

#include <algorithm>

namespace norvane {
namespace {

constexpr std::uint8_t kDerBoolean = 0x01;
constexpr std::uint8_t kDerBitString = 0x03;

using Bytes = std::span<const std::uint8_t>;

std::vector<std::uint8_t> Copy(Bytes bytes) {
    return {bytes.begin(), bytes.end()};
}

// DER's BOOLEAN holds one byte, 0x00 or 0xFF.
std::optional<bool> ReadBoolean(const DerElement& element) {
    if (element.value.size() != 1 || (element.value[0] != 0x00 && element.value[0] != 0xFF)) {
        return std::nullopt;
    }
    return element.value[0] == 0xFF;
}

// A non-negative INTEGER of at most 64 bits in its shortest form.
std::optional<std::uint64_t> ReadSmallInteger(const DerElement& element) {
    const Bytes v = element.value;
    if (v.empty() || (v[0] & 0x80) != 0 || (v.size() > 1 && v[0] == 0 && (v[1] & 0x80) == 0) || v.size() > 9 ||
        (v.size() == 9 && v[0] != 0)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const std::uint8_t byte : v) {
        value = value << 8 | byte;
    }
    return value;
}

// BasicConstraints ::= SEQUENCE { cA BOOLEAN DEFAULT FALSE, pathLenConstraint INTEGER OPTIONAL }
bool ReadBasicConstraints(Bytes value, CertificateFields& fields) {
    DerReader outer(value);
    const auto sequence = outer.Next(kDerSequence);
    if (!sequence || !outer.AtEnd()) {
        return false;
    }
    DerReader reader(sequence->value);
    if (const auto ca = reader.Next(kDerBoolean)) {
        const auto flag = ReadBoolean(*ca);
        if (!flag) {
            return false;
        }
        fields.ca = *flag;
    }
    if (const auto length = reader.Next(kDerInteger)) {
        fields.pathLength = ReadSmallInteger(*length);
        if (!fields.pathLength) {
            return false;
        }
    }
    fields.hasBasicConstraints = true;
    return reader.AtEnd();
}

// KeyUsage ::= BIT STRING: the count of unused bits, then the bits.
bool ReadKeyUsage(Bytes value, CertificateFields& fields) {
    DerReader reader(value);
    const auto bits = reader.Next(kDerBitString);
    if (!bits || !reader.AtEnd() || bits->value.empty() || bits->value[0] > 7 ||
        (bits->value.size() == 1 && bits->value[0] != 0)) {
        return false;
    }
    fields.hasKeyUsage = true;
    fields.keyUsage = bits->value.size() > 1 ? bits->value[1] : 0;
    return true;
}

// ExtKeyUsageSyntax ::= SEQUENCE SIZE (1..MAX) OF KeyPurposeId
bool ReadExtendedUsage(Bytes value, CertificateFields& fields) {
    DerReader outer(value);
    const auto sequence = outer.Next(kDerSequence);
    if (!sequence || !outer.AtEnd() || sequence->value.empty()) {
        return false;
    }
    for (DerReader reader(sequence->value); !reader.AtEnd();) {
        const auto oid = reader.Next(kDerOid);
        const std::string text = oid ? DottedOid(oid->value) : std::string();
        if (text.empty()) {
            return false;
        }
        fields.extendedUsage.push_back(text);
    }
    fields.hasExtendedUsage = true;
    return true;
}

bool ReadSubjectKeyId(Bytes value, CertificateFields& fields) {
    DerReader reader(value);
    const auto id = reader.Next(kDerOctetString);
    if (!id || !reader.AtEnd()) {
        return false;
    }
    fields.subjectKeyId = Copy(id->value);
    return true;
}

// AuthorityKeyIdentifier ::= SEQUENCE { [0] keyIdentifier OPTIONAL, [1] authorityCertIssuer OPTIONAL,
// [2] authorityCertSerialNumber OPTIONAL }
bool ReadAuthorityKeyId(Bytes value, CertificateFields& fields) {
    DerReader outer(value);
    const auto sequence = outer.Next(kDerSequence);
    if (!sequence || !outer.AtEnd()) {
        return false;
    }
    DerReader reader(sequence->value);
    if (const auto id = reader.Next(0x80)) {
        fields.authorityKeyId = Copy(id->value);
    }
    const auto issuer = reader.Next(0xA1);
    const auto serial = reader.Next(0x82);
    if (serial) {
        fields.authoritySerial = Copy(serial->value);
    }
    return reader.AtEnd() && issuer.has_value() == serial.has_value();
}

bool ReadExtension(const CertificateFields::Extension& extension, CertificateFields& fields) {
    if (extension.oid == "2.5.29.19") {
        return ReadBasicConstraints(extension.value, fields);
    }
    if (extension.oid == "2.5.29.15") {
        return ReadKeyUsage(extension.value, fields);
    }
    if (extension.oid == "2.5.29.37") {
        return ReadExtendedUsage(extension.value, fields);
    }
    if (extension.oid == "2.5.29.14") {
        return ReadSubjectKeyId(extension.value, fields);
    }
    if (extension.oid == "2.5.29.35") {
        return ReadAuthorityKeyId(extension.value, fields);
    }
    return !extension.oid.empty();
}

// Extensions ::= SEQUENCE SIZE (1..MAX) OF Extension { extnID, critical BOOLEAN DEFAULT FALSE, OCTET STRING }
bool ReadExtensions(Bytes explicitValue, CertificateFields& fields) {
    DerReader outer(explicitValue);
    const auto sequence = outer.Next(kDerSequence);
    if (!sequence || !outer.AtEnd() || sequence->value.empty()) {
        return false;
    }
    for (DerReader reader(sequence->value); !reader.AtEnd();) {
        const auto element = reader.Next(kDerSequence);
        if (!element) {
            return false;
        }
        DerReader parts(element->value);
        const auto oid = parts.Next(kDerOid);
        const auto critical = parts.Next(kDerBoolean);
        const auto value = parts.Next(kDerOctetString);
        if (!oid || !value || !parts.AtEnd() || (critical && !ReadBoolean(*critical))) {
            return false;
        }
        CertificateFields::Extension extension{DottedOid(oid->value), critical && *ReadBoolean(*critical),
                                               value->value};
        fields.duplicateExtension =
            fields.duplicateExtension ||
            std::ranges::any_of(fields.extensions, [&](const auto& seen) { return seen.oid == extension.oid; });
        fields.unreadableExtension = fields.unreadableExtension || !ReadExtension(extension, fields);
        fields.extensions.push_back(std::move(extension));
    }
    return true;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned shiftedMonth = month > 2 ? month - 3 : month + 9; // March first
    const unsigned dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Time ::= CHOICE { UTCTime YYMMDDHHMMSSZ, GeneralizedTime YYYYMMDDHHMMSSZ }, as RFC 5280 has them.
std::optional<std::int64_t> ReadTime(DerReader& reader) {
    const auto time = reader.Next();
    if (!time || (time->tag != 0x17 && time->tag != 0x18)) {
        return std::nullopt;
    }
    const std::size_t yearDigits = time->tag == 0x17 ? 2 : 4;
    const Bytes v = time->value;
    if (v.size() != yearDigits + 11 || v.back() != 'Z' ||
        !std::all_of(v.begin(), v.end() - 1, [](std::uint8_t c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::size_t at = 0;
    const auto number = [&](std::size_t digits) {
        unsigned value = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            value = value * 10 + static_cast<unsigned>(v[at++] - '0');
        }
        return value;
    };
    unsigned year = number(yearDigits);
    if (yearDigits == 2) {
        year += year < 50 ? 2000 : 1900;
    }
    const unsigned month = number(2), day = number(2), hour = number(2), minute = number(2), second = number(2);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace

// Certificate ::= SEQUENCE { TBSCertificate, signatureAlgorithm, signatureValue BIT STRING }
// TBSCertificate ::= SEQUENCE { [0] version, serialNumber, signature, issuer, validity, subject,
// subjectPublicKeyInfo, [1] issuerUniqueID, [2] subjectUniqueID, [3] extensions }
std::optional<CertificateFields> ReadCertificateFields(std::span<const std::uint8_t> der) {
    DerReader whole(der);
    const auto certificate = whole.Next(kDerSequence);
    if (!certificate || !whole.AtEnd()) {
        return std::nullopt;
    }
    DerReader parts(certificate->value);
    const auto tbs = parts.Next(kDerSequence);
    const auto outerAlgorithm = parts.Next(kDerSequence);
    const auto signature = parts.Next(kDerBitString);
    if (!tbs || !outerAlgorithm || !signature || !parts.AtEnd()) {
        return std::nullopt;
    }
    CertificateFields fields;
    fields.outerAlgorithm = outerAlgorithm->whole;
    DerReader algorithm(outerAlgorithm->value);
    const auto algorithmOid = algorithm.Next(kDerOid);
    fields.signatureAlgorithm = algorithmOid ? DottedOid(algorithmOid->value) : std::string();

    DerReader reader(tbs->value);
    (void)reader.Next(0xA0);
    const auto serial = reader.Next(kDerInteger);
    const auto innerAlgorithm = reader.Next(kDerSequence);
    const auto issuer = reader.Next(kDerSequence);
    const auto validity = reader.Next(kDerSequence);
    const auto subject = reader.Next(kDerSequence);
    const auto publicKeyInfo = reader.Next(kDerSequence);
    if (!serial || !innerAlgorithm || !issuer || !validity || !subject || !publicKeyInfo) {
        return std::nullopt;
    }
    fields.serial = serial->value;
    fields.innerAlgorithm = innerAlgorithm->whole;
    fields.issuer = issuer->whole;
    fields.subject = subject->whole;
    fields.publicKeyInfo = publicKeyInfo->whole;
    DerReader times(validity->value);
    const auto notBefore = ReadTime(times);
    const auto notAfter = ReadTime(times);
    if (!notBefore || !notAfter || !times.AtEnd()) {
        return std::nullopt;
    }
    fields.notBefore = *notBefore;
    fields.notAfter = *notAfter;
    (void)reader.Next(0x81);
    (void)reader.Next(0x82);
    if (const auto extensions = reader.Next(0xA3)) {
        if (!ReadExtensions(extensions->value, fields)) {
            return std::nullopt;
        }
    }
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return fields;
}

// SubjectPublicKeyInfo ::= SEQUENCE { AlgorithmIdentifier { algorithm, parameters }, BIT STRING },
// the bits of an RSA key RSAPublicKey ::= SEQUENCE { modulus INTEGER, publicExponent INTEGER }.
PublicKeyKind PublicKeyKindOf(std::span<const std::uint8_t> publicKeyInfo) {
    PublicKeyKind kind;
    DerReader whole(publicKeyInfo);
    const auto info = whole.Next(kDerSequence);
    DerReader parts(info ? info->value : Bytes());
    const auto algorithm = parts.Next(kDerSequence);
    const auto key = parts.Next(kDerBitString);
    if (!algorithm || !key || !parts.AtEnd() || key->value.empty() || key->value[0] != 0) {
        return kind;
    }
    DerReader algorithmParts(algorithm->value);
    const auto oid = algorithmParts.Next(kDerOid);
    const std::string type = oid ? DottedOid(oid->value) : std::string();
    if (type == "1.2.840.10045.2.1") {
        const auto curve = algorithmParts.Next(kDerOid);
        if (curve && algorithmParts.AtEnd()) {
            kind.type = PublicKeyKind::Type::Ec;
            kind.curve = DottedOid(curve->value);
        }
        return kind;
    }
    if (type != "1.2.840.113549.1.1.1") {
        return kind;
    }
    DerReader keyReader(key->value.subspan(1));
    const auto rsa = keyReader.Next(kDerSequence);
    DerReader numbers(rsa ? rsa->value : Bytes());
    const auto modulus = numbers.Next(kDerInteger);
    if (!modulus || !numbers.Next(kDerInteger) || !numbers.AtEnd() || !keyReader.AtEnd()) {
        return kind;
    }
    Bytes n = modulus->value;
    while (!n.empty() && n[0] == 0) {
        n = n.subspan(1);
    }
    if (n.empty()) {
        return kind;
    }
    std::size_t bits = 8 * n.size();
    for (std::uint8_t top = n[0]; (top & 0x80) == 0; top = static_cast<std::uint8_t>(top << 1)) {
        --bits;
    }
    kind.type = PublicKeyKind::Type::Rsa;
    kind.rsaBits = bits;
    return kind;
}

} // namespace norvane
