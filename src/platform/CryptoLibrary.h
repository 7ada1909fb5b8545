/*
 * Lets code call libcrypto through function pointers found at run time instead of linking against
 * it. One list, NORVANE_CRYPTO_FUNCTIONS, drives both halves: expanded here it declares the
 * members of CryptoLibrary, and expanded in the loader it looks up a symbol of the same name for
 * each member, so the two cannot drift apart. A caller asks Crypto() for the table, checks it for
 * null and then calls through its members. Loading is all or nothing, so a function added to the
 * list becomes a demand on the installed library: where it is missing, Crypto() returns null and
 * the other functions are lost too.
 */
#pragma once

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/stack.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace norvane {

// The libcrypto entry points that the updater's signature check calls, by their own names.
#define NORVANE_CRYPTO_FUNCTIONS(X)                                                                                    \
    X(BIO_f_null)                                                                                                      \
    X(BIO_free)                                                                                                        \
    X(BIO_free_all)                                                                                                    \
    X(BIO_new)                                                                                                         \
    X(BIO_new_mem_buf)                                                                                                 \
    X(BIO_push)                                                                                                        \
    X(CRYPTO_free)                                                                                                     \
    X(ERR_clear_error)                                                                                                 \
    X(EVP_DigestFinal_ex)                                                                                              \
    X(EVP_DigestInit_ex)                                                                                               \
    X(EVP_DigestUpdate)                                                                                                \
    X(EVP_MD_CTX_free)                                                                                                 \
    X(EVP_MD_CTX_new)                                                                                                  \
    X(EVP_sha256)                                                                                                      \
    X(EVP_sha384)                                                                                                      \
    X(EVP_sha512)                                                                                                      \
    X(OBJ_obj2nid)                                                                                                     \
    X(OBJ_obj2txt)                                                                                                     \
    X(OPENSSL_sk_free)                                                                                                 \
    X(OPENSSL_sk_num)                                                                                                  \
    X(OPENSSL_sk_value)                                                                                                \
    X(PKCS7_free)                                                                                                      \
    X(PKCS7_get0_signers)                                                                                              \
    X(PKCS7_get_signer_info)                                                                                           \
    X(PKCS7_verify)                                                                                                    \
    X(X509_ALGOR_get0)                                                                                                 \
    X(X509_NAME_add_entry_by_txt)                                                                                      \
    X(X509_NAME_cmp)                                                                                                   \
    X(X509_NAME_free)                                                                                                  \
    X(X509_NAME_new)                                                                                                   \
    X(X509_STORE_CTX_free)                                                                                             \
    X(X509_STORE_CTX_get0_chain)                                                                                       \
    X(X509_STORE_CTX_get_error)                                                                                        \
    X(X509_STORE_CTX_init)                                                                                             \
    X(X509_STORE_CTX_new)                                                                                              \
    X(X509_STORE_add_cert)                                                                                             \
    X(X509_STORE_free)                                                                                                 \
    X(X509_STORE_new)                                                                                                  \
    X(X509_STORE_set_flags)                                                                                            \
    X(X509_get_X509_PUBKEY)                                                                                            \
    X(X509_get_extended_key_usage)                                                                                     \
    X(X509_get_extension_flags)                                                                                        \
    X(X509_get_key_usage)                                                                                              \
    X(X509_get_subject_name)                                                                                           \
    X(X509_verify_cert)                                                                                                \
    X(X509_verify_cert_error_string)                                                                                   \
    X(d2i_PKCS7)                                                                                                       \
    X(i2d_X509)                                                                                                        \
    X(i2d_X509_ATTRIBUTE)                                                                                              \
    X(i2d_X509_PUBKEY)

// libcrypto, loaded at the first signature check: the window starts without it, as only the
// update service checks signatures.
struct CryptoLibrary {
// The pointer type comes from the OpenSSL declaration, so calls through the member are
// type-checked like direct ones. For example, BIO_free becomes a member named BIO_free of type
// decltype(&::BIO_free). The operand of decltype is never evaluated, so it leaves no link-time
// reference to libcrypto. The :: is needed because the member has the function's own name and must
// not be confused with it. A listed name must be a function that the library exports: typed stack
// helpers such as sk_X509_num exist only in the headers and dlsym could not find them, whereas
// OPENSSL_sk_num can be found.
#define NORVANE_CRYPTO_POINTER(name) decltype(&::name) name = nullptr;
    // Yields one member for each list entry, in list order; the semicolons come from the helper
    // macro, so none follows here. The members start as null, and Crypto() hands out a table only
    // once the loader has filled them all, so a caller that has checked the table need not check
    // single pointers. They are plain pointers, so the struct can be copied freely, and copies
    // stay valid because the library is not unloaded. The helper macro is undefined right after
    // use to keep it out of including files, while the list itself stays defined because the
    // loader expands it again.
    NORVANE_CRYPTO_FUNCTIONS(NORVANE_CRYPTO_POINTER)
#undef NORVANE_CRYPTO_POINTER
};

// The loaded library, the same for every caller and thread; none when the system's libcrypto
// cannot be loaded or lacks one of the entry points.
[[nodiscard]] const CryptoLibrary* Crypto();

} // namespace norvane
