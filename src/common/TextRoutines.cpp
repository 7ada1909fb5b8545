#include "common/TextRoutines.h"

#include "common/Error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

namespace norvane {
namespace {

// Folds ASCII only, so bytes above 127 must match exactly, unlike in cp1250::EqualsNoCase.
char FoldAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: this form of std::equal reads as many bytes from b as a
    // has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// Decimal digits of |value| rounded half away from zero to two places, without separators.
std::string RoundedCents(long double value) {
    // 15 significant digits first, as a double holds them, so that 1.005 rounds like the text it was typed as.
    char buffer[64];
    // One digit before the point and 14 after it: 1.005 becomes "1.00500000000000e+00". The sign
    // is dropped here and put back by FormatNumber.
    std::snprintf(buffer, sizeof buffer, "%.14Le", std::fabs(value));
    const std::string_view text(buffer);
    const auto ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
    // read.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(), exponent);
    // The number is 0.digits × 10^(exponent + 1); keep digits down to the hundredths.
    const int keep = exponent + 1 + 2;
    // Below 0.001 even the first digit lies past the thousandths and cannot round up to a cent.
    if (keep < 0) {
        return "0";
    }
    std::string kept = digits.substr(0, std::min<std::size_t>(static_cast<std::size_t>(keep), digits.size()));
    // A large value has fewer digits than places: 1e20 needs 23 digits and has 15, so 8 zeros
    // follow.
    kept.append(static_cast<std::size_t>(keep) > digits.size() ? static_cast<std::size_t>(keep) - digits.size() : 0,
                '0');
    const bool roundUp =
        static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5';
    // The first dropped digit alone decides: 1.005 keeps "100", sees '5' and gives "101".
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i--)] = '0';
        }
        // The carry ran through every kept digit, so the number grows by one: 9.995 goes from
        // "999" to "000" to "1000". With nothing kept, 0.005 becomes "1" in the same way.
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    const auto firstNonZero = kept.find_first_not_of('0');
    return firstNonZero == std::string::npos ? "0" : kept.substr(firstNonZero);
}

} // namespace

int FindInList(std::string_view search, const StringList& list, bool containing) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The containing search respects letter case and finds nothing for an empty `search`,
        // which would otherwise match the first entry. The exact search can find an empty entry.
        const bool match = containing ? !search.empty() && list[i].find(search) != std::string::npos
                                      : EqualsAsciiNoCase(list[i], search);
        if (match) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string KeepNumberChars(std::string_view text) {
    std::string out;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == ',' || c == '-') {
            out += c;
        } else if (c == '.') {
            out += ',';
        }
    }
    return out;
}

namespace {

// Digits and a power of ten that the extended type holds exactly give the correctly rounded value in
// one division, on every C library: some round long double parses differently from others.
std::optional<long double> ExactQuotient(std::string_view whole, std::string_view fraction) {
    constexpr std::size_t kExactPowers = 27; // 10^27 = 2^27 * 5^27, and 5^27 fits in a 64-bit mantissa
    // At most 19 digits are taken because 10^19 - 1 is still below 2^64, so the sum in `digits`
    // cannot overflow.
    if (fraction.size() > kExactPowers || whole.size() + fraction.size() > 19 ||
        std::numeric_limits<long double>::digits < 64) {
        return std::nullopt;
    }
    std::uint64_t digits = 0;
    for (const char c : whole) {
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    long double scale = 1;
    for (const char c : fraction) {
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        scale *= 10;
    }
    // "12,5" arrives as "12" and "5", giving 125 / 10; the division is the only step that rounds.
    return static_cast<long double>(digits) / scale;
}

} // namespace

long double TextToNumber(std::string_view text) {
    const std::string cleaned = KeepNumberChars(text);
    // A text without digits, such as "abc" or "-", counts as zero and is not an error.
    if (cleaned.empty() || cleaned == "-") {
        return 0;
    }
    std::string_view rest(cleaned);
    const bool negative = rest.front() == '-';
    if (negative) {
        rest.remove_prefix(1);
    }
    const auto comma = rest.find(',');
    std::string_view whole = rest.substr(0, comma);
    std::string_view fraction = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const auto isDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // A second comma or a later minus is still in one of the parts and fails here: "1.234,5" is
    // cleaned to "1,234,5", whose fraction is "234,5". Grouping points are therefore refused,
    // while grouping spaces are dropped earlier.
    if (!isDigits(whole) || !isDigits(fraction)) {
        throw ConversionError("'" + cleaned + "' is not a valid floating point value");
    }
    if (const auto exact = ExactQuotient(whole, fraction)) {
        return negative ? -*exact : *exact;
    }
    // The longer path rebuilds the text with '.', the only decimal point from_chars knows, and a
    // leading zero for a text such as ",5".
    std::string normal(whole.empty() ? "0" : whole);
    if (!fraction.empty()) {
        normal += '.';
        normal += fraction;
    }
    long double value = 0;
    const auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // Only the range can fail here, since the text is known to be digits with at most one point.
    if (ec == std::errc::result_out_of_range) {
        throw ConversionError("'" + cleaned + "' is not a valid floating point value");
    }
    return negative ? -value : value;
}

std::string FormatNumber(long double value, std::string_view groupSeparator, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    }
    std::string cents = RoundedCents(value);
    // Pads to one whole digit and two decimals, so 5 cents become "005" and print as 0 and 05.
    if (cents.size() < 3) {
        cents.insert(0, 3 - cents.size(), '0');
    }
    const std::string whole = cents.substr(0, cents.size() - 2);
    // A negative value that rounds to zero loses its sign: -0.001 prints as zero without a minus.
    std::string out = value < 0 && cents != "000" ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: "1234567" is
        // split before the 2 and the 5.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            out += groupSeparator;
        }
        out += whole[i];
    }
    out += decimalSeparator;
    out += cents.substr(cents.size() - 2);
    return out;
}

std::string ReplaceChar(std::string_view text, char from, char to) {
    std::string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

StringList SplitLines(std::string_view text) {
    StringList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // CR LF is skipped as one break, otherwise it would add an empty line: "a\r\n\nb" gives
        // "a", "" and "b".
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

} // namespace norvane
