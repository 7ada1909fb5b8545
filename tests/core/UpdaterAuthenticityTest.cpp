#include "update/UpdaterAuthenticity.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace norvane;
using norvane::test::Fixture;

namespace {

std::string Pin(std::string_view name) {
    std::string text = test::ReadFileBytes(Fixture(std::string("authenticode/") + std::string(name)));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

std::vector<std::uint8_t> Bytes(std::string_view fixture) {
    const std::string text = test::ReadFileBytes(Fixture(fixture));
    return {text.begin(), text.end()};
}

AuthenticityResult Verify(const std::vector<std::uint8_t>& bytes, std::string_view pin) {
    return VerifyUpdaterAuthenticity(std::span<const std::uint8_t>(bytes), pin);
}

} // namespace

TEST(UpdaterAuthenticity, AcceptsOnlyTheMakersUnalteredSignedImage) {
    const std::string ca = Pin("test-ca.sha256"), signer = Pin("test-signer.sha256");
    const struct {
        const char* file;
        std::string pin;
        bool authentic;
        const char* reasonPart;
    } cases[] = {
        {"authenticode/signed.exe", ca, true, ""},
        {"authenticode/signed.exe", signer, true, ""},
        {"authenticode/unsigned.exe", ca, false, "unsigned"},
        {"authenticode/tampered.exe", ca, false, "altered"},
        {"authenticode/other-signer.exe", ca, false, "pinned"},
        {"authenticode/not-pe.bin", ca, false, "not a PE"},
        {"pe/truncated.exe", ca, false, "unsigned"},
        {"authenticode/missing.exe", ca, false, "missing"},
        {"authenticode", ca, false, "not a regular file"},
    };
    for (const auto& c : cases) {
        const AuthenticityResult result = VerifyUpdaterAuthenticity(Fixture(c.file), c.pin);
        EXPECT_EQ(result.authentic, c.authentic) << c.file << ": " << result.reason;
        EXPECT_NE(result.reason.find(c.reasonPart), std::string::npos) << c.file << ": " << result.reason;
    }
}

TEST(UpdaterAuthenticity, ReadsThePinInEitherCaseWithOrWithoutColons) {
    const std::string ca = Pin("test-ca.sha256");
    std::string colons, lower;
    for (std::size_t i = 0; i < ca.size(); i += 2) {
        colons += (i ? ":" : "") + ca.substr(i, 2);
        lower += static_cast<char>(std::tolower(ca[i]));
        lower += static_cast<char>(std::tolower(ca[i + 1]));
    }
    const auto bytes = Bytes("authenticode/signed.exe");
    EXPECT_TRUE(Verify(bytes, colons).authentic);
    EXPECT_TRUE(Verify(bytes, lower).authentic);
    for (const std::string& bad : {std::string(), ca.substr(1), ca + "00", ca.substr(0, 63) + "g"}) {
        const AuthenticityResult result = Verify(bytes, bad);
        EXPECT_FALSE(result.authentic) << bad;
        EXPECT_NE(result.reason.find("pinned fingerprint"), std::string::npos) << result.reason;
    }
}

// The signature covers every byte before the certificate table except the checksum field.
TEST(UpdaterAuthenticity, EveryChangedByteOfTheImageBreaksItButTheChecksum) {
    const std::string pin = Pin("test-ca.sha256");
    const auto signedBytes = Bytes("authenticode/signed.exe");
    const std::size_t peHeader = signedBytes[0x3C] | signedBytes[0x3D] << 8;
    const std::size_t checksum = peHeader + 4 + 20 + 64;
    const std::size_t imageEnd = Bytes("authenticode/unsigned.exe").size();
    for (std::size_t at = 0; at < imageEnd; ++at) {
        auto changed = signedBytes;
        changed[at] ^= 0x01;
        const bool inChecksum = at >= checksum && at < checksum + 4;
        EXPECT_EQ(Verify(changed, pin).authentic, inChecksum) << "byte " << at;
    }
}

TEST(UpdaterAuthenticity, RejectsDataAppendedAfterTheSignature) {
    auto bytes = Bytes("authenticode/signed.exe");
    bytes.insert(bytes.end(), {'M', 'Z', 0, 0, 0, 0, 0, 0});
    const AuthenticityResult result = Verify(bytes, Pin("test-ca.sha256"));
    EXPECT_FALSE(result.authentic);
    EXPECT_NE(result.reason.find("follows"), std::string::npos) << result.reason;
}

TEST(UpdaterAuthenticity, SurvivesEveryTruncationAndRandomDamage) {
    const std::string pin = Pin("test-ca.sha256");
    const auto bytes = Bytes("authenticode/signed.exe");
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(VerifyUpdaterAuthenticity(std::span<const std::uint8_t>(bytes.data(), length), pin).authentic)
            << "length " << length;
    }
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        auto damaged = bytes;
        for (int i = 0; i < 6; ++i) {
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        }
        (void)Verify(damaged, pin);
    }
}
