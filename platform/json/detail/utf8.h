#pragma once

// UTF-8 well-formedness as Unicode defines it (Table 3-7): no overlong forms, no
// surrogates (U+D800..U+DFFF), nothing above U+10FFFF. Noncharacters such as
// U+FFFE are well-formed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::detail {

// Length (1-4) of the well-formed sequence at the start of [p, p + available), or
// 0 when there is none there.
inline std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t available) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    auto tail = [&](std::size_t i, unsigned char lo, unsigned char hi) {
        return i < available && p[i] >= lo && p[i] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF) return tail(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
        return tail(1, lo, hi) && tail(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
        return tail(1, lo, hi) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

inline constexpr std::size_t UTF8_VALID = static_cast<std::size_t>(-1);

// Index of the first byte that does not start a well-formed sequence, or
// UTF8_VALID. ASCII runs are checked eight bytes at a time.
inline std::size_t FindInvalidUtf8(const char* data, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < size) {
        if (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(p + i, size - i);
        if (n == 0) return i;
        i += n;
    }
    return UTF8_VALID;
}

inline constexpr std::string_view UTF8_REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD

// `text` itself when it is well-formed; otherwise a copy in `storage` in which
// each byte that does not start a well-formed sequence is replaced by U+FFFD.
inline std::string_view WellFormedUtf8(std::string_view text, std::string& storage) {
    std::size_t bad = FindInvalidUtf8(text.data(), text.size());
    if (bad == UTF8_VALID) return text;
    storage.clear();
    std::size_t i = 0;
    while (bad != UTF8_VALID) {
        storage.append(text.substr(i, bad - i));
        storage.append(UTF8_REPLACEMENT);
        i = bad + 1;
        const std::size_t next = FindInvalidUtf8(text.data() + i, text.size() - i);
        bad = next == UTF8_VALID ? UTF8_VALID : i + next;
    }
    storage.append(text.substr(i));
    return storage;
}

// Bytes the whole-text check may read past `size`; they must be zero.
inline constexpr std::size_t UTF8_SCAN_PADDING = 32;

struct Utf8TextScan {
    bool wellFormed = false;
    // Some "\u" escape starts with DC-DF: it may be a lone low surrogate, which
    // only the decoded strings show. False positives are harmless.
    bool mayHaveLowSurrogateEscape = false;
};

// Checks a whole text in one pass: SSSE3 where the processor has it (the
// Keiser-Lemire lookup method: three 16-entry tables classify each pair of
// adjacent bytes), scalar otherwise. `data` must be followed by
// UTF8_SCAN_PADDING zero bytes.
Utf8TextScan ScanUtf8Text(const char* data, std::size_t size);
// The scalar method, for tests to compare against.
Utf8TextScan ScanUtf8TextScalar(const char* data, std::size_t size);

}  // namespace platform::detail
