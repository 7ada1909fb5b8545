/*
 * Takes DER bytes apart into nodes that a test can change, and writes them out again. Parse reads
 * the one outer element and passes it to Of, which calls itself for each child. Encoded works from
 * the leaves up and computes each length from the present contents, so a change deep inside needs
 * no correction in the elements around it.
 */
#pragma once

#include "platform/DerReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace norvane::test {

// A DER element as a tree, to take a signature apart and put it back together changed.
struct DerTree {
    using Bytes = std::vector<std::uint8_t>;

    std::uint8_t tag = 0;
    Bytes value;                // a primitive element's contents
    std::vector<DerTree> items; // a constructed one's
    bool longLength = false;    // its length in three bytes, which DER forbids for short ones

    static DerTree Parse(std::span<const std::uint8_t> bytes) {
        DerReader reader(bytes);
        const auto element = reader.Next();
        EXPECT_TRUE(element && reader.AtEnd()) << "a signature should be one DER element";
        // The failed expectation does not stop the test, so the caller gets an empty tree to go on
        // with.
        return element ? Of(*element) : DerTree{};
    }
    static DerTree Of(const DerElement& element) {
        DerTree node{element.tag, {}, {}};
        // Bit 0x20 marks a constructed element: a SEQUENCE, 0x30, is split into items, while an
        // OCTET STRING, 0x04, stays plain bytes even if it holds DER.
        if ((element.tag & 0x20) == 0) {
            node.value.assign(element.value.begin(), element.value.end());
            return node;
        }
        for (DerReader reader(element.value); !reader.AtEnd();) {
            const auto child = reader.Next();
            if (!child) {
                ADD_FAILURE() << "malformed DER inside a signature";
                break;
            }
            node.items.push_back(Of(*child));
        }
        return node;
    }
    static DerTree Primitive(std::uint8_t tag, Bytes value) { return {tag, std::move(value), {}}; }
    static DerTree Constructed(std::uint8_t tag, std::vector<DerTree> items) { return {tag, {}, std::move(items)}; }

    [[nodiscard]] Bytes Encoded() const {
        Bytes content = value;
        for (const DerTree& item : items) {
            const Bytes encoded = item.Encoded();
            content.insert(content.end(), encoded.begin(), encoded.end());
        }
        Bytes out{tag};
        // Five bytes of content get the length 82 00 05 here instead of 05; two length bytes reach
        // up to 65535.
        if (longLength) {
            out.push_back(0x82);
            out.push_back(static_cast<std::uint8_t>(content.size() >> 8));
            out.push_back(static_cast<std::uint8_t>(content.size()));
        } else if (content.size() < 0x80) {
            out.push_back(static_cast<std::uint8_t>(content.size()));
        } else {
            Bytes length;
            // The lowest byte comes first and each higher one goes in front of it: 300 is 0x012C,
            // so the length becomes 82 01 2C.
            for (std::size_t n = content.size(); n != 0; n >>= 8) {
                length.insert(length.begin(), static_cast<std::uint8_t>(n));
            }
            out.push_back(static_cast<std::uint8_t>(0x80 | length.size()));
            out.insert(out.end(), length.begin(), length.end());
        }
        out.insert(out.end(), content.begin(), content.end());
        return out;
    }
};

} // namespace norvane::test
