/*
 * Decodes a signed PKCS#7 message with CryptoAPI and computes digests with CNG. DecodeSignedData
 * opens the message, reads its certificates in order and gives both to CryptoApiSignedData, whose
 * constructor copies out the content type, content and first signer once. Certificate indices
 * refer to that vector throughout. SignatureVerifies joins two checks that mean little apart: the
 * content's digest against the signed attribute, and the signature over the attributes.
 */
#include "platform/CodeSignature.h"

#include "platform/CertificateName.h"
#include "platform/DerReader.h"

#include <windows.h>

#include <bcrypt.h>
#include <wincrypt.h>

#include <algorithm>
#include <climits>

// CryptoAPI and CNG: Debian has no libcrypto for mingw-w64, and the system's own crypto needs no
// DLL beside the program. Only parsing, hashing and signature arithmetic come from there: the chain
// is built and judged by the caller, as the system's trust engine (and Wine's) would trust other roots.

namespace norvane {
namespace {

// The message is PKCS#7 and the certificates in it are X.509, so decoding names both encodings.
constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
// Dotted text, as CryptoAPI gives the OIDs of attributes.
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

// A view only: it is valid as long as the structure that the blob belongs to.
std::span<const std::uint8_t> Bytes(const CRYPT_DATA_BLOB& blob) {
    return {blob.pbData, blob.cbData};
}

// A parameter of a decoded message; nothing when it has none.
std::optional<std::vector<std::uint8_t>> Param(HCRYPTMSG message, DWORD type, DWORD index = 0) {
    // The first call, with no buffer, asks for the size, and the second fills the buffer.
    DWORD size = 0;
    if (!CryptMsgGetParam(message, type, index, nullptr, &size)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(size);
    // An empty vector may have a null data(), which would turn this call into another question
    // about the size, so size 0 skips it.
    if (size != 0 && !CryptMsgGetParam(message, type, index, data.data(), &size)) {
        return std::nullopt;
    }
    // The second call may report fewer bytes than the first. Shrinking does not move the buffer,
    // which matters because the structures read this way hold pointers into it.
    data.resize(size);
    return data;
}

std::optional<DWORD> DwordParam(HCRYPTMSG message, DWORD type) {
    DWORD value = 0;
    DWORD size = sizeof value;
    // A parameter of another size is refused, as `value` would then be filled only in part.
    if (!CryptMsgGetParam(message, type, 0, &value, &size) || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

// Holds the message open for the signature check and answers the rest from copies made at
// construction. Only the first signer is looked at.
class CryptoApiSignedData final : public SignedData {
public:
    CryptoApiSignedData(MessagePtr message, std::vector<CertificatePtr> certificates)
        : m_message(std::move(message)), m_certificates(std::move(certificates)) {
        // The parameter is a C string with its terminator: for "1.2.3" it has six bytes, and
        // std::find stops at the zero so that five are kept.
        if (const auto type = Param(Message(), CMSG_INNER_CONTENT_TYPE_PARAM)) {
            m_contentType.assign(type->begin(), std::find(type->begin(), type->end(), 0));
        }
        // A message without content gives an empty vector, so Content() cannot tell absent from
        // empty.
        m_content = Param(Message(), CMSG_CONTENT_PARAM).value_or(std::vector<std::uint8_t>());
        m_signerCount = DwordParam(Message(), CMSG_SIGNER_COUNT_PARAM).value_or(0);
        if (m_signerCount > 0) {
            // Kept as raw bytes, since the CMSG_SIGNER_INFO at the front points to data further on
            // in the same buffer.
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

    // Needs the signer's certificate among those carried, a digest algorithm that
    // StrongDigestAlgorithm accepts and a digest in the signed attributes; without any one of them
    // the answer is false.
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
        // DigestOf returns an empty vector on failure. Refusing that here keeps a failed hash from
        // equalling an attribute that holds an empty digest.
        if (digest.empty() || !std::ranges::equal(digest, *messageDigest)) {
            return false;
        }
        // Signer 0 is the one whose attributes were compared above, so both checks concern the
        // same signer. `dwSignerType` tells the system that `pvSigner` is a certificate context.
        CMSG_CTRL_VERIFY_SIGNATURE_EX_PARA para{};
        para.cbSize = sizeof para;
        para.dwSignerIndex = 0;
        para.dwSignerType = CMSG_VERIFY_SIGNER_CERT;
        para.pvSigner = const_cast<CERT_CONTEXT*>(m_certificates[*signerCertificate].get());
        return CryptMsgControl(Message(), 0, CMSG_CTRL_VERIFY_SIGNATURE_EX, &para) != FALSE;
    }

    // Finds the certificate by issuer and serial number, the pair by which a PKCS#7 signer names
    // it. The first match in message order wins.
    std::optional<std::size_t> SignerCertificate() const override {
        const auto id = Param(Message(), CMSG_SIGNER_CERT_INFO_PARAM);
        if (!id || id->size() < sizeof(CERT_INFO)) {
            return std::nullopt;
        }
        const auto* signer = reinterpret_cast<const CERT_INFO*>(id->data());
        const auto issuer = CanonicalNameOf(Bytes(signer->Issuer));
        // The loop does not run without a readable issuer: an empty optional would compare equal
        // to that of a certificate whose own issuer name cannot be read.
        for (std::size_t i = 0; issuer && i < m_certificates.size(); ++i) {
            const CERT_INFO* info = m_certificates[i]->pCertInfo;
            // The serials are compared as integers, and the casts are there because the function
            // takes non-const pointers it does not write through.
            if (CanonicalNameOf(Bytes(info->Issuer)) == issuer &&
                CertCompareIntegerBlob(const_cast<CRYPT_INTEGER_BLOB*>(&signer->SerialNumber),
                                       const_cast<CRYPT_INTEGER_BLOB*>(&info->SerialNumber))) {
                return i;
            }
        }
        return std::nullopt;
    }

    std::size_t CertificateCount() const override { return m_certificates.size(); }

    // Checks only that the issuer's key made the subject's signature; names, dates and extensions
    // play no part. With equal indices it checks a self-signature. Both indices must be below
    // CertificateCount().
    bool IssuedBy(std::size_t subject, std::size_t issuer) const override {
        return CryptVerifyCertificateSignatureEx(
                   0, X509_ASN_ENCODING, CRYPT_VERIFY_CERT_SIGN_SUBJECT_CERT,
                   const_cast<CERT_CONTEXT*>(m_certificates[subject].get()), CRYPT_VERIFY_CERT_SIGN_ISSUER_CERT,
                   const_cast<CERT_CONTEXT*>(m_certificates[issuer].get()), 0, nullptr) != FALSE;
    }

    // The system's trust engine would trust its own roots: the caller's walk is the whole check.
    std::optional<std::string> SystemChainError(std::size_t, std::size_t) const override { return std::nullopt; }

private:
    HCRYPTMSG Message() const { return m_message.get(); }

    // Null when there is no signer or the bytes are too few for the structure. The pointer leads
    // into `m_signerInfo` and is valid as long as that is unchanged.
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
            // The string_view makes this a comparison of text, not of pointers. An attribute
            // without values is passed over, as `rgValue[0]` below would not exist.
            if (std::string_view(attribute.pszObjId) != kMessageDigestOid || attribute.cValue == 0) {
                continue;
            }
            DerReader value(Bytes(attribute.rgValue[0]));
            const auto digest = value.Next(kDerOctetString);
            // The value must be exactly one OCTET STRING: 04 20 and 32 more bytes give a 32-byte
            // digest, while one byte after that gives nothing. A malformed value ends the search;
            // later attributes are not tried.
            if (!digest || !value.AtEnd()) {
                return std::nullopt;
            }
            return std::vector<std::uint8_t>(digest->value.begin(), digest->value.end());
        }
        return std::nullopt;
    }

    MessagePtr m_message;
    // In message order and without gaps or nulls, so a position here is the certificate's index.
    std::vector<CertificatePtr> m_certificates;
    std::string m_contentType;
    std::vector<std::uint8_t> m_content;
    std::size_t m_signerCount = 0;
    // The CMSG_SIGNER_INFO of signer 0 with the data it points to; empty when the message has no
    // signer or it cannot be read.
    std::optional<std::vector<std::uint8_t>> m_signerInfo;
};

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

// Hashes the pieces as one run of bytes; an empty vector means that some step failed.
std::vector<std::uint8_t> DigestOf(DigestAlgorithm algorithm, std::span<const std::span<const std::uint8_t>> pieces) {
    BCRYPT_ALG_HANDLE provider = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&provider, AlgorithmName(algorithm), nullptr, 0))) {
        return {};
    }
    const std::unique_ptr<void, AlgorithmCloser> providerOwner(provider);
    DWORD length = 0;
    ULONG written = 0;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // The digest's size is asked of the provider, not assumed. Creating the hash with no buffer of
    // ours leaves its memory to CNG.
    if (!BCRYPT_SUCCESS(BCryptGetProperty(provider, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length),
                                          sizeof length, &written, 0)) ||
        !BCRYPT_SUCCESS(BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0))) {
        return {};
    }
    // Declared after `providerOwner` and so destroyed before it: the hash goes before the provider
    // it came from is closed.
    const std::unique_ptr<void, HashDestroyer> hashOwner(hash);
    for (const auto piece : pieces) {
        for (std::size_t at = 0; at < piece.size();) {
            // BCryptHashData takes a 32-bit length, so a longer piece goes in parts: 5,000,000,000
            // bytes become 4,294,967,295 and then 705,032,705. An empty piece makes no call at
            // all.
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

// CryptoAPI and CNG are part of Windows, so there is no library whose loading could fail here.
std::optional<std::string> SignatureCheckUnavailable() {
    return std::nullopt;
}

std::unique_ptr<SignedData> DecodeSignedData(std::span<const std::uint8_t> der) {
    // CryptMsgUpdate takes a DWORD; a larger size would be cut by the cast below.
    if (std::uint64_t{der.size()} > ULONG_MAX) {
        return nullptr;
    }
    MessagePtr message(CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr));
    // TRUE marks this as the last piece, so the message must be complete in `der`. A type that
    // cannot be read is an empty optional, which differs from CMSG_SIGNED and is refused too.
    if (!message || !CryptMsgUpdate(message.get(), der.data(), static_cast<DWORD>(der.size()), TRUE) ||
        DwordParam(message.get(), CMSG_TYPE_PARAM) != CMSG_SIGNED) {
        return nullptr;
    }
    // A certificate that cannot be read makes the whole signature unreadable.
    std::vector<CertificatePtr> certificates;
    // A count that cannot be read is taken as no certificates; SignerCertificate() then finds
    // nothing and SignatureVerifies() is false.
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
