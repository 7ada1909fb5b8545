#include "platform/CodeSignature.h"

#include "platform/CertificateName.h"
#include "platform/CodeSignatureCertificate.h"
#include "platform/DerReader.h"

#include <windows.h>

#include <bcrypt.h>
#include <wincrypt.h>

#include <algorithm>
#include <climits>

// CryptoAPI and CNG: Debian has no libcrypto for mingw-w64, and the system's own crypto needs no
// DLL beside the program. Only parsing, hashing and signature arithmetic come from there: the chain
// is built and judged here, as the system's trust engine (and Wine's) would trust other roots.

namespace norvane {
namespace {

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
constexpr char kMessageDigestOid[] = "1.2.840.113549.1.9.4";

struct MessageCloser {
    void operator()(void* message) const { CryptMsgClose(message); }
};
using MessagePtr = std::unique_ptr<void, MessageCloser>;
struct CertificateFreer {
    void operator()(PCCERT_CONTEXT certificate) const { CertFreeCertificateContext(certificate); }
};
using CertificatePtr = std::unique_ptr<const CERT_CONTEXT, CertificateFreer>;
struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};
template <typename T> using LocalPtr = std::unique_ptr<T, LocalFreer>;

std::span<const std::uint8_t> Bytes(const CRYPT_DATA_BLOB& blob) {
    return {blob.pbData, blob.cbData};
}

// A parameter of a decoded message; nothing when it has none.
std::optional<std::vector<std::uint8_t>> Param(HCRYPTMSG message, DWORD type, DWORD index = 0) {
    DWORD size = 0;
    if (!CryptMsgGetParam(message, type, index, nullptr, &size)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(size);
    if (size != 0 && !CryptMsgGetParam(message, type, index, data.data(), &size)) {
        return std::nullopt;
    }
    data.resize(size);
    return data;
}

std::optional<DWORD> DwordParam(HCRYPTMSG message, DWORD type) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!CryptMsgGetParam(message, type, 0, &value, &size) || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

// What the chain needs to know of one certificate, read once.
struct CertificateFacts {
    std::optional<CanonicalName> subject;
    std::optional<CanonicalName> issuer;
    std::optional<std::vector<std::uint8_t>> subjectKeyId;
    std::optional<std::vector<std::uint8_t>> authorityKeyId;
    std::optional<std::vector<std::uint8_t>> authoritySerial;
    bool hasKeyUsage = false;
    BYTE keyUsage = 0;
    bool hasExtendedUsage = false;
    std::vector<std::string> extendedUsage;
};

// Read with the bounded reader, not CryptDecodeObjectEx: a carried certificate is anyone's bytes.
CertificateFacts FactsOf(PCCERT_CONTEXT certificate) {
    CertificateFacts facts;
    const CERT_INFO* info = certificate->pCertInfo;
    facts.subject = CanonicalNameOf(Bytes(info->Subject));
    facts.issuer = CanonicalNameOf(Bytes(info->Issuer));
    const auto fields = ReadCertificateFields({certificate->pbCertEncoded, certificate->cbCertEncoded});
    if (!fields) {
        return facts;
    }
    facts.subjectKeyId = fields->subjectKeyId;
    facts.authorityKeyId = fields->authorityKeyId;
    if (facts.authorityKeyId && facts.authorityKeyId->empty()) {
        facts.authorityKeyId.reset();
    }
    facts.authoritySerial = fields->authoritySerial;
    facts.hasKeyUsage = fields->hasKeyUsage;
    facts.keyUsage = fields->keyUsage;
    facts.hasExtendedUsage = fields->hasExtendedUsage;
    facts.extendedUsage = fields->extendedUsage;
    return facts;
}

class CryptoApiSignedData final : public SignedData {
public:
    CryptoApiSignedData(MessagePtr message, std::vector<CertificatePtr> certificates)
        : m_message(std::move(message)), m_certificates(std::move(certificates)) {
        for (const auto& certificate : m_certificates) {
            m_facts.push_back(FactsOf(certificate.get()));
        }
        if (const auto type = Param(Message(), CMSG_INNER_CONTENT_TYPE_PARAM)) {
            m_contentType.assign(type->begin(), std::find(type->begin(), type->end(), 0));
        }
        m_content = Param(Message(), CMSG_CONTENT_PARAM).value_or(std::vector<std::uint8_t>());
        m_signerCount = DwordParam(Message(), CMSG_SIGNER_COUNT_PARAM).value_or(0);
        if (m_signerCount > 0) {
            m_signerInfo = Param(Message(), CMSG_SIGNER_INFO_PARAM);
        }
    }

    std::string ContentType() const override { return m_contentType; }
    std::span<const std::uint8_t> Content() const override { return m_content; }
    std::size_t SignerCount() const override { return m_signerCount; }

    std::string SignerDigestAlgorithm() const override {
        const CMSG_SIGNER_INFO* signer = Signer();
        return signer != nullptr && signer->HashAlgorithm.pszObjId != nullptr ? signer->HashAlgorithm.pszObjId : "";
    }

    bool SignatureVerifies(std::span<const std::uint8_t> signedContent) const override {
        const auto signerCertificate = SignerCertificate();
        const auto algorithm = StrongDigestAlgorithm(SignerDigestAlgorithm());
        const auto messageDigest = SignedMessageDigest();
        if (!signerCertificate || !algorithm || !messageDigest) {
            return false;
        }
        // The system checks the signature over the signed attributes; the digest they carry is
        // held here to the content the caller read.
        const std::vector<std::uint8_t> digest = DigestOf(*algorithm, {&signedContent, 1});
        if (digest.empty() || !std::ranges::equal(digest, *messageDigest)) {
            return false;
        }
        CMSG_CTRL_VERIFY_SIGNATURE_EX_PARA para{};
        para.cbSize = sizeof para;
        para.dwSignerIndex = 0;
        para.dwSignerType = CMSG_VERIFY_SIGNER_CERT;
        para.pvSigner = const_cast<CERT_CONTEXT*>(m_certificates[*signerCertificate].get());
        return CryptMsgControl(Message(), 0, CMSG_CTRL_VERIFY_SIGNATURE_EX, &para) != FALSE;
    }

    std::optional<std::size_t> SignerCertificate() const override {
        const auto id = Param(Message(), CMSG_SIGNER_CERT_INFO_PARAM);
        if (!id || id->size() < sizeof(CERT_INFO)) {
            return std::nullopt;
        }
        const auto* signer = reinterpret_cast<const CERT_INFO*>(id->data());
        const auto issuer = CanonicalNameOf(Bytes(signer->Issuer));
        for (std::size_t i = 0; issuer && i < m_certificates.size(); ++i) {
            const CERT_INFO* info = m_certificates[i]->pCertInfo;
            if (m_facts[i].issuer == issuer &&
                CertCompareIntegerBlob(const_cast<CRYPT_INTEGER_BLOB*>(&signer->SerialNumber),
                                       const_cast<CRYPT_INTEGER_BLOB*>(&info->SerialNumber))) {
                return i;
            }
        }
        return std::nullopt;
    }

    std::size_t CertificateCount() const override { return m_certificates.size(); }

    bool SelfSigned(std::size_t certificate) const override {
        const auto context = const_cast<CERT_CONTEXT*>(m_certificates[certificate].get());
        return CryptVerifyCertificateSignatureEx(0, X509_ASN_ENCODING, CRYPT_VERIFY_CERT_SIGN_SUBJECT_CERT, context,
                                                 CRYPT_VERIFY_CERT_SIGN_ISSUER_CERT, context, 0, nullptr) != FALSE;
    }

    CertificateUsage Usage(std::size_t index) const override {
        const CertificateFacts& facts = m_facts[index];
        CertificateUsage usage;
        usage.hasExtendedUsage = facts.hasExtendedUsage;
        usage.codeSigning =
            std::ranges::find(facts.extendedUsage, szOID_PKIX_KP_CODE_SIGNING) != facts.extendedUsage.end();
        usage.anyExtendedUsage = std::ranges::find(facts.extendedUsage, "2.5.29.37.0") != facts.extendedUsage.end();
        usage.hasKeyUsage = facts.hasKeyUsage;
        usage.digitalSignature = (facts.keyUsage & CERT_DIGITAL_SIGNATURE_KEY_USAGE) != 0;
        return usage;
    }

    NameComparison CompareSubject(std::size_t certificate, const std::vector<NameAttribute>& name) const override {
        const auto expected = CanonicalNameOf(name);
        if (!expected) {
            return NameComparison::Unreadable;
        }
        return m_facts[certificate].subject == expected ? NameComparison::Same : NameComparison::Different;
    }

    std::variant<std::vector<std::size_t>, std::string> Chain(std::size_t signer,
                                                              const std::vector<std::size_t>& anchors) const override;

private:
    HCRYPTMSG Message() const { return m_message.get(); }

    const CMSG_SIGNER_INFO* Signer() const {
        return m_signerInfo && m_signerInfo->size() >= sizeof(CMSG_SIGNER_INFO)
                   ? reinterpret_cast<const CMSG_SIGNER_INFO*>(m_signerInfo->data())
                   : nullptr;
    }

    // The digest that the first signer's signed attributes carry.
    std::optional<std::vector<std::uint8_t>> SignedMessageDigest() const {
        const CMSG_SIGNER_INFO* signer = Signer();
        for (DWORD i = 0; signer != nullptr && i < signer->AuthAttrs.cAttr; ++i) {
            const CRYPT_ATTRIBUTE& attribute = signer->AuthAttrs.rgAttr[i];
            if (std::string_view(attribute.pszObjId) != kMessageDigestOid || attribute.cValue == 0) {
                continue;
            }
            DerReader value(Bytes(attribute.rgValue[0]));
            const auto digest = value.Next(kDerOctetString);
            if (!digest || !value.AtEnd()) {
                return std::nullopt;
            }
            return std::vector<std::uint8_t>(digest->value.begin(), digest->value.end());
        }
        return std::nullopt;
    }

    // Whether `issuer` names itself the issuer of `subject`: names, key identifiers, serial.
    bool LikelyIssued(std::size_t issuer, std::size_t subject) const {
        const CertificateFacts& i = m_facts[issuer];
        const CertificateFacts& s = m_facts[subject];
        if (!i.subject || !s.issuer || *i.subject != *s.issuer) {
            return false;
        }
        if (s.authorityKeyId && i.subjectKeyId && *s.authorityKeyId != *i.subjectKeyId) {
            return false;
        }
        if (s.authoritySerial) {
            CRYPT_INTEGER_BLOB serial{static_cast<DWORD>(s.authoritySerial->size()),
                                      const_cast<BYTE*>(s.authoritySerial->data())};
            if (!CertCompareIntegerBlob(&serial, &m_certificates[issuer]->pCertInfo->SerialNumber)) {
                return false;
            }
        }
        return true;
    }

    std::optional<std::size_t> FindIssuer(std::size_t subject, const std::vector<std::size_t>& anchors,
                                          const std::vector<std::size_t>& chain) const;
    std::optional<std::string> SignatureOrTimeError(const std::vector<std::size_t>& chain) const;

    MessagePtr m_message;
    std::vector<CertificatePtr> m_certificates;
    std::vector<CertificateFacts> m_facts;
    std::string m_contentType;
    std::vector<std::uint8_t> m_content;
    std::size_t m_signerCount = 0;
    std::optional<std::vector<std::uint8_t>> m_signerInfo;
};

// The anchors first, then the others in the order the signature carries them; of those that name
// themselves the issuer, one valid now if there is one.
std::optional<std::size_t> CryptoApiSignedData::FindIssuer(std::size_t subject, const std::vector<std::size_t>& anchors,
                                                           const std::vector<std::size_t>& chain) const {
    std::vector<std::size_t> candidates = anchors;
    for (std::size_t i = 0; i < m_certificates.size(); ++i) {
        if (std::ranges::find(anchors, i) == anchors.end()) {
            candidates.push_back(i);
        }
    }
    std::optional<std::size_t> found;
    for (const std::size_t candidate : candidates) {
        if (std::ranges::find(chain, candidate) != chain.end() || !LikelyIssued(candidate, subject)) {
            continue;
        }
        if (CertVerifyTimeValidity(nullptr, m_certificates[candidate]->pCertInfo) == 0) {
            return candidate;
        }
        found = found.value_or(candidate);
    }
    return found;
}

// From the anchor down: each certificate's signature by the one above it, and its dates.
std::optional<std::string> CryptoApiSignedData::SignatureOrTimeError(const std::vector<std::size_t>& chain) const {
    for (std::size_t n = chain.size(); n-- > 0;) {
        PCCERT_CONTEXT certificate = m_certificates[chain[n]].get();
        if (n + 1 < chain.size() && !CryptVerifyCertificateSignatureEx(
                                        0, X509_ASN_ENCODING, CRYPT_VERIFY_CERT_SIGN_SUBJECT_CERT,
                                        const_cast<CERT_CONTEXT*>(certificate), CRYPT_VERIFY_CERT_SIGN_ISSUER_CERT,
                                        const_cast<CERT_CONTEXT*>(m_certificates[chain[n + 1]].get()), 0, nullptr)) {
            return std::string("certificate signature failure");
        }
        const LONG time = CertVerifyTimeValidity(nullptr, certificate->pCertInfo);
        if (time < 0) {
            return std::string("certificate is not yet valid");
        }
        if (time > 0) {
            return std::string("certificate has expired");
        }
    }
    return std::nullopt;
}

std::variant<std::vector<std::size_t>, std::string>
CryptoApiSignedData::Chain(std::size_t signer, const std::vector<std::size_t>& anchors) const {
    std::vector<std::size_t> chain{signer};
    while (std::ranges::find(anchors, chain.back()) == anchors.end()) {
        // A certificate that issued itself and is no anchor ends the search.
        if (LikelyIssued(chain.back(), chain.back())) {
            return std::string(chain.size() == 1 ? "self-signed certificate"
                                                 : "self-signed certificate in certificate chain");
        }
        const auto issuer = FindIssuer(chain.back(), anchors, chain);
        if (!issuer) {
            return std::string("unable to get local issuer certificate");
        }
        chain.push_back(*issuer);
    }
    if (auto error = SignatureOrTimeError(chain)) {
        return *error;
    }
    return chain;
}

const wchar_t* AlgorithmName(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::Sha256: return BCRYPT_SHA256_ALGORITHM;
    case DigestAlgorithm::Sha384: return BCRYPT_SHA384_ALGORITHM;
    case DigestAlgorithm::Sha512: break;
    }
    return BCRYPT_SHA512_ALGORITHM;
}

struct AlgorithmCloser {
    void operator()(BCRYPT_ALG_HANDLE algorithm) const { BCryptCloseAlgorithmProvider(algorithm, 0); }
};
struct HashDestroyer {
    void operator()(BCRYPT_HASH_HANDLE hash) const { BCryptDestroyHash(hash); }
};

} // namespace

std::vector<std::uint8_t> DigestOf(DigestAlgorithm algorithm, std::span<const std::span<const std::uint8_t>> pieces) {
    BCRYPT_ALG_HANDLE provider = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&provider, AlgorithmName(algorithm), nullptr, 0))) {
        return {};
    }
    const std::unique_ptr<void, AlgorithmCloser> providerOwner(provider);
    DWORD length = 0;
    ULONG written = 0;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!BCRYPT_SUCCESS(BCryptGetProperty(provider, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length),
                                          sizeof length, &written, 0)) ||
        !BCRYPT_SUCCESS(BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0))) {
        return {};
    }
    const std::unique_ptr<void, HashDestroyer> hashOwner(hash);
    for (const auto piece : pieces) {
        for (std::size_t at = 0; at < piece.size();) {
            const auto chunk = static_cast<ULONG>(std::min<std::size_t>(piece.size() - at, ULONG_MAX));
            if (!BCRYPT_SUCCESS(BCryptHashData(hash, const_cast<PUCHAR>(piece.data() + at), chunk, 0))) {
                return {};
            }
            at += chunk;
        }
    }
    std::vector<std::uint8_t> digest(length);
    if (!BCRYPT_SUCCESS(BCryptFinishHash(hash, digest.data(), length, 0))) {
        return {};
    }
    return digest;
}

std::optional<std::string> SignatureCheckUnavailable() {
    return std::nullopt;
}

std::unique_ptr<SignedData> DecodeSignedData(std::span<const std::uint8_t> der) {
    if (std::uint64_t{der.size()} > ULONG_MAX) {
        return nullptr;
    }
    MessagePtr message(CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr));
    if (!message || !CryptMsgUpdate(message.get(), der.data(), static_cast<DWORD>(der.size()), TRUE) ||
        DwordParam(message.get(), CMSG_TYPE_PARAM) != CMSG_SIGNED) {
        return nullptr;
    }
    // A certificate that cannot be read makes the whole signature unreadable.
    std::vector<CertificatePtr> certificates;
    const DWORD count = DwordParam(message.get(), CMSG_CERT_COUNT_PARAM).value_or(0);
    for (DWORD i = 0; i < count; ++i) {
        const auto encoded = Param(message.get(), CMSG_CERT_PARAM, i);
        CertificatePtr certificate(encoded ? CertCreateCertificateContext(X509_ASN_ENCODING, encoded->data(),
                                                                          static_cast<DWORD>(encoded->size()))
                                           : nullptr);
        if (!certificate) {
            return nullptr;
        }
        certificates.push_back(std::move(certificate));
    }
    return std::make_unique<CryptoApiSignedData>(std::move(message), std::move(certificates));
}

} // namespace norvane
