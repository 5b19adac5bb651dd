#pragma once

#include <string_view>

namespace platform::detail {

// For a JSON number literal that std::from_chars reported out of range: true
// when its magnitude is below one (the value underflowed towards zero), false
// when it is large (it overflowed). Judged by the decimal place of the first
// significant digit plus the exponent; out-of-range values are far from 1 on
// either side, so the threshold is not delicate.
inline bool LiteralUnderflows(std::string_view literal) {
    std::size_t i = literal.starts_with('-') ? 1 : 0;
    const std::size_t integerStart = i;
    while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9')
        ++i;
    const std::string_view integer = literal.substr(integerStart, i - integerStart);
    std::string_view fraction;
    if (i < literal.size() && literal[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9')
            ++i;
        fraction = literal.substr(fractionStart, i - fractionStart);
    }
    long long place = 0;
    if (const std::size_t k = integer.find_first_not_of('0'); k != std::string_view::npos) {
        place = static_cast<long long>(integer.size() - 1 - k);
    } else if (const std::size_t j = fraction.find_first_not_of('0'); j != std::string_view::npos) {
        place = -static_cast<long long>(j + 1);
    } else {
        return true;  // zero
    }
    long long exponent = 0;
    bool negative = false;
    if (i < literal.size() && (literal[i] == 'e' || literal[i] == 'E')) {
        ++i;
        if (i < literal.size() && (literal[i] == '+' || literal[i] == '-'))
            negative = literal[i++] == '-';
        for (; i < literal.size(); ++i) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (literal[i] - '0');
        }
    }
    return place + (negative ? -exponent : exponent) < 0;
}

}  // namespace platform::detail
