#include "update/UpdaterAuthenticity.h"

#include "common/MakerSettings.h"
#include "common/TextRoutines.h"
#include "platform/CryptoLibrary.h"
#include "platform/WholeFile.h"
#include "update/AuthenticodeImage.h"

#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace norvane {
namespace {

constexpr std::string_view kSpcIndirectDataOid = "1.3.6.1.4.1.311.2.1.4";
constexpr std::string_view kSpcPeImageDataOid = "1.3.6.1.4.1.311.2.1.15";

using Sha256 = std::array<unsigned char, 32>;

// Only called once Crypto() has loaded: VerifyUpdaterAuthenticity checks that first.
const CryptoLibrary& C() {
    return *Crypto();
}

template <auto Free> struct Deleter {
    template <typename T> void operator()(T* p) const { (C().*Free)(p); }
};
using Pkcs7Ptr = std::unique_ptr<PKCS7, Deleter<&CryptoLibrary::PKCS7_free>>;
using X509SigPtr = std::unique_ptr<X509_SIG, Deleter<&CryptoLibrary::X509_SIG_free>>;
using Asn1ObjectPtr = std::unique_ptr<ASN1_OBJECT, Deleter<&CryptoLibrary::ASN1_OBJECT_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<&CryptoLibrary::BIO_free_all>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, Deleter<&CryptoLibrary::EVP_MD_CTX_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<&CryptoLibrary::X509_STORE_free>>;
using StoreCtxPtr = std::unique_ptr<X509_STORE_CTX, Deleter<&CryptoLibrary::X509_STORE_CTX_free>>;
using NamePtr = std::unique_ptr<X509_NAME, Deleter<&CryptoLibrary::X509_NAME_free>>;

// The typed stack accessors of the headers, through the loaded library's untyped ones.
template <typename Stack> int StackCount(const Stack* stack) {
    return C().OPENSSL_sk_num(reinterpret_cast<const OPENSSL_STACK*>(stack));
}
template <typename Element, typename Stack> Element* StackAt(const Stack* stack, int index) {
    return static_cast<Element*>(C().OPENSSL_sk_value(reinterpret_cast<const OPENSSL_STACK*>(stack), index));
}
struct SignerStackDeleter {
    void operator()(STACK_OF(X509) * stack) const { C().OPENSSL_sk_free(reinterpret_cast<OPENSSL_STACK*>(stack)); }
};
using SignerStackPtr = std::unique_ptr<STACK_OF(X509), SignerStackDeleter>;

AuthenticityResult NotAuthentic(std::string reason) {
    return {false, std::move(reason)};
}

std::optional<Sha256> ParsePin(std::string_view hex) {
    Sha256 pin{};
    std::size_t count = 0;
    int high = -1;
    for (const char c : hex) {
        if (c == ':') {
            continue;
        }
        const int value = HexDigitValue(c);
        if (value < 0 || (high >= 0 && count == pin.size())) {
            return std::nullopt;
        }
        if (high < 0) {
            high = value;
        } else {
            pin[count++] = static_cast<unsigned char>(high << 4 | value);
            high = -1;
        }
    }
    if (count != pin.size() || high >= 0) {
        return std::nullopt;
    }
    return pin;
}

bool HasOid(const ASN1_OBJECT* object, std::string_view oid) {
    char text[80];
    const int length = C().OBJ_obj2txt(text, sizeof text, object, 1);
    return length > 0 && static_cast<std::size_t>(length) < sizeof text && oid == text;
}

// Only digests that still resist collisions may vouch for the updater.
const EVP_MD* StrongDigest(const X509_ALGOR* algorithm) {
    const ASN1_OBJECT* oid = nullptr;
    C().X509_ALGOR_get0(&oid, nullptr, nullptr, algorithm);
    switch (C().OBJ_obj2nid(oid)) {
    case NID_sha256: return C().EVP_sha256();
    case NID_sha384: return C().EVP_sha384();
    case NID_sha512: return C().EVP_sha512();
    default: return nullptr;
    }
}

// SpcIndirectDataContent ::= SEQUENCE { data SpcAttributeTypeAndOptionalValue, messageDigest DigestInfo }
struct IndirectData {
    std::span<const unsigned char> signedContent; // the SEQUENCE's value, which the signer's digest covers
    const EVP_MD* digest = nullptr;
    std::vector<unsigned char> imageDigest;
};

std::optional<std::span<const unsigned char>> ReadSequence(const unsigned char*& at, const unsigned char* end) {
    long length = 0;
    int tag = 0, cls = 0;
    const int flags = C().ASN1_get_object(&at, &length, &tag, &cls, end - at);
    if (flags != V_ASN1_CONSTRUCTED || tag != V_ASN1_SEQUENCE || cls != V_ASN1_UNIVERSAL || length > end - at) {
        return std::nullopt;
    }
    std::span<const unsigned char> value(at, static_cast<std::size_t>(length));
    at += length;
    return value;
}

std::variant<IndirectData, std::string> ReadIndirectData(PKCS7* p7) {
    PKCS7* inner = p7->d.sign->contents;
    if (inner == nullptr || !HasOid(inner->type, kSpcIndirectDataOid)) {
        return std::string("the signature does not sign a PE image digest");
    }
    const ASN1_TYPE* other = inner->d.other;
    if (other == nullptr || other->type != V_ASN1_SEQUENCE || other->value.sequence == nullptr) {
        return std::string("malformed SpcIndirectDataContent");
    }
    const unsigned char* at = other->value.sequence->data;
    const unsigned char* const end = at + other->value.sequence->length;
    const auto content = ReadSequence(at, end);
    if (!content || at != end) {
        return std::string("malformed SpcIndirectDataContent");
    }
    at = content->data();
    const unsigned char* const contentEnd = at + content->size();
    const auto data = ReadSequence(at, contentEnd);
    if (!data) {
        return std::string("malformed SpcIndirectDataContent");
    }
    const unsigned char* typeAt = data->data();
    const Asn1ObjectPtr type(C().d2i_ASN1_OBJECT(nullptr, &typeAt, static_cast<long>(data->size())));
    if (!type || !HasOid(type.get(), kSpcPeImageDataOid)) {
        return std::string("the signed digest is not that of a PE image");
    }
    const X509SigPtr digestInfo(C().d2i_X509_SIG(nullptr, &at, contentEnd - at));
    if (!digestInfo || at != contentEnd) {
        return std::string("malformed image digest");
    }
    const X509_ALGOR* algorithm = nullptr;
    const ASN1_OCTET_STRING* digest = nullptr;
    C().X509_SIG_get0(digestInfo.get(), &algorithm, &digest);
    IndirectData result;
    result.signedContent = *content;
    result.digest = StrongDigest(algorithm);
    if (result.digest == nullptr) {
        return std::string("the image digest uses a weak or unknown algorithm");
    }
    const unsigned char* bytes = C().ASN1_STRING_get0_data(digest);
    result.imageDigest.assign(bytes, bytes + C().ASN1_STRING_length(digest));
    return result;
}

std::vector<unsigned char> ImageDigest(std::span<const std::uint8_t> file, const AuthenticodeLayout& layout,
                                       const EVP_MD* md) {
    const MdCtxPtr ctx(C().EVP_MD_CTX_new());
    std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
    unsigned length = 0;
    bool ok = ctx && C().EVP_DigestInit_ex(ctx.get(), md, nullptr) == 1;
    ForEachSignedRange(file, layout, [&](std::span<const std::uint8_t> piece) {
        ok = ok && C().EVP_DigestUpdate(ctx.get(), piece.data(), piece.size()) == 1;
    });
    ok = ok && C().EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) == 1;
    digest.resize(ok ? length : 0);
    return digest;
}

bool SignatureVerifies(PKCS7* p7, std::span<const unsigned char> signedContent) {
    if (signedContent.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    // PKCS7_verify copies a plain memory BIO into one of its own and leaks that copy when the
    // signature names a digest it cannot set up; behind a null filter it reads ours directly.
    BIO* memory = C().BIO_new_mem_buf(signedContent.data(), static_cast<int>(signedContent.size()));
    BIO* filter = C().BIO_new(C().BIO_f_null());
    if (memory == nullptr || filter == nullptr) {
        C().BIO_free(memory);
        C().BIO_free(filter);
        return false;
    }
    const BioPtr content(C().BIO_push(filter, memory));
    // The chain is checked below against the pin, not against a system store.
    return C().PKCS7_verify(p7, nullptr, nullptr, content.get(), nullptr, PKCS7_NOVERIFY) == 1;
}

// Everything in the signature that its signer did not sign: the certificates, the CRLs, the unsigned
// attributes (a timestamp, a nested signature) and the structure around them. A dual-signed
// updater carries a few certificates and two timestamps; more is a payload riding along.
std::optional<std::string> UnsignedDataError(std::size_t signatureBytes, std::size_t signedContentBytes,
                                             PKCS7_SIGNER_INFO* signer) {
    std::size_t signedBytes = signedContentBytes;
    for (int i = 0; i < StackCount(signer->auth_attr); ++i) {
        const int length = C().i2d_X509_ATTRIBUTE(StackAt<X509_ATTRIBUTE>(signer->auth_attr, i), nullptr);
        signedBytes += length > 0 ? static_cast<std::size_t>(length) : 0;
    }
    const std::size_t unsignedBytes = signatureBytes > signedBytes ? signatureBytes - signedBytes : 0;
    if (unsignedBytes > kLargestUnsignedSignatureBytes) {
        return "the signature carries " + std::to_string(unsignedBytes) +
               " bytes that its signer did not sign, more than " + std::to_string(kLargestUnsignedSignatureBytes);
    }
    return std::nullopt;
}

// "/type=value/type=value" in certificate order, as `openssl x509 -subject -nameopt compat` prints
// it: "\" takes the next character as it is, "\xHH" stands for one byte of the UTF-8 value.
NamePtr ParseSubject(std::string_view text) {
    NamePtr name(C().X509_NAME_new());
    if (!name || text.empty() || text.front() != '/') {
        return nullptr;
    }
    std::string type, value;
    bool inValue = false;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/') {
            if (!inValue || type.empty() || value.empty() ||
                C().X509_NAME_add_entry_by_txt(name.get(), type.c_str(), MBSTRING_UTF8,
                                               reinterpret_cast<const unsigned char*>(value.data()),
                                               static_cast<int>(value.size()), -1, 0) != 1) {
                return nullptr;
            }
            type.clear();
            value.clear();
            inValue = false;
            continue;
        }
        char c = text[i];
        if (c == '=' && !inValue) {
            inValue = true;
            continue;
        }
        if (c == '\\') {
            if (++i == text.size()) {
                return nullptr;
            }
            c = text[i];
            if (c == 'x' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
                c = static_cast<char>(HexDigitValue(text[i + 1]) << 4 | HexDigitValue(text[i + 2]));
                i += 2;
            }
        }
        (inValue ? value : type) += c;
    }
    return name;
}

bool Sha256Of(std::span<const unsigned char> bytes, Sha256& digest) {
    unsigned length = 0;
    return C().EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, C().EVP_sha256(), nullptr) == 1 &&
           length == digest.size();
}

// A pin names a certificate by its DER form, or any certificate for one key by its SubjectPublicKeyInfo.
bool MatchesPin(X509* certificate, const Sha256& pin) {
    Sha256 digest{};
    unsigned length = 0;
    if (C().X509_digest(certificate, C().EVP_sha256(), digest.data(), &length) == 1 && length == digest.size() &&
        digest == pin) {
        return true;
    }
    unsigned char* spki = nullptr;
    const int spkiLength = C().i2d_X509_PUBKEY(C().X509_get_X509_PUBKEY(certificate), &spki);
    const bool matches =
        spkiLength > 0 && Sha256Of({spki, static_cast<std::size_t>(spkiLength)}, digest) && digest == pin;
    C().CRYPTO_free(spki, OPENSSL_FILE, OPENSSL_LINE);
    return matches;
}

// A certificate limited to other uses cannot pass code signing on to the certificates below it:
// the chain from the signer (first) to the pinned anchor (last) is held to that between the two.
std::optional<std::string> IntermediateUsageError(STACK_OF(X509) * chain) {
    for (int i = 1; i + 1 < StackCount(chain); ++i) {
        X509* certificate = StackAt<X509>(chain, i);
        if ((C().X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE) &&
            !(C().X509_get_extended_key_usage(certificate) & (XKU_CODE_SIGN | XKU_ANYEKU))) {
            return std::string("a certificate between the pin and the signer is not for code signing");
        }
    }
    return std::nullopt;
}

std::optional<std::string> ChainError(X509* signer, const std::vector<X509*>& anchors, STACK_OF(X509) * certificates) {
    const StorePtr store(C().X509_STORE_new());
    const StoreCtxPtr ctx(C().X509_STORE_CTX_new());
    bool ok = store && ctx && C().X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN) == 1;
    // The pinned certificates are the only trust anchors, whether the signer's own or a CA's.
    for (X509* anchor : anchors) {
        ok = ok && C().X509_STORE_add_cert(store.get(), anchor) == 1;
    }
    if (!ok || C().X509_STORE_CTX_init(ctx.get(), store.get(), signer, certificates) != 1) {
        return std::string("cannot set up certificate verification");
    }
    if (C().X509_verify_cert(ctx.get()) != 1) {
        return std::string("the signer does not chain to a pinned certificate: ") +
               C().X509_verify_cert_error_string(C().X509_STORE_CTX_get_error(ctx.get()));
    }
    return IntermediateUsageError(C().X509_STORE_CTX_get0_chain(ctx.get()));
}

std::optional<std::string> CodeSigningError(X509* signer) {
    const std::uint32_t extensions = C().X509_get_extension_flags(signer);
    if (!(extensions & EXFLAG_XKUSAGE) || !(C().X509_get_extended_key_usage(signer) & XKU_CODE_SIGN) ||
        ((extensions & EXFLAG_KUSAGE) && !(C().X509_get_key_usage(signer) & KU_DIGITAL_SIGNATURE))) {
        return std::string("the signer's certificate is not for code signing");
    }
    return std::nullopt;
}

// A CA also issues certificates to others: only the maker's own name makes its signer the maker.
std::optional<std::string> SubjectError(X509* signer, std::string_view makerSubject) {
    if (makerSubject.empty()) {
        return std::string("a pinned CA needs the maker's signer subject");
    }
    const NamePtr maker = ParseSubject(makerSubject);
    if (!maker) {
        return std::string("the maker's signer subject cannot be read");
    }
    if (C().X509_NAME_cmp(C().X509_get_subject_name(signer), maker.get()) != 0) {
        return std::string("the signer's subject is not the maker's");
    }
    return std::nullopt;
}

std::optional<std::string> TrustError(X509* signer, STACK_OF(X509) * certificates, const Sha256& pin,
                                      const UpdaterTrust& trust) {
    const bool signerPinned = MatchesPin(signer, pin);
    std::vector<X509*> anchors;
    if (signerPinned) {
        anchors.push_back(signer);
    } else {
        for (int i = 0; i < StackCount(certificates); ++i) {
            if (MatchesPin(StackAt<X509>(certificates, i), pin)) {
                anchors.push_back(StackAt<X509>(certificates, i));
            }
        }
    }
    // Without a pinned certificate in the signature the store stays empty and nothing verifies.
    if (auto error = ChainError(signer, anchors, certificates)) {
        return error;
    }
    if (auto error = CodeSigningError(signer)) {
        return error;
    }
    return signerPinned ? std::nullopt : SubjectError(signer, trust.signerSubject);
}

AuthenticityResult Verify(std::span<const std::uint8_t> file, const Sha256& pin, const UpdaterTrust& trust) {
    auto located = LocateAuthenticodeSignature(file);
    if (auto* error = std::get_if<std::string>(&located)) {
        return NotAuthentic(std::move(*error));
    }
    const auto& layout = std::get<AuthenticodeLayout>(located);
    const unsigned char* der = layout.signedData.data();
    const Pkcs7Ptr p7(C().d2i_PKCS7(nullptr, &der, static_cast<long>(layout.signedData.size())));
    if (!p7 || C().OBJ_obj2nid(p7->type) != NID_pkcs7_signed || p7->d.sign == nullptr) {
        return NotAuthentic("the certificate table holds no PKCS#7 SignedData");
    }
    const auto derLength = static_cast<std::size_t>(der - layout.signedData.data());
    auto indirect = ReadIndirectData(p7.get());
    if (auto* error = std::get_if<std::string>(&indirect)) {
        return NotAuthentic(std::move(*error));
    }
    const auto& signedDigest = std::get<IndirectData>(indirect);
    if (ImageDigest(file, layout, signedDigest.digest) != signedDigest.imageDigest) {
        return NotAuthentic("the image digest does not match the signed digest: the file was altered");
    }
    STACK_OF(PKCS7_SIGNER_INFO)* signerInfos = C().PKCS7_get_signer_info(p7.get());
    if (StackCount(signerInfos) != 1) {
        return NotAuthentic("the signature must have exactly one signer");
    }
    PKCS7_SIGNER_INFO* signer = StackAt<PKCS7_SIGNER_INFO>(signerInfos, 0);
    if (StrongDigest(signer->digest_alg) == nullptr) {
        return NotAuthentic("the signer uses a weak or unknown digest algorithm");
    }
    if (auto error = UnsignedDataError(derLength, signedDigest.signedContent.size(), signer)) {
        return NotAuthentic(std::move(*error));
    }
    if (!SignatureVerifies(p7.get(), signedDigest.signedContent)) {
        return NotAuthentic("the PKCS#7 signature does not verify");
    }
    // A verified signature has found its signer's certificate; this only guards the index below.
    const SignerStackPtr signers(C().PKCS7_get0_signers(p7.get(), nullptr, 0));
    if (!signers || StackCount(signers.get()) < 1) {
        return NotAuthentic("the signer's certificate is missing");
    }
    if (auto error = TrustError(StackAt<X509>(signers.get(), 0), p7->d.sign->cert, pin, trust)) {
        return NotAuthentic(std::move(*error));
    }
    return {true, {}};
}

// Why the updater's file gave no bytes to check, for the log.
std::string ReadFaultText(ReadFault fault) {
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

UpdaterTrust MakerUpdaterTrust() {
    return {Maker().updaterCertSha256, Maker().updaterSignerSubject};
}

AuthenticityResult VerifyUpdaterAuthenticity(std::span<const std::uint8_t> exe, const UpdaterTrust& trust) {
    if (exe.size() > kLargestUpdaterBytes) {
        return NotAuthentic("the file is too large for an updater");
    }
    if (Crypto() == nullptr) {
        return NotAuthentic("the system's libcrypto cannot be loaded");
    }
    const auto pin = ParsePin(trust.pinSha256Hex);
    if (!pin) {
        return NotAuthentic("the pinned fingerprint is not a SHA-256 hex text");
    }
    AuthenticityResult result = Verify(exe, *pin, trust);
    // Failed parses leave entries behind that would otherwise pile up on this thread.
    C().ERR_clear_error();
    return result;
}

AuthenticityResult VerifyUpdaterAuthenticity(const std::filesystem::path& exe, const UpdaterTrust& trust) {
    // A FIFO or device under the updater's name would block or never end.
    const WholeFile file = ReadWholeFile(exe, Readable::RegularFile, kLargestUpdaterBytes);
    if (!file) {
        return NotAuthentic(ReadFaultText(file.fault));
    }
    return VerifyUpdaterAuthenticity(AsBytes(file.bytes), trust);
}

AuthenticityResult VerifyUpdaterAuthenticity(const std::filesystem::path& exe, std::string_view pinnedSha256Hex) {
    return VerifyUpdaterAuthenticity(exe, UpdaterTrust{std::string(pinnedSha256Hex), {}});
}

} // namespace norvane
