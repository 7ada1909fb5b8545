/*
 * Checks which texts pass as IPv4 addresses and how a broadcast address is computed from an
 * address and a mask. Both functions must accept the same spellings.
 */
#include "wol/Ipv4.h"
#include "common/Error.h"

#include <gtest/gtest.h>

using namespace norvane;

// An octet is judged by its value and not by its length: "00000000000000255" is still 255.
TEST(IsIPv4Text, AcceptsFourDecimalOctetsWithBlanksAroundThem) {
    for (const char* text : {"0.0.0.0", "255.255.255.255", "01.002.0003.255", "1 . 2 . 3 . 4", " 192.168.1.10",
                             "192.168.1.10 ", "00000000000000255.0.0.0"}) {
        EXPECT_TRUE(IsIPv4Text(text)) << '"' << text << '"';
    }
}

// Only blanks are tolerated, not tabs, and none inside a number. The octet of twenty nines must
// not overflow into an accepted value.
TEST(IsIPv4Text, RejectsEverythingElse) {
    for (const char* text :
         {"256.1.1.1", "192.168.1", "192.168.1.1.1", "192.168..1", ".1.2.3", "1.2.3.4.", "1.2.3.-4", "1.2.3.x",
          "1.2.3.0x1", "\t1.2.3.4", "1.2.3.\t4", "1 92.168.1.1", "", "...", "1.2.3.+4", "99999999999999999999.1.1.1"}) {
        EXPECT_FALSE(IsIPv4Text(text)) << '"' << text << '"';
    }
}

TEST(CalculateBroadcastIP, OrsTheInvertedMaskIntoTheAddress) {
    const struct {
        const char* ip;
        const char* mask;
        const char* broadcast;
    } cases[] = {
        {"192.168.1.10", "255.255.255.0", "192.168.1.255"},
        {"10.1.2.3", "255.0.0.0", "10.255.255.255"},
        {"172.16.5.4", "255.255.240.0", "172.16.15.255"},
        {"192.168.1.200", "255.255.255.128", "192.168.1.255"},
        {"192.168.1.10", "0.0.0.0", "255.255.255.255"},
        {"192.168.1.10", "255.255.255.255", "192.168.1.10"},
        {"10.20.30.40", "255.0.255.0", "10.255.30.255"},
        {"192.168.001.010", "255.255.255.000", "192.168.1.255"},
        {" 192.168.1.10", "255.255.255.0", "192.168.1.255"},
        // Blanks before a dot or at the end pass IsIPv4Text, so they compute too.
        {"192 .168 .1 .10 ", "255 . 255 . 255 . 0 ", "192.168.1.255"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalculateBroadcastIP(c.ip, c.mask), c.broadcast) << c.ip << " / " << c.mask;
    }
}

// A bad address and a bad mask are each tried with a valid partner.
TEST(CalculateBroadcastIP, RejectsTextsThatAreNotIPv4WithAConversionError) {
    EXPECT_THROW((void)CalculateBroadcastIP("192.168.1", "255.255.255.0"), ConversionError);
    EXPECT_THROW((void)CalculateBroadcastIP("192.168.1.1", "255.255.255.256"), ConversionError);
}
