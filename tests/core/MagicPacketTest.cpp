/*
 * Checks how a MAC text becomes six bytes and how those bytes fill a magic packet.
 */
#include "wol/MagicPacket.h"

#include <gtest/gtest.h>

#include <optional>

using namespace norvane;

// Dashes and colons are removed wherever they stand, then the first twelve characters are read in
// pairs; fewer than twelve give nullopt. A pair that is not hexadecimal gives 0x00. Blanks stay
// and shift the pairs: "0A 1B 2C" splits into "0A", " 1", "B ", "2C", hence 0A 00 00 2C.
TEST(MacTextToBytes, ReadsPairsAfterRemovingDashesAndColons) {
    constexpr MacBytes k0A = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    const struct {
        const char* text;
        std::optional<MacBytes> bytes;
    } cases[] = {
        {"0A-1B-2C-3D-4E-5F", k0A},
        {"0A:1B:2C:3D:4E:5F", k0A},
        {"0A1B2C3D4E5F", k0A},
        {"0A-1B:2C-3D:4E-5F", k0A},
        {"0-A-1-B-2-C-3-D-4-E-5-F", k0A},
        {"0a:1b:2c:3d:4e:5f", k0A},
        {"0A1B2C3D4E5F6A", k0A}, // beyond twelve: ignored
        {"ZZ-1B-2C-3D-4E-5F", MacBytes{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}},
        {"0A 1B 2C 3D 4E 5F", MacBytes{0x0A, 0x00, 0x00, 0x2C, 0x00, 0x00}}, // blanks are not separators
        {"0A1B.2C3D.4E5F", MacBytes{0x0A, 0x1B, 0x00, 0xC3, 0x00, 0x4E}},    // neither are dots
        {"aB-cD-eF-01-23-45", MacBytes{0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45}},
        {"\xC1\xC1-1B-2C-3D-4E-5F", MacBytes{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}}, // code-page letters are not digits
        {"0A1B2C3D4E5", std::nullopt},
        {"0A-1B-2C-3D-4E-5", std::nullopt},
        {"------------:::", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MacTextToBytes(c.text), c.bytes) << c.text;
    }
}

TEST(MagicPacketPayload, IsSixFFThenTheMacSixteenTimes) {
    const MacBytes mac = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
    const MagicPacket packet = MagicPacketPayload(mac);
    static_assert(std::tuple_size_v<MagicPacket> == 102);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(packet[i], 0xFF) << i;
    }
    // Copy k starts at 6 + 6 * k, so the last byte checked is 6 + 90 + 5 = 101, the end of the 102
    // bytes.
    for (std::size_t k = 0; k < 16; ++k) {
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(packet[6 + 6 * k + i], mac[i]) << "copy " << k << " byte " << i;
        }
    }
}
