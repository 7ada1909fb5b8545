#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace norvane {

// One element of DER data: its tag (one byte, no high tag numbers), its value, and the whole element.
struct DerElement {
    std::uint8_t tag = 0;
    std::span<const std::uint8_t> value;
    std::span<const std::uint8_t> whole;
};

inline constexpr std::uint8_t kDerInteger = 0x02;
inline constexpr std::uint8_t kDerOctetString = 0x04;
inline constexpr std::uint8_t kDerOid = 0x06;
inline constexpr std::uint8_t kDerSequence = 0x30;
inline constexpr std::uint8_t kDerSet = 0x31;

// Reads DER elements one after another from a span: definite lengths of up to four bytes only, and
// never past the span's end.
class DerReader final {
public:
    explicit DerReader(std::span<const std::uint8_t> data) : m_rest(data) {}

    [[nodiscard]] bool AtEnd() const { return m_rest.empty(); }
    [[nodiscard]] std::optional<std::uint8_t> PeekTag() const {
        return m_rest.empty() ? std::nullopt : std::optional<std::uint8_t>(m_rest[0]);
    }

    // The next element, or nothing (and nothing consumed) when it is malformed.
    [[nodiscard]] std::optional<DerElement> Next() {
        if (m_rest.size() < 2 || (m_rest[0] & 0x1F) == 0x1F) {
            return std::nullopt;
        }
        std::size_t header = 2;
        std::size_t length = m_rest[1];
        if (length >= 0x80) {
            const std::size_t lengthBytes = length & 0x7F;
            if (lengthBytes == 0 || lengthBytes > 4 || m_rest.size() < 2 + lengthBytes) {
                return std::nullopt;
            }
            length = 0;
            for (std::size_t i = 0; i < lengthBytes; ++i) {
                length = length << 8 | m_rest[2 + i];
            }
            header += lengthBytes;
        }
        if (length > m_rest.size() - header) {
            return std::nullopt;
        }
        DerElement element{m_rest[0], m_rest.subspan(header, length), m_rest.first(header + length)};
        m_rest = m_rest.subspan(header + length);
        return element;
    }

    // The next element when it has `tag`.
    [[nodiscard]] std::optional<DerElement> Next(std::uint8_t tag) {
        if (PeekTag() != tag) {
            return std::nullopt;
        }
        return Next();
    }

private:
    std::span<const std::uint8_t> m_rest;
};

// An OBJECT IDENTIFIER's value as dotted text ("1.2.840.113549"); empty when malformed or an arc
// does not fit 64 bits.
[[nodiscard]] inline std::string DottedOid(std::span<const std::uint8_t> value) {
    std::string text;
    std::uint64_t arc = 0;
    bool first = true;
    if (value.empty() || (value.back() & 0x80) != 0) {
        return {};
    }
    for (const std::uint8_t byte : value) {
        if (arc == 0 && byte == 0x80) {
            return {}; // not the shortest form
        }
        if (arc > (UINT64_MAX >> 7)) {
            return {};
        }
        arc = arc << 7 | (byte & 0x7Fu);
        if (byte & 0x80) {
            continue;
        }
        if (first) {
            const std::uint64_t top = arc < 80 ? arc / 40 : 2;
            text = std::to_string(top) + "." + std::to_string(arc - 40 * top);
            first = false;
        } else {
            text += "." + std::to_string(arc);
        }
        arc = 0;
    }
    return text;
}

} // namespace norvane
