#include "platform/CertificateName.h"

#include "platform/DerReader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace norvane {
namespace {

constexpr std::uint8_t kUtf8String = 0x0C;
constexpr std::uint8_t kPrintableString = 0x13;
constexpr std::uint8_t kT61String = 0x14;
constexpr std::uint8_t kIa5String = 0x16;
constexpr std::uint8_t kVisibleString = 0x1A;
constexpr std::uint8_t kUniversalString = 0x1C;
constexpr std::uint8_t kBmpString = 0x1E;

enum class Characters { Any, Printable, Ia5 };

// The name attributes a maker's subject may name, by libcrypto's short and long names, with the
// lengths and characters that libcrypto lets each take (0 = no upper bound).
struct AttributeType {
    std::string_view shortName;
    std::string_view longName;
    std::string_view oid;
    std::size_t fewest;
    std::size_t most;
    Characters characters;
};

constexpr std::array kAttributeTypes = {
    AttributeType{"C", "countryName", "2.5.4.6", 2, 2, Characters::Printable},
    AttributeType{"ST", "stateOrProvinceName", "2.5.4.8", 1, 128, Characters::Any},
    AttributeType{"L", "localityName", "2.5.4.7", 1, 128, Characters::Any},
    AttributeType{"O", "organizationName", "2.5.4.10", 1, 64, Characters::Any},
    AttributeType{"OU", "organizationalUnitName", "2.5.4.11", 1, 64, Characters::Any},
    AttributeType{"CN", "commonName", "2.5.4.3", 1, 64, Characters::Any},
    AttributeType{"emailAddress", "emailAddress", "1.2.840.113549.1.9.1", 1, 128, Characters::Ia5},
    AttributeType{"serialNumber", "serialNumber", "2.5.4.5", 1, 64, Characters::Printable},
    AttributeType{"street", "streetAddress", "2.5.4.9", 0, 0, Characters::Any},
    AttributeType{"title", "title", "2.5.4.12", 1, 64, Characters::Any},
    AttributeType{"description", "description", "2.5.4.13", 0, 0, Characters::Any},
    AttributeType{"GN", "givenName", "2.5.4.42", 1, 32768, Characters::Any},
    AttributeType{"SN", "surname", "2.5.4.4", 1, 32768, Characters::Any},
    AttributeType{"initials", "initials", "2.5.4.43", 1, 32768, Characters::Any},
    AttributeType{"name", "name", "2.5.4.41", 1, 32768, Characters::Any},
    AttributeType{"dnQualifier", "dnQualifier", "2.5.4.46", 0, 0, Characters::Printable},
    AttributeType{"generationQualifier", "generationQualifier", "2.5.4.44", 0, 0, Characters::Any},
    AttributeType{"pseudonym", "pseudonym", "2.5.4.65", 0, 0, Characters::Any},
    AttributeType{"postalCode", "postalCode", "2.5.4.17", 0, 0, Characters::Any},
    AttributeType{"businessCategory", "businessCategory", "2.5.4.15", 0, 0, Characters::Any},
    AttributeType{"organizationIdentifier", "organizationIdentifier", "2.5.4.97", 0, 0, Characters::Any},
    AttributeType{"DC", "domainComponent", "0.9.2342.19200300.100.1.25", 1, 0, Characters::Ia5},
    AttributeType{"UID", "userId", "0.9.2342.19200300.100.1.1", 0, 0, Characters::Any},
    AttributeType{"jurisdictionL", "jurisdictionLocalityName", "1.3.6.1.4.1.311.60.2.1.1", 0, 0, Characters::Any},
    AttributeType{"jurisdictionST", "jurisdictionStateOrProvinceName", "1.3.6.1.4.1.311.60.2.1.2", 0, 0,
                  Characters::Any},
    AttributeType{"jurisdictionC", "jurisdictionCountryName", "1.3.6.1.4.1.311.60.2.1.3", 2, 2, Characters::Printable},
};

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code points of well-formed UTF-8 (shortest forms, no surrogates).
std::optional<std::u32string> DecodeUtf8(std::span<const std::uint8_t> bytes) {
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint8_t lead = bytes[i];
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC0 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF8 ? 4
                                                 : 0;
        if (length == 0 || length > bytes.size() - i) {
            return std::nullopt;
        }
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = c << 6 | (bytes[i + k] & 0x3F);
        }
        constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt;
        }
        text += c;
        i += length;
    }
    return text;
}

// A string value in UTF-8, by its string type; nothing when it cannot be read as that type.
std::optional<std::string> StringValueUtf8(std::uint8_t tag, std::span<const std::uint8_t> value) {
    std::string text;
    switch (tag) {
    case kUtf8String:
        if (!DecodeUtf8(value)) {
            return std::nullopt;
        }
        return std::string(value.begin(), value.end());
    case kPrintableString:
    case kT61String:
    case kIa5String:
    case kVisibleString:
        for (const std::uint8_t byte : value) {
            AppendUtf8(text, byte);
        }
        return text;
    case kBmpString:
        if (value.size() % 2 != 0) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < value.size(); i += 2) {
            AppendUtf8(text, static_cast<char32_t>(value[i] << 8 | value[i + 1]));
        }
        return text;
    case kUniversalString:
        if (value.size() % 4 != 0) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < value.size(); i += 4) {
            const char32_t c = static_cast<char32_t>(value[i]) << 24 | static_cast<char32_t>(value[i + 1]) << 16 |
                               static_cast<char32_t>(value[i + 2]) << 8 | value[i + 3];
            if (c > 0x10FFFF) {
                return std::nullopt;
            }
            AppendUtf8(text, c);
        }
        return text;
    default: return std::nullopt;
    }
}

bool IsStringType(std::uint8_t tag) {
    return tag == kUtf8String || tag == kPrintableString || tag == kT61String || tag == kIa5String ||
           tag == kVisibleString || tag == kUniversalString || tag == kBmpString;
}

std::string Canonical(std::string_view utf8) {
    std::size_t begin = 0, end = utf8.size();
    while (begin < end && IsSpace(static_cast<unsigned char>(utf8[begin]))) {
        ++begin;
    }
    while (end > begin && IsSpace(static_cast<unsigned char>(utf8[end - 1]))) {
        --end;
    }
    std::string out;
    for (std::size_t i = begin; i < end; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (IsSpace(c)) {
            out += ' ';
            while (i + 1 < end && IsSpace(static_cast<unsigned char>(utf8[i + 1]))) {
                ++i;
            }
        } else {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return out;
}

// One attribute as the comparison sees it: type, value's string type, value.
std::string Entry(std::span<const std::uint8_t> oid, std::uint8_t tag, std::string_view value) {
    std::string entry;
    entry += static_cast<char>(oid.size() >> 8);
    entry += static_cast<char>(oid.size() & 0xFF);
    entry.append(oid.begin(), oid.end());
    entry += static_cast<char>(tag);
    entry += value;
    return entry;
}

// The DER value of a dotted OID, checked as libcrypto reads one.
std::optional<std::vector<std::uint8_t>> OidFromDotted(std::string_view text) {
    std::vector<std::uint64_t> arcs;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t dot = std::min(text.find('.', at), text.size());
        if (dot == at || dot - at > 18) {
            return std::nullopt;
        }
        std::uint64_t arc = 0;
        for (std::size_t i = at; i < dot; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            arc = arc * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
        arcs.push_back(arc);
        at = dot + 1;
    }
    if (arcs.size() < 2 || arcs[0] > 2 || (arcs[0] < 2 && arcs[1] >= 40) || arcs[1] > UINT64_MAX - 80) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> der;
    const auto put = [&der](std::uint64_t arc) {
        std::uint8_t groups[10];
        int count = 0;
        do {
            groups[count++] = static_cast<std::uint8_t>(arc & 0x7F);
            arc >>= 7;
        } while (arc != 0);
        while (count > 1) {
            der.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
        }
        der.push_back(groups[0]);
    };
    put(arcs[0] * 40 + arcs[1]);
    for (std::size_t i = 2; i < arcs.size(); ++i) {
        put(arcs[i]);
    }
    return der;
}

std::optional<std::string> EntryOf(const NameAttribute& attribute) {
    const AttributeType* known = nullptr;
    for (const AttributeType& type : kAttributeTypes) {
        if (attribute.type == type.shortName || attribute.type == type.longName) {
            known = &type;
        }
    }
    const auto oid = OidFromDotted(known != nullptr ? known->oid : std::string_view(attribute.type));
    if (!oid) {
        return std::nullopt;
    }
    if (known == nullptr) {
        for (const AttributeType& type : kAttributeTypes) {
            if (OidFromDotted(type.oid) == oid) {
                known = &type;
            }
        }
    }
    const auto characters =
        DecodeUtf8({reinterpret_cast<const std::uint8_t*>(attribute.value.data()), attribute.value.size()});
    if (!characters) {
        return std::nullopt;
    }
    if (known != nullptr) {
        if (characters->size() < known->fewest || (known->most != 0 && characters->size() > known->most)) {
            return std::nullopt;
        }
        for (const char32_t c : *characters) {
            const bool printable = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                   std::u32string_view(U" '()+,-./:=?").find(c) != std::u32string_view::npos;
            if ((known->characters == Characters::Printable && !printable) ||
                (known->characters == Characters::Ia5 && c >= 0x80)) {
                return std::nullopt;
            }
        }
    }
    return Entry(*oid, kUtf8String, Canonical(attribute.value));
}

} // namespace

std::optional<CanonicalName> CanonicalNameOf(std::span<const std::uint8_t> der) {
    DerReader outer(der);
    const auto sequence = outer.Next(kDerSequence);
    if (!sequence || !outer.AtEnd()) {
        return std::nullopt;
    }
    CanonicalName name;
    DerReader rdns(sequence->value);
    while (!rdns.AtEnd()) {
        const auto rdn = rdns.Next(kDerSet);
        if (!rdn) {
            return std::nullopt;
        }
        std::vector<std::string> entries;
        DerReader attributes(rdn->value);
        while (!attributes.AtEnd()) {
            const auto attribute = attributes.Next(kDerSequence);
            if (!attribute) {
                return std::nullopt;
            }
            DerReader fields(attribute->value);
            const auto type = fields.Next(kDerOid);
            const auto value = fields.Next();
            if (!type || !value || !fields.AtEnd()) {
                return std::nullopt;
            }
            if (!IsStringType(value->tag)) {
                entries.push_back(Entry(type->value, value->tag,
                                        {reinterpret_cast<const char*>(value->value.data()), value->value.size()}));
                continue;
            }
            const auto text = StringValueUtf8(value->tag, value->value);
            if (!text) {
                return std::nullopt;
            }
            entries.push_back(Entry(type->value, kUtf8String, Canonical(*text)));
        }
        if (entries.empty()) {
            return std::nullopt;
        }
        std::sort(entries.begin(), entries.end());
        name.push_back(std::move(entries));
    }
    return name;
}

std::optional<CanonicalName> CanonicalNameOf(const std::vector<NameAttribute>& name) {
    CanonicalName canonical;
    for (const NameAttribute& attribute : name) {
        auto entry = EntryOf(attribute);
        if (!entry) {
            return std::nullopt;
        }
        canonical.push_back({std::move(*entry)});
    }
    return canonical;
}

} // namespace norvane
