#include "update/UpdaterAuthenticity.h"

#include "platform/DerReader.h"
#include "support/DerTree.h"
#include "support/SignedImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace norvane;
using norvane::test::AuthenticodeLine;
using norvane::test::Fixture;
using norvane::test::PutLe32;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes a path from the fixture root, unlike Line, which adds the authenticode folder itself.
Bytes Read(std::string_view fixture) {
    const std::string text = test::ReadFileBytes(Fixture(fixture));
    return {text.begin(), text.end()};
}

AuthenticityResult Verify(const Bytes& bytes, const UpdaterTrust& trust) {
    return VerifyUpdaterAuthenticity(std::span<const std::uint8_t>(bytes), trust);
}

// The test PKI's pins: the maker's CA and the maker's own signing certificate, each by
// certificate or by public key; a CA pin goes with the maker subject.
struct Trusts {
    std::string subject = AuthenticodeLine("test-signer.subject");
    UpdaterTrust ca{AuthenticodeLine("test-ca.sha256"), subject};
    UpdaterTrust caSpki{AuthenticodeLine("test-ca.spki.sha256"), subject};
    UpdaterTrust caAlone{AuthenticodeLine("test-ca.sha256"), ""};
    UpdaterTrust caWrongSubject{AuthenticodeLine("test-ca.sha256"),
                                "/O=Someone Else/CN=Norvane Test Code Signing (TEST ONLY)"};
    UpdaterTrust signer{AuthenticodeLine("test-signer.sha256"), ""};
    UpdaterTrust signerSpki{AuthenticodeLine("test-signer.spki.sha256"), ""};
    UpdaterTrust webCa{AuthenticodeLine("web-ca.sha256"), subject};
    UpdaterTrust webCaSpki{AuthenticodeLine("web-ca.spki.sha256"), subject};
};

using Der = norvane::test::DerTree;

Der Oid(Bytes encoded) {
    return Der::Primitive(kDerOid, std::move(encoded));
}
const Bytes kSha256Oid = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
const Bytes kSha512Oid = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x03};
const Bytes kMd5Oid = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02, 0x05};

Der Algorithm(Bytes oid) {
    return Der::Constructed(kDerSequence, {Oid(std::move(oid)), Der::Primitive(0x05, {})});
}

// signed.exe taken apart: its ContentInfo, with the SignedData's fields and the one SignerInfo's
// at hand.
struct SignedFile : test::SignedImage {
    SignedFile() : SignedImage("signed.exe") {}

    Der& DigestAlgorithms() { return SignedData()[1]; }
    std::vector<Der>& Signer() { return SignedData().back().items[0].items; }
    Der& SignedAttributes() { return Signer()[3]; }

    // What the signer did not sign: all but the SpcIndirectDataContent's value and the signed
    // attributes' values.
    std::size_t UnsignedBytes() {
        const Der& indirect = SignedData()[2].items[1].items[0];
        const auto valueSize = [](const Der& node) {
            const Bytes whole = node.Encoded();
            DerReader reader(whole);
            return reader.Next()->value.size();
        };
        return info.Encoded().size() - valueSize(indirect) - valueSize(SignedAttributes());
    }

    // An unsigned attribute of the signer that makes what its signer did not sign `unsignedBytes` long.
    void PadUnsignedTo(std::size_t unsignedBytes) {
        Signer().push_back(Der::Constructed(0xA1, {}));
        const auto pad = [&](std::size_t bytes) {
            Signer().back().items = {Der::Constructed(
                kDerSequence, {Oid({0x2A, 0x03, 0x04}),
                               Der::Constructed(kDerSet, {Der::Primitive(kDerOctetString, Bytes(bytes, 'x'))})})};
        };
        pad(0);
        // The headers around the padding grow by a byte or two as it grows.
        for (std::size_t bytes = unsignedBytes - std::min(unsignedBytes, UnsignedBytes() + 32);
             UnsignedBytes() < unsignedBytes; ++bytes) {
            pad(bytes);
        }
        ASSERT_EQ(UnsignedBytes(), unsignedBytes) << "no padding gives exactly that many unsigned bytes";
    }
};

// The certificate that signed.exe carries for test-ca, the one that issued itself, or for test-signer.
Der& Carried(SignedFile& f, bool testCa) {
    for (Der& certificate : f.Certificates().items) {
        const auto& tbs = certificate.items[0].items;
        if (tbs.size() > 5 && (tbs[3].Encoded() == tbs[5].Encoded()) == testCa) {
            return certificate;
        }
    }
    ADD_FAILURE() << "signed.exe should carry test-ca and test-signer";
    return f.Certificates().items[0];
}
Der& TestCa(SignedFile& f) {
    return Carried(f, true);
}

// test-ca's certificate with the value of its key usage extension replaced.
Der CaWithKeyUsage(const Bytes& keyUsage) {
    SignedFile f;
    return test::WithKeyUsage(f, keyUsage);
}

} // namespace

// signed.exe's signature, changed in what its signer did not sign (or signed, where a rule refuses
// before the signature is checked): each row keeps all but one thing valid.
TEST(UpdaterAuthenticity, HoldsTheSignaturesStructureToItsRulesBeforeAnyDecoderSeesIt) {
    const Trusts t;
    using Change = void (*)(SignedFile&);
    const struct {
        const char* name;
        Change change;
        bool authentic;
        const char* reasonPart;
    } cases[] = {
        {"as signed", [](SignedFile&) {}, true, ""},
        {"no digest algorithms", [](SignedFile& f) { f.DigestAlgorithms().items.clear(); }, false, "digest algorithms"},
        {"only another strong digest", [](SignedFile& f) { f.DigestAlgorithms().items = {Algorithm(kSha512Oid)}; },
         false, "digest algorithms"},
        {"another strong digest besides, which libcrypto would leak",
         [](SignedFile& f) { f.DigestAlgorithms().items.push_back(Algorithm(kSha512Oid)); }, false,
         "digest algorithms"},
        {"MD5 besides", [](SignedFile& f) { f.DigestAlgorithms().items.push_back(Algorithm(kMd5Oid)); }, false,
         "digest algorithms"},
        {"an unknown digest besides",
         [](SignedFile& f) {
             f.DigestAlgorithms().items.push_back(Algorithm({0x2A, 0x03, 0x04}));
         },
         false, "digest algorithms"},
        {"the signer's digest in a non-minimal OID",
         [](SignedFile& f) {
             Bytes oid = kSha256Oid;
             oid.insert(oid.begin() + 1, 0x80);
             f.DigestAlgorithms().items = {Algorithm(oid)};
         },
         false, "digest algorithms"},
        {"no signed attributes", [](SignedFile& f) { f.Signer().erase(f.Signer().begin() + 3); }, false,
         "signed no attributes"},
        {"no content type attribute",
         [](SignedFile& f) {
             auto& attributes = f.SignedAttributes().items;
             std::erase_if(attributes, [](const Der& a) {
                 return a.items[0].value == Bytes{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x03};
             });
         },
         false, "one content type of Authenticode"},
        {"two message digests",
         [](SignedFile& f) {
             auto& attributes = f.SignedAttributes().items;
             for (const Der& a : std::vector<Der>(attributes)) {
                 if (a.items[0].value == Bytes{0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x04}) {
                     attributes.push_back(a);
                 }
             }
         },
         false, "one message digest"},
        // What once crashed Wine's decoder: a carried certificate whose key usage is an empty BIT STRING.
        {"an extra certificate with an empty key usage",
         [](SignedFile& f) {
             f.Certificates().items.push_back(CaWithKeyUsage({0x03, 0x00}));
         },
         true, ""},
        {"sixteen certificates",
         [](SignedFile& f) {
             while (f.Certificates().items.size() < 16) {
                 f.Certificates().items.push_back(f.Certificates().items.back());
             }
         },
         true, ""},
        {"seventeen certificates",
         [](SignedFile& f) {
             while (f.Certificates().items.size() < 17) {
                 f.Certificates().items.push_back(f.Certificates().items.back());
             }
         },
         false, "17 certificates, more than 16"},
        {"65,536 bytes its signer did not sign", [](SignedFile& f) { f.PadUnsignedTo(65536); }, true, ""},
        {"65,537 bytes its signer did not sign", [](SignedFile& f) { f.PadUnsignedTo(65537); }, false,
         "65537 bytes that its signer did not sign"},
        // Pinned by its bytes as carried: the same certificate in another encoding is another one.
        {"test-ca with a needless long length", [](SignedFile& f) { TestCa(f).items[1].longLength = true; }, false,
         "pinned certificate"},
        {"the signer's outer and inner signature algorithms differing",
         [](SignedFile& f) {
             Carried(f, false).items[1].items[0].value.back() = 0x0C; // sha384WithRSAEncryption, not signed
         },
         false, "two different signature algorithms"},
        {"two signers", [](SignedFile& f) { f.SignedData().back().items.push_back(f.SignedData().back().items[0]); },
         false, "exactly one signer"},
    };
    for (const auto& c : cases) {
        SignedFile f;
        c.change(f);
        const AuthenticityResult result = Verify(f.Image(), t.ca);
        EXPECT_EQ(result.authentic, c.authentic) << c.name << ": " << result.reason;
        EXPECT_NE(result.reason.find(c.reasonPart), std::string::npos) << c.name << ": " << result.reason;
    }
}

// Pinned to the maker's CA with the maker subject, every fixture but the accepted ones passes all
// checks but one; the reason shows that it was that one.
TEST(UpdaterAuthenticity, AcceptsOnlyWhatThePinnedTrustVouchesFor) {
    const Trusts t;
    const struct {
        const char* file;
        UpdaterTrust trust;
        bool authentic;
        const char* reasonPart;
    } cases[] = {
        {"signed.exe", t.ca, true, ""},
        {"signed.exe", t.caSpki, true, ""},
        {"signed.exe", t.signer, true, ""},
        {"signed.exe", t.signerSpki, true, ""},
        // A renewal keeps the key: its public-key pin and the CA pin still hold, the old certificate's does not.
        {"renewed.exe", t.signerSpki, true, ""},
        {"renewed.exe", t.ca, true, ""},
        {"renewed.exe", t.signer, false, "pinned certificate"},
        // Anyone holding a signature by the maker's key can carry it with a certificate of their
        // own for that key: a key pin takes it, as it takes any signature that key ever made.
        {"same-key-other-ca.exe", t.signerSpki, true, ""},
        {"same-key-other-ca.exe", t.signer, false, "pinned certificate"},
        {"same-key-other-ca.exe", t.ca, false, "pinned certificate"},
        // A CA between the pin and the signer passes code signing on; a nested signature by anyone
        // rides along within the limit on unsigned data, and is never looked at.
        {"under-code-signing-ca.exe", t.ca, true, ""},
        {"nested.exe", t.ca, true, ""},
        {"signed.exe", {std::string(64, '0'), t.subject}, false, "pinned certificate"},
        // Another customer of the same CA.
        {"neighbour.exe", t.ca, false, "subject is not the maker's"},
        {"neighbour.exe", t.caSpki, false, "subject is not the maker's"},
        {"neighbour.exe", t.caAlone, false, "needs the maker's signer subject"},
        {"neighbour.exe", t.signer, false, "does not chain"},
        {"signed.exe", t.caAlone, false, "needs the maker's signer subject"},
        {"signed.exe", {t.caSpki.pinSha256Hex, ""}, false, "needs the maker's signer subject"},
        {"signed.exe", t.caWrongSubject, false, "subject is not the maker's"},
        {"other-signer.exe", t.ca, false, "pinned certificate"},
        {"unsigned.exe", t.ca, false, "unsigned"},
        {"tampered.exe", t.ca, false, "altered"},
        {"digest-patched.exe", t.ca, false, "PKCS#7 signature does not verify"},
        {"table-trailing.exe", t.ca, false, "more than its one signature"},
        {"fake-ca.exe", t.ca, false, "does not chain"},
        {"self-issued.exe", t.ca, false, "does not chain"},
        {"expired.exe", t.ca, false, "expired"},
        // A pinned certificate itself is held to its dates.
        {"expired.exe", {AuthenticodeLine("expired.sha256"), ""}, false, "expired"},
        {"no-eku.exe", t.ca, false, "not for code signing"},
        {"server-auth-eku.exe", t.ca, false, "not for code signing"},
        {"no-digital-signature.exe", t.ca, false, "not for code signing"},
        {"under-web-ca.exe", t.ca, false, "above the signer is not for code signing"},
        {"under-web-ca.exe", t.caSpki, false, "above the signer is not for code signing"},
        {"unsigned-attribute.exe", t.ca, false, "did not sign, more than 65536"},
        // The chain's rules, the same on every system.
        {"under-not-ca.exe", t.ca, false, "issues another is not a CA"},
        {"under-no-basic-constraints-ca.exe", t.ca, false, "issues another is not a CA"},
        {"under-name-constraints-ca.exe", t.ca, false, "name constraints"},
        {"under-duplicate-ca.exe", t.ca, false, "two extensions of one kind"},
        {"duplicate-eku.exe", t.ca, false, "two extensions of one kind"},
        {"under-policy-ca.exe", t.ca, false, "critical policy extension"},
        {"under-middle-ca.exe", t.ca, false, "path length is exceeded"},
        {"sha1-cert.exe", t.ca, false, "signed with a weak or unknown algorithm"},
        {"weak-key.exe", t.ca, false, "not RSA of at least 2048 bits"},
        {"ec-signer.exe", t.ca, false, "does not sign with RSA"},
        // A pinned CA's own extended key usage counts, pinned by certificate or by key.
        {"under-web-ca.exe", t.webCa, false, "above the signer is not for code signing"},
        {"under-web-ca.exe", t.webCaSpki, false, "above the signer is not for code signing"},
        // test-ca's key and name in a certificate that other-ca issued: the key pin does not
        // vouch for it, and the certificate pin finds no test-ca certificate.
        {"rewrapped-ca.exe", t.caSpki, false, "not self-signed"},
        {"rewrapped-ca.exe", t.ca, false, "pinned certificate"},
        // A name with an empty part is malformed, whatever the rest of it says.
        {"empty-rdn.exe", t.ca, false, "empty name part"},
        {"two-signers.exe", t.ca, false, "exactly one signer"},
        {"sha1-signer.exe", t.ca, false, "are not the signer's strong one alone"},
        {"sha1-image.exe", t.ca, false, "image digest uses a weak"},
        {"not-pe-image.exe", t.ca, false, "not that of a PE image"},
        {"other-content.exe", t.ca, false, "one content type of Authenticode"},
        {"not-pe.bin", t.ca, false, "not a PE"},
        {"../pe/truncated.exe", t.ca, false, "unsigned"},
        {"missing.exe", t.ca, false, "missing"},
        {".", t.ca, false, "not a regular file"},
    };
    for (const auto& c : cases) {
        const AuthenticityResult result =
            VerifyUpdaterAuthenticity(Fixture(std::string("authenticode/") + c.file), c.trust);
        EXPECT_EQ(result.authentic, c.authentic)
            << c.file << " pinned to " << c.trust.pinSha256Hex << " " << c.trust.signerSubject << ": " << result.reason;
        EXPECT_NE(result.reason.find(c.reasonPart), std::string::npos) << c.file << ": " << result.reason;
    }
}

// The pin-only overload has no maker subject to hold a CA pin to.
TEST(UpdaterAuthenticity, APinWithoutSubjectAcceptsOnlyThePinnedSigner) {
    const auto signedExe = Fixture("authenticode/signed.exe");
    EXPECT_TRUE(VerifyUpdaterAuthenticity(signedExe, AuthenticodeLine("test-signer.spki.sha256")).authentic);
    const AuthenticityResult ca = VerifyUpdaterAuthenticity(signedExe, AuthenticodeLine("test-ca.sha256"));
    EXPECT_FALSE(ca.authentic);
    EXPECT_NE(ca.reason.find("needs the maker's signer subject"), std::string::npos) << ca.reason;
}

TEST(UpdaterAuthenticity, ReadsTheMakerSubjectAsOpensslPrintsIt) {
    const Trusts t;
    const std::string neighbour = AuthenticodeLine("neighbour.subject");
    ASSERT_NE(neighbour.find("\\xC4\\xBD"), std::string::npos) << "the fixture should hold escapes: " << neighbour;
    const struct {
        const char* file;
        std::string subject;
        bool authentic;
        const char* reasonPart;
    } cases[] = {
        // "\xHH" bytes of UTF-8 and an escaped "/", as `-nameopt compat` writes them.
        {"neighbour.exe", neighbour, true, ""},
        {"signed.exe", neighbour, false, "not the maker's"},
        {"neighbour.exe", "/O=Sused Test, s.r.o./CN=Sused \\/ Ľubovoľný Code Signing (TEST ONLY)", true, ""},
        // Names compare without regard to case or runs of spaces, by type whatever its spelling.
        {"signed.exe", "/O=norvane test/CN=NORVANE TEST   Code Signing (TEST ONLY)", true, ""},
        {"signed.exe", "/organizationName=Norvane Test/2.5.4.3=Norvane Test Code Signing (TEST ONLY)", true, ""},
        {"signed.exe", "/CN=Norvane Test Code Signing (TEST ONLY)/O=Norvane Test", false, "not the maker's"},
        {"signed.exe", "/CN=Norvane Test Code Signing (TEST ONLY)", false, "not the maker's"},
        {"signed.exe", "/C=SK" + t.subject, false, "not the maker's"},
        {"signed.exe", "/O=Norvane Test/CN=Norvane Test Code Signing", false, "not the maker's"},
        {"signed.exe", t.subject.substr(1), false, "cannot be read"},
        {"signed.exe", "/O=Norvane Test/CN", false, "cannot be read"},
        {"signed.exe", "/O=Norvane Test/CN=", false, "cannot be read"},
        {"signed.exe", "/O=Norvane Test/NoSuchType=x", false, "cannot be read"},
        {"signed.exe", "/O=Norvane Test/CN=Norvane\\", false, "cannot be read"},
        {"signed.exe", "/O=Norvane Test/CN=\xC4", false, "cannot be read"},
    };
    for (const auto& c : cases) {
        const AuthenticityResult result = VerifyUpdaterAuthenticity(Fixture(std::string("authenticode/") + c.file),
                                                                    UpdaterTrust{t.ca.pinSha256Hex, c.subject});
        EXPECT_EQ(result.authentic, c.authentic) << c.file << " with " << c.subject << ": " << result.reason;
        EXPECT_NE(result.reason.find(c.reasonPart), std::string::npos) << c.subject << ": " << result.reason;
    }
}

TEST(UpdaterAuthenticity, ReadsThePinInEitherCaseWithOrWithoutColons) {
    const Trusts t;
    const std::string& ca = t.ca.pinSha256Hex;
    std::string colons, lower;
    // Takes two hex digits at a time, which relies on the fingerprint having an even length. The
    // digits "AB12" would give "AB:12" and "ab12".
    for (std::size_t i = 0; i < ca.size(); i += 2) {
        colons += (i ? ":" : "") + ca.substr(i, 2);
        lower += static_cast<char>(std::tolower(ca[i]));
        lower += static_cast<char>(std::tolower(ca[i + 1]));
    }
    const auto bytes = Read("authenticode/signed.exe");
    EXPECT_TRUE(Verify(bytes, {colons, t.subject}).authentic);
    EXPECT_TRUE(Verify(bytes, {lower, t.subject}).authentic);
    // The bad pins are empty, one digit short, two digits too long, and of the right length with a
    // letter that is not hexadecimal. A malformed pin must be reported as such and not as a
    // certificate that fails to match.
    for (const std::string& bad : {std::string(), ca.substr(1), ca + "00", ca.substr(0, 63) + "g"}) {
        const AuthenticityResult result = Verify(bytes, {bad, t.subject});
        EXPECT_FALSE(result.authentic) << bad;
        EXPECT_NE(result.reason.find("pinned fingerprint"), std::string::npos) << result.reason;
    }
}

// The table lies outside the signed image, so whatever is added there rides along unsigned unless
// the table may hold nothing but the one signature and its alignment.
TEST(UpdaterAuthenticity, TheCertificateTableHoldsOneSignatureAndAtMostSevenZeroBytes) {
    const Trusts t;
    const test::SignedImage image("signed.exe");
    const Bytes& signedFile = image.file;
    const std::size_t entry = image.entry;
    const std::size_t table = image.table;
    const std::size_t derLength = 4 + (signedFile[table + 10] << 8 | signedFile[table + 11]);
    ASSERT_EQ(signedFile[table + 9], 0x82) << "signed.exe's signature should have a two-byte DER length";
    const Bytes der(signedFile.begin() + static_cast<std::ptrdiff_t>(table + 8),
                    signedFile.begin() + static_cast<std::ptrdiff_t>(table + 8 + derLength));

    // A WIN_CERTIFICATE whose length counts `inside` bytes after the signature, then `outside` more.
    const auto file = [&](const Bytes& inside, const Bytes& outside, std::uint16_t revision = 0x0200,
                          std::uint16_t type = 0x0002) {
        Bytes result(signedFile.begin(), signedFile.begin() + static_cast<std::ptrdiff_t>(table));
        result.resize(table + 8);
        PutLe32(result, table, 8 + der.size() + inside.size());
        result[table + 4] = static_cast<std::uint8_t>(revision);
        result[table + 5] = static_cast<std::uint8_t>(revision >> 8);
        result[table + 6] = static_cast<std::uint8_t>(type);
        result[table + 7] = static_cast<std::uint8_t>(type >> 8);
        result.insert(result.end(), der.begin(), der.end());
        result.insert(result.end(), inside.begin(), inside.end());
        result.insert(result.end(), outside.begin(), outside.end());
        PutLe32(result, entry + 4, result.size() - table);
        return result;
    };
    const Bytes payload = {'u', 'n', 's', 'i', 'g', 'n', 'e', 'd'};
    Bytes secondEntry = file({}, {});
    secondEntry.erase(secondEntry.begin(), secondEntry.begin() + static_cast<std::ptrdiff_t>(table));
    Bytes shortEntry = file(Bytes(7), {});
    PutLe32(shortEntry, table, 8 + der.size() - 1);
    Bytes longEntry = file({}, {});
    PutLe32(longEntry, table, 8 + der.size() + 8);
    const struct {
        const char* name;
        Bytes file;
        bool authentic;
        const char* reasonPart;
    } cases[] = {
        {"no padding", file({}, {}), true, ""},
        {"seven zero bytes inside the entry", file(Bytes(7), {}), true, ""},
        {"seven zero bytes after the entry", file({}, Bytes(7)), true, ""},
        {"padding on both sides", file(Bytes(3), Bytes(4)), true, ""},
        {"eight zero bytes", file(Bytes(4), Bytes(4)), false, "more than its one signature"},
        {"a non-zero padding byte", file({}, {0, 0, 1}), false, "more than its one signature"},
        {"data inside the entry", file(payload, {}), false, "more than its one signature"},
        {"data after the entry", file({}, payload), false, "more than its one signature"},
        {"a second entry", file({}, secondEntry), false, "more than its one signature"},
        {"an entry shorter than its signature", shortEntry, false, "malformed"},
        {"an entry longer than the table", longEntry, false, "malformed"},
        {"revision 1", file({}, {}, 0x0100), false, "no PKCS#7 signature"},
        {"an X.509 entry", file({}, {}, 0x0200, 0x0001), false, "no PKCS#7 signature"},
    };
    for (const auto& c : cases) {
        const AuthenticityResult result = Verify(c.file, t.ca);
        EXPECT_EQ(result.authentic, c.authentic) << c.name << ": " << result.reason;
        EXPECT_NE(result.reason.find(c.reasonPart), std::string::npos) << c.name << ": " << result.reason;
    }
}

// The signature covers every byte before the certificate table except the checksum field.
TEST(UpdaterAuthenticity, EveryChangedByteOfTheImageBreaksItButTheChecksum) {
    const Trusts t;
    const auto signedBytes = Read("authenticode/signed.exe");
    // Two bytes of the header offset are enough here, provided the fixture's PE header lies below
    // 64 KiB.
    const std::size_t peHeader = signedBytes[0x3C] | signedBytes[0x3D] << 8;
    // Past the 4-byte PE signature and the 20-byte file header, the checksum is 64 bytes into the
    // optional header.
    const std::size_t checksum = peHeader + 4 + 20 + 64;
    // The unsigned fixture's length ends the loop, which keeps it to image bytes and away from the
    // signature that was added behind them.
    const std::size_t imageEnd = Read("authenticode/unsigned.exe").size();
    for (std::size_t at = 0; at < imageEnd; ++at) {
        auto changed = signedBytes;
        changed[at] ^= 0x01;
        // The directory entry of the certificate table is not part of the image digest either, but
        // changing it moves or resizes the table, so those bytes are expected to fail with the
        // rest.
        const bool inChecksum = at >= checksum && at < checksum + 4;
        EXPECT_EQ(Verify(changed, t.ca).authentic, inChecksum) << "byte " << at;
    }
}

// The signer's signature covers its signed attributes, whatever digests they hold.
TEST(UpdaterAuthenticity, AChangedSignedAttributeOrSignatureValueBreaksIt) {
    const Trusts t;
    const test::SignedImage image("signed.exe");
    const Bytes& signedFile = image.file;
    const std::size_t table = image.table;
    const std::size_t derEnd = table + 8 + 4 + (signedFile[table + 10] << 8 | signedFile[table + 11]);
    const std::string programName = "Norvane test updater";
    const auto name = std::search(signedFile.begin() + static_cast<std::ptrdiff_t>(table), signedFile.end(),
                                  programName.begin(), programName.end());
    ASSERT_NE(name, signedFile.end()) << "signed.exe's signed attributes should name the program";
    ASSERT_TRUE(Verify(signedFile, t.ca).authentic);
    for (const std::size_t at : {static_cast<std::size_t>(name - signedFile.begin()), derEnd - 100, derEnd - 1}) {
        Bytes changed = signedFile;
        changed[at] ^= 0x20;
        const AuthenticityResult result = Verify(changed, t.ca);
        EXPECT_FALSE(result.authentic) << "byte " << at;
        EXPECT_NE(result.reason.find("PKCS#7 signature does not verify"), std::string::npos) << result.reason;
    }
}

// Unlike the padding cases above, the directory size is not raised here. The bytes therefore lie
// behind the table, which is a separate check with its own reason.
TEST(UpdaterAuthenticity, RejectsDataAppendedAfterTheSignature) {
    auto bytes = Read("authenticode/signed.exe");
    bytes.insert(bytes.end(), {'M', 'Z', 0, 0, 0, 0, 0, 0});
    const AuthenticityResult result = Verify(bytes, Trusts().ca);
    EXPECT_FALSE(result.authentic);
    EXPECT_NE(result.reason.find("follows"), std::string::npos) << result.reason;
}

// By its size alone, before a byte is read: a sparse file, and memory the system has not yet touched.
TEST(UpdaterAuthenticity, RefusesAFileLargerThanAnyUpdater) {
    const test::TempDir dir;
    const auto big = dir / "VelnorUPD.exe";
    std::filesystem::copy_file(Fixture("authenticode/signed.exe"), big);
    // The file starts as a correctly signed one and is extended to one byte over the limit, mostly
    // without using disk space where the file system supports sparse files.
    std::filesystem::resize_file(big, kLargestUpdaterBytes + 1);
    const AuthenticityResult fromFile = VerifyUpdaterAuthenticity(big, Trusts().ca);
    EXPECT_FALSE(fromFile.authentic);
    EXPECT_NE(fromFile.reason.find("too large"), std::string::npos) << fromFile.reason;

    const Bytes signedFile = Read("authenticode/signed.exe");
    // calloc can hand out zeroed pages that take no memory until touched, which a vector would
    // fill at once. Memory from calloc must go back through free, hence the custom deleter.
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> memory(
        static_cast<std::uint8_t*>(std::calloc(kLargestUpdaterBytes + 1, 1)), &std::free);
    ASSERT_NE(memory, nullptr);
    // Puts the signed file at the front, so the buffer is not refused merely for failing to start
    // as a PE file.
    std::copy(signedFile.begin(), signedFile.end(), memory.get());
    const AuthenticityResult fromMemory =
        VerifyUpdaterAuthenticity(std::span<const std::uint8_t>(memory.get(), kLargestUpdaterBytes + 1), Trusts().ca);
    EXPECT_FALSE(fromMemory.authentic);
    EXPECT_NE(fromMemory.reason.find("too large"), std::string::npos) << fromMemory.reason;
}

// Looks for crashes and reads past the end in the parsing. Every prefix from zero bytes to one
// short of the full file must also be refused.
TEST(UpdaterAuthenticity, SurvivesEveryTruncationAndRandomDamage) {
    const UpdaterTrust ca = Trusts().ca;
    const auto bytes = Read("authenticode/signed.exe");
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(VerifyUpdaterAuthenticity(std::span<const std::uint8_t>(bytes.data(), length), ca).authentic)
            << "length " << length;
    }
    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        auto damaged = bytes;
        for (int i = 0; i < 6; ++i) {
            // Overwrites up to six bytes a round, since the same position may come up twice.
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        }
        (void)Verify(damaged, ca);
    }
}
