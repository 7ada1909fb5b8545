/*
 * Decodes a DER PKCS#7 message through the libcrypto that is loaded at run time, and answers
 * questions about its content, first signer and certificates. DecodeSignedData accepts signedData
 * only and hands the parsed structure to OpensslSignedData, whose methods read `d.sign` without
 * testing it again. Certificates are named by their index in the message's own stack, and every
 * pointer or span taken from the structure is borrowed from it. DigestOf and DecodeSignedData test
 * Crypto() themselves before they use C().
 */
#include "platform/CodeSignature.h"

#include "platform/CryptoLibrary.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace norvane {
namespace {

// Only called once Crypto() has loaded: the signature check asks SignatureCheckUnavailable() first.
const CryptoLibrary& C() {
    return *Crypto();
}

// `Free` is a member of the function table, so the function to call is looked up at deletion and
// the deleter itself holds no state.
template <auto Free> struct Deleter {
    template <typename T> void operator()(T* p) const { (C().*Free)(p); }
};
using Pkcs7Ptr = std::unique_ptr<PKCS7, Deleter<&CryptoLibrary::PKCS7_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<&CryptoLibrary::BIO_free_all>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, Deleter<&CryptoLibrary::EVP_MD_CTX_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<&CryptoLibrary::X509_STORE_free>>;
using StoreCtxPtr = std::unique_ptr<X509_STORE_CTX, Deleter<&CryptoLibrary::X509_STORE_CTX_free>>;

// The typed stack accessors of the headers, through the loaded library's untyped ones.
template <typename Stack> int StackCount(const Stack* stack) {
    // A null stack counts as -1, which is why callers clamp the result or compare it with `< 1`.
    return C().OPENSSL_sk_num(reinterpret_cast<const OPENSSL_STACK*>(stack));
}
// Null for a null stack or an index out of range; otherwise the element still belongs to its
// owner.
template <typename Element, typename Stack> Element* StackAt(const Stack* stack, int index) {
    return static_cast<Element*>(C().OPENSSL_sk_value(reinterpret_cast<const OPENSSL_STACK*>(stack), index));
}
// Frees the stack alone: the certificates in it belong to the PKCS7 they came from.
struct SignerStackDeleter {
    void operator()(STACK_OF(X509) * stack) const { C().OPENSSL_sk_free(reinterpret_cast<OPENSSL_STACK*>(stack)); }
};
using SignerStackPtr = std::unique_ptr<STACK_OF(X509), SignerStackDeleter>;

const EVP_MD* Md(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::Sha256: return C().EVP_sha256();
    case DigestAlgorithm::Sha384: return C().EVP_sha384();
    case DigestAlgorithm::Sha512: break;
    }
    return C().EVP_sha512();
}

// The last argument asks for digits instead of a name. OBJ_obj2txt returns the length the full
// text needs, so a result of 80 or more means the text was cut to fit; that gives an empty string,
// not a shortened OID that could match another.
std::string DottedText(const ASN1_OBJECT* object) {
    char text[80];
    const int length = C().OBJ_obj2txt(text, sizeof text, object, 1);
    return length > 0 && static_cast<std::size_t>(length) < sizeof text ? std::string(text) : std::string();
}

// Owns one parsed message and works out each answer on demand, caching nothing. Spans from
// Content() end with this object.
class OpensslSignedData final : public SignedData {
public:
    explicit OpensslSignedData(Pkcs7Ptr p7) : m_p7(std::move(p7)) {}
    // Failed parses leave entries behind that would otherwise pile up on this thread.
    ~OpensslSignedData() override { C().ERR_clear_error(); }
    OpensslSignedData(const OpensslSignedData&) = delete;
    OpensslSignedData& operator=(const OpensslSignedData&) = delete;

    std::string ContentType() const override {
        const PKCS7* inner = m_p7->d.sign->contents;
        return inner == nullptr ? std::string() : DottedText(inner->type);
    }

    std::span<const std::uint8_t> Content() const override {
        const PKCS7* inner = m_p7->d.sign->contents;
        // The content of a type that PKCS#7 itself defines is held in another form.
        constexpr int kPkcs7Types[] = {NID_pkcs7_data,      NID_pkcs7_signed,
                                       NID_pkcs7_enveloped, NID_pkcs7_signedAndEnveloped,
                                       NID_pkcs7_digest,    NID_pkcs7_encrypted};
        if (inner == nullptr || std::ranges::find(kPkcs7Types, C().OBJ_obj2nid(inner->type)) != std::end(kPkcs7Types)) {
            return {};
        }
        // A type unknown to PKCS#7 is held as a generic ASN1_TYPE, a union whose `type` must be
        // checked before `value.sequence` may be read.
        const ASN1_TYPE* other = inner->d.other;
        if (other == nullptr || other->type != V_ASN1_SEQUENCE || other->value.sequence == nullptr) {
            return {};
        }
        // An ASN1_TYPE keeps a SEQUENCE in encoded form, so the span starts at its tag and length
        // bytes.
        return {other->value.sequence->data, static_cast<std::size_t>(other->value.sequence->length)};
    }

    std::size_t SignerCount() const override {
        // Without the clamp, the -1 of a missing stack would turn into a huge unsigned count.
        return static_cast<std::size_t>(std::max(StackCount(SignerInfos()), 0));
    }

    std::string SignerDigestAlgorithm() const override {
        if (Signer() == nullptr) {
            return {};
        }
        const ASN1_OBJECT* oid = nullptr;
        C().X509_ALGOR_get0(&oid, nullptr, nullptr, Signer()->digest_alg);
        return DottedText(oid);
    }

    // Checks the first signer's message against `signedContent`, with signer certificates taken
    // from the message itself. Who issued them is left to IssuedBy and SystemChainError.
    bool SignatureVerifies(std::span<const std::uint8_t> signedContent) const override {
        // With no digest to set up, PKCS7_verify takes our BIO for its own and frees it.
        if (signedContent.size() > static_cast<std::size_t>(INT_MAX) || StackCount(m_p7->d.sign->md_algs) < 1) {
            return false;
        }
        // PKCS7_verify copies a plain memory BIO into one of its own and leaks that copy when the
        // signature names a digest it cannot set up; behind a null filter it reads ours directly.
        BIO* memory = C().BIO_new_mem_buf(signedContent.data(), static_cast<int>(signedContent.size()));
        BIO* filter = C().BIO_new(C().BIO_f_null());
        // The two BIOs are not joined yet, so each has to be freed by itself; BIO_free accepts
        // null.
        if (memory == nullptr || filter == nullptr) {
            C().BIO_free(memory);
            C().BIO_free(filter);
            return false;
        }
        // BIO_push returns the filter as head of the chain, and from here one BIO_free_all
        // releases both.
        const BioPtr content(C().BIO_push(filter, memory));
        // The chain is the caller's to check, against its pin, not against a system store.
        return C().PKCS7_verify(m_p7.get(), nullptr, nullptr, content.get(), nullptr, PKCS7_NOVERIFY) == 1;
    }

    std::optional<std::size_t> SignerCertificate() const override {
        const SignerStackPtr signers(C().PKCS7_get0_signers(m_p7.get(), nullptr, 0));
        if (!signers || StackCount(signers.get()) < 1) {
            return std::nullopt;
        }
        // PKCS7_get0_signers hands back pointers into the message's own certificates, so IndexOf
        // can find the signer by address.
        return IndexOf(StackAt<X509>(signers.get(), 0));
    }

    std::size_t CertificateCount() const override {
        return static_cast<std::size_t>(std::max(StackCount(Certificates()), 0));
    }

    // Asks whether one carried certificate directly signed another, by a store that holds `issuer`
    // alone and no further certificates. Validity dates are left out of this question.
    bool IssuedBy(std::size_t subject, std::size_t issuer) const override {
        const StorePtr store(C().X509_STORE_new());
        const StoreCtxPtr ctx(C().X509_STORE_CTX_new());
        // Trusted as it is, `issuer` checks the signature below it; its own only when asked.
        constexpr unsigned long kFlags =
            X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_CHECK_SS_SIGNATURE | X509_V_FLAG_NO_CHECK_TIME;
        // The chain length ties the answer to the pair asked about: subject 0 with issuer 2 must
        // give a chain of two, and a certificate checked against itself a chain of one.
        return store && ctx && C().X509_STORE_set_flags(store.get(), kFlags) == 1 &&
               C().X509_STORE_add_cert(store.get(), At(issuer)) == 1 &&
               C().X509_STORE_CTX_init(ctx.get(), store.get(), At(subject), nullptr) == 1 &&
               C().X509_verify_cert(ctx.get()) == 1 && C().X509_STORE_CTX_get0_chain(ctx.get()) != nullptr &&
               StackCount(C().X509_STORE_CTX_get0_chain(ctx.get())) == (subject == issuer ? 1 : 2);
    }

    // Nothing means success; a text says why the chain failed. Unlike IssuedBy, this passes all
    // carried certificates as possible intermediates and leaves the check of validity dates on.
    std::optional<std::string> SystemChainError(std::size_t signer, std::size_t anchor) const override {
        const StorePtr store(C().X509_STORE_new());
        const StoreCtxPtr ctx(C().X509_STORE_CTX_new());
        // The anchor is the only trust there is, whether the signer's own certificate or a CA's.
        if (!store || !ctx || C().X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN) != 1 ||
            C().X509_STORE_add_cert(store.get(), At(anchor)) != 1 ||
            C().X509_STORE_CTX_init(ctx.get(), store.get(), At(signer), Certificates()) != 1) {
            return std::string("cannot set up certificate verification");
        }
        if (C().X509_verify_cert(ctx.get()) != 1) {
            // The error text is a static string of the library, copied here while `ctx` still
            // holds the error code.
            return std::string(C().X509_verify_cert_error_string(C().X509_STORE_CTX_get_error(ctx.get())));
        }
        return std::nullopt;
    }

private:
    STACK_OF(PKCS7_SIGNER_INFO) * SignerInfos() const { return C().PKCS7_get_signer_info(m_p7.get()); }
    // Null when the message has no signer; callers have to test it.
    PKCS7_SIGNER_INFO* Signer() const { return StackAt<PKCS7_SIGNER_INFO>(SignerInfos(), 0); }
    STACK_OF(X509) * Certificates() const { return m_p7->d.sign->cert; }
    X509* At(std::size_t index) const { return StackAt<X509>(Certificates(), static_cast<int>(index)); }

    // Compares addresses, not contents, so two equal copies of a certificate keep separate
    // indices.
    std::optional<std::size_t> IndexOf(const X509* certificate) const {
        for (int i = 0; i < StackCount(Certificates()); ++i) {
            if (StackAt<X509>(Certificates(), i) == certificate) {
                return static_cast<std::size_t>(i);
            }
        }
        return std::nullopt;
    }

    // Never null, and of type signedData with `d.sign` set: DecodeSignedData checks this before it
    // constructs the object.
    Pkcs7Ptr m_p7;
};

} // namespace

// Hashes the pieces as one run of bytes, so "ab" and "c" give the digest of "abc". An empty result
// means failure, since a real digest has at least 32 bytes.
std::vector<std::uint8_t> DigestOf(DigestAlgorithm algorithm, std::span<const std::span<const std::uint8_t>> pieces) {
    if (Crypto() == nullptr) {
        return {};
    }
    const MdCtxPtr ctx(C().EVP_MD_CTX_new());
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned length = 0;
    // Once `ok` is false, the short circuits skip all later calls, so a null context is never
    // used.
    bool ok = ctx && C().EVP_DigestInit_ex(ctx.get(), Md(algorithm), nullptr) == 1;
    for (const auto piece : pieces) {
        ok = ok && C().EVP_DigestUpdate(ctx.get(), piece.data(), piece.size()) == 1;
    }
    ok = ok && C().EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) == 1;
    // The buffer starts at the largest digest size, 64 bytes, and is cut to what was written: 32
    // for SHA-256, none after a failure.
    digest.resize(ok ? length : 0);
    return digest;
}

std::optional<std::string> SignatureCheckUnavailable() {
    if (Crypto() == nullptr) {
        return std::string("the system's libcrypto cannot be loaded");
    }
    return std::nullopt;
}

std::unique_ptr<SignedData> DecodeSignedData(std::span<const std::uint8_t> der) {
    // The test of Crypto() comes first because everything below goes through C(), which
    // dereferences it. The size limit is there because d2i_PKCS7 takes a `long`.
    if (Crypto() == nullptr || der.size() > static_cast<std::size_t>(LONG_MAX)) {
        return nullptr;
    }
    // d2i_PKCS7 advances the pointer it is given, so it gets a copy.
    const unsigned char* at = der.data();
    Pkcs7Ptr p7(C().d2i_PKCS7(nullptr, &at, static_cast<long>(der.size())));
    // `d` is a union: `d.sign` has a meaning only once the type is known to be signedData, hence
    // the order of the tests.
    if (!p7 || C().OBJ_obj2nid(p7->type) != NID_pkcs7_signed || p7->d.sign == nullptr) {
        // No object exists yet whose destructor would clear the error queue, so this path does it.
        C().ERR_clear_error();
        return nullptr;
    }
    return std::make_unique<OpensslSignedData>(std::move(p7));
}

} // namespace norvane
