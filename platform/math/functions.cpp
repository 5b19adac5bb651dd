#include "platform/math/functions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

// Saturating float-to-int conversion; a plain cast is undefined outside the
// int range and for NaN.
int SaturateToInt(float v) {
    if (std::isnan(v)) return 0;
    // 2^31 is exactly representable; every float below it fits.
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The shortest round-trip decimal form of a finite float, as its significant
// digits (no leading or trailing zeros, "0" for zero) and the decimal exponent
// of the first digit: value = 0.d1d2d3... x 10^(exponent + 1).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal ShortestDecimal(float v) {
    char buffer[64];
    // Scientific form is always "[-]d[.ddd]e(+|-)xx" with the shortest digits.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') d.digits.push_back(text[i]);
    }
    ++i;  // 'e'
    int exponent = 0;
    std::from_chars(text.data() + i + (text[i] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    d.exponent = exponent;
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string NonFiniteText(float v) {
    if (std::isnan(v)) return "NaN";
    return v < 0.0f ? "-Infinity" : "Infinity";
}

}  // namespace

float math::Round(float v) {
    if (!std::isfinite(v)) return v;
    const float lower = std::floor(v);
    // Exact: for |v| < 2^23 the fraction is representable, above it v is whole.
    const float fraction = v - lower;
    float result = lower;
    if (fraction > 0.5f) {
        result = lower + 1.0f;
    } else if (fraction == 0.5f) {
        result = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    return result == 0.0f ? std::copysign(0.0f, v) : result;
}

int math::RoundToInt(float v) {
    return SaturateToInt(Round(v));
}
int math::FloorToInt(float v) {
    return SaturateToInt(std::floor(v));
}
int math::CeilToInt(float v) {
    return SaturateToInt(std::ceil(v));
}

std::string math::FloatToText(float v) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    const Decimal d = ShortestDecimal(v);
    const int count = static_cast<int>(d.digits.size());
    std::string out = d.negative ? "-" : "";
    const bool plain = d.exponent > -5 && d.exponent < Max(7, count);
    if (!plain) {
        out += d.digits[0];
        if (count > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        const int e = Abs(d.exponent);
        out += d.exponent < 0 ? "E-" : "E+";
        if (e < 10) out += '0';
        out += std::to_string(e);
        return out;
    }
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return out;
    }
    const int integerDigits = d.exponent + 1;
    if (count <= integerDigits) {
        out += d.digits;
        out.append(static_cast<std::size_t>(integerDigits - count), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(integerDigits));
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(integerDigits));
    }
    return out;
}

std::string math::FormatFixed2(float v) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    const Decimal d = ShortestDecimal(v);
    const int count = static_cast<int>(d.digits.size());
    // The value in hundredths, as decimal digits: the significant digits down
    // to the 10^-2 place, rounded half away from zero on the first dropped one.
    const int keep = d.exponent + 3;
    std::string hundredths;
    if (keep < 0) {
        hundredths.assign(1, '0');
    } else if (keep == 0) {
        hundredths.assign(1, d.digits[0] >= '5' ? '1' : '0');
    } else {
        hundredths = d.digits.substr(0, static_cast<std::size_t>(Min(keep, count)));
        hundredths.append(static_cast<std::size_t>(Max(0, keep - count)), '0');
        if (keep < count && d.digits[static_cast<std::size_t>(keep)] >= '5') {
            std::size_t i = hundredths.size();
            while (i > 0 && hundredths[i - 1] == '9')
                hundredths[--i] = '0';
            if (i == 0) {
                hundredths.insert(hundredths.begin(), '1');
            } else {
                ++hundredths[i - 1];
            }
        }
    }
    const bool zero = hundredths.find_first_not_of('0') == std::string::npos;
    // Two decimals plus at least two integer digits.
    if (hundredths.size() < 4) hundredths.insert(0, 4 - hundredths.size(), '0');
    std::string out = d.negative && !zero ? "-" : "";
    out.append(hundredths, 0, hundredths.size() - 2);
    out += '.';
    out.append(hundredths, hundredths.size() - 2);
    return out;
}

}  // namespace platform
