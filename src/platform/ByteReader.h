#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace norvane {

// Bounds-checked reads of little- or big-endian numbers from a file image: a read that would run
// past its end gives nothing, so that hostile offsets and sizes cannot reach outside the data.
class ByteReader final {
public:
    enum class Order { LittleEndian, BigEndian };

    explicit ByteReader(std::span<const std::uint8_t> data, Order order = Order::LittleEndian)
        : m_data(data), m_order(order) {}

    [[nodiscard]] bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= m_data.size() && length <= m_data.size() - offset;
    }
    // A number of `width` bytes (up to 8).
    [[nodiscard]] std::optional<std::uint64_t> Read(std::uint64_t offset, unsigned width) const {
        if (!Has(offset, width)) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i) {
            const unsigned shift = m_order == Order::BigEndian ? 8 * (width - 1 - i) : 8 * i;
            value |= std::uint64_t{m_data[static_cast<std::size_t>(offset + i)]} << shift;
        }
        return value;
    }
    [[nodiscard]] std::optional<std::uint32_t> U16(std::uint64_t offset) const { return Narrow(Read(offset, 2)); }
    [[nodiscard]] std::optional<std::uint32_t> U32(std::uint64_t offset) const { return Narrow(Read(offset, 4)); }
    [[nodiscard]] std::optional<std::uint64_t> U64(std::uint64_t offset) const { return Read(offset, 8); }
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return m_data; }

private:
    static std::optional<std::uint32_t> Narrow(std::optional<std::uint64_t> value) {
        return value ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*value)) : std::nullopt;
    }

    std::span<const std::uint8_t> m_data;
    Order m_order;
};

} // namespace norvane
