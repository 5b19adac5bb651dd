/*
 * Decides whether a text is well-formed UTF-8 and whether it holds an escape that could be a lone
 * low surrogate. ScanUtf8Text takes the vector scan when the processor has SSSE3 and the scalar
 * scan otherwise; both fill the same Utf8TextScan. The vector scan works in 16-byte blocks and
 * carries the previous block along, so that a sequence split between two blocks is still judged
 * whole. Both scans rely on the zero bytes after the text, since they may read past its end.
 */
#include "platform/json/detail/utf8.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GAME_JSON_HAVE_SSSE3_PATH 1
#endif

namespace platform::detail {

namespace {

bool IsLowSurrogateEscapeAt(const char* p) {
    const char d = static_cast<char>(p[2] | 0x20);
    const char x = static_cast<char>(p[3] | 0x20);
    return p[1] == 'u' && d == 'd' && x >= 'c' && x <= 'f';
}

#ifdef GAME_JSON_HAVE_SSSE3_PATH

// Error classes of a byte pair (previous byte, this byte); a pair is ill-formed
// when the three table lookups (previous byte's high and low nibble, this byte's
// high nibble) share a class. A continuation byte after a continuation byte
// (TWO_CONTS) is right exactly where a three- or four-byte sequence needs one.
constexpr std::uint8_t TOO_SHORT = 1 << 0;       // lead byte not followed by a continuation
constexpr std::uint8_t TOO_LONG = 1 << 1;        // ASCII followed by a continuation
constexpr std::uint8_t OVERLONG_3 = 1 << 2;      // E0 80..9F
constexpr std::uint8_t TOO_LARGE = 1 << 3;       // F4 90..BF, F5.. 90..BF
constexpr std::uint8_t SURROGATE = 1 << 4;       // ED A0..BF
constexpr std::uint8_t OVERLONG_2 = 1 << 5;      // C0..C1 continuation
constexpr std::uint8_t TOO_LARGE_1000 = 1 << 6;  // F5.. 80..8F
// Can share a bit with TOO_LARGE_1000: both need a second byte of 80..8F, and the lead's low
// nibble tells them apart, 0 for F0 and 5 or more from F5 up.
constexpr std::uint8_t OVERLONG_4 = 1 << 6;      // F0 80..8F
// Must be bit 7, because the scan cancels it against a mask of 0x80 bytes.
constexpr std::uint8_t TWO_CONTS = 1 << 7;
// Classes that do not depend on the previous byte's low nibble, so the low-nibble table has them
// in all 16 entries.
constexpr std::uint8_t CARRY = TOO_SHORT | TOO_LONG | TWO_CONTS;

__m128i Table(std::uint8_t v0, std::uint8_t v1, std::uint8_t v2, std::uint8_t v3, std::uint8_t v4,
              std::uint8_t v5, std::uint8_t v6, std::uint8_t v7, std::uint8_t v8, std::uint8_t v9,
              std::uint8_t v10, std::uint8_t v11, std::uint8_t v12, std::uint8_t v13,
              std::uint8_t v14, std::uint8_t v15) {
    return _mm_setr_epi8(static_cast<char>(v0), static_cast<char>(v1), static_cast<char>(v2),
                         static_cast<char>(v3), static_cast<char>(v4), static_cast<char>(v5),
                         static_cast<char>(v6), static_cast<char>(v7), static_cast<char>(v8),
                         static_cast<char>(v9), static_cast<char>(v10), static_cast<char>(v11),
                         static_cast<char>(v12), static_cast<char>(v13), static_cast<char>(v14),
                         static_cast<char>(v15));
}

// Call only after HaveSsse3: the target attribute lets the compiler use SSSE3 here even if the
// rest of the build does not assume it.
__attribute__((target("ssse3"))) Utf8TextScan ScanSsse3(const char* data, std::size_t size) {
    const __m128i byte1High = Table(
        TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TOO_LONG, TWO_CONTS,
        TWO_CONTS, TWO_CONTS, TWO_CONTS, TOO_SHORT | OVERLONG_2, TOO_SHORT,
        TOO_SHORT | OVERLONG_3 | SURROGATE, TOO_SHORT | TOO_LARGE | TOO_LARGE_1000 | OVERLONG_4);
    constexpr std::uint8_t HIGH_LEADS = CARRY | TOO_LARGE | TOO_LARGE_1000;
    const __m128i byte1Low =
        Table(CARRY | OVERLONG_3 | OVERLONG_2 | OVERLONG_4, CARRY | OVERLONG_2, CARRY, CARRY,
              CARRY | TOO_LARGE, HIGH_LEADS, HIGH_LEADS, HIGH_LEADS, HIGH_LEADS, HIGH_LEADS,
              HIGH_LEADS, HIGH_LEADS, HIGH_LEADS, HIGH_LEADS | SURROGATE, HIGH_LEADS, HIGH_LEADS);
    constexpr std::uint8_t CONT = TOO_LONG | OVERLONG_2 | TWO_CONTS;
    const __m128i byte2High =
        Table(TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT,
              TOO_SHORT, CONT | OVERLONG_3 | TOO_LARGE_1000 | OVERLONG_4,
              CONT | OVERLONG_3 | TOO_LARGE, CONT | SURROGATE | TOO_LARGE,
              CONT | SURROGATE | TOO_LARGE, TOO_SHORT, TOO_SHORT, TOO_SHORT, TOO_SHORT);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i backslash = _mm_set1_epi8('\\');

    Utf8TextScan scan;
    __m128i previous = _mm_setzero_si128();
    __m128i error = _mm_setzero_si128();
    // One block more than the text: its zero padding shows a sequence cut short
    // at the end. No shortcut for ASCII blocks: in mixed text the branch costs
    // more than the lookups.
    const std::size_t end = size + 16;
    // The last block starts at most 15 bytes past the text, so the loads end at most 31 bytes past
    // it, within the padding of 32.
    for (std::size_t i = 0; i < end; i += 16) {
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (int slashes = _mm_movemask_epi8(_mm_cmpeq_epi8(input, backslash)); slashes != 0) {
            for (; slashes != 0; slashes &= slashes - 1) {
                if (IsLowSurrogateEscapeAt(
                        data + i +
                        static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(slashes))))) {
                    scan.mayHaveLowSurrogateEscape = true;
                }
            }
        }
        // Each byte's predecessor: the input moved up by one, with the last byte of the previous
        // block in front.
        const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
        // SSE has no 8-bit shift; the mask drops the bits that a 16-bit shift brings in from the
        // neighbouring byte.
        const __m128i high1 =
            _mm_shuffle_epi8(byte1High, _mm_and_si128(_mm_srli_epi16(prev1, 4), nibble));
        const __m128i low1 = _mm_shuffle_epi8(byte1Low, _mm_and_si128(prev1, nibble));
        const __m128i high2 =
            _mm_shuffle_epi8(byte2High, _mm_and_si128(_mm_srli_epi16(input, 4), nibble));
        // For ED A0 the three lookups share SURROGATE; for C3 A9 they share nothing, which gives
        // 0.
        const __m128i special = _mm_and_si128(_mm_and_si128(high1, low1), high2);
        const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
        const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
        // Saturating subtraction leaves bit 7 set just for bytes from E0 up: E2 gives 82, DF gives
        // 7F.
        const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m128i mustContinue =
            _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
        // In E2 82 AC, the byte AC has TWO_CONTS and a lead two bytes back, so the XOR gives 0.
        // One without the other leaves bit 7 set as an error, and the remaining classes pass
        // through unchanged.
        error = _mm_or_si128(error, _mm_xor_si128(mustContinue, special));
        previous = input;
    }
    scan.wellFormed = _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) == 0xFFFF;
    return scan;
}

bool HaveSsse3() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return have;
}

#endif

}  // namespace

Utf8TextScan ScanUtf8TextScalar(const char* data, std::size_t size) {
    Utf8TextScan scan;
    scan.wellFormed = FindInvalidUtf8(data, size) == UTF8_VALID;
    for (const char* p = data;
         (p = static_cast<const char*>(
              std::memchr(p, '\\', static_cast<std::size_t>(data + size - p)))) != nullptr;
         ++p) {
        // One match settles the flag, so the search can stop here.
        if (IsLowSurrogateEscapeAt(p)) {
            scan.mayHaveLowSurrogateEscape = true;
            break;
        }
    }
    return scan;
}

Utf8TextScan ScanUtf8Text(const char* data, std::size_t size) {
#ifdef GAME_JSON_HAVE_SSSE3_PATH
    if (HaveSsse3()) return ScanSsse3(data, size);
#endif
    return ScanUtf8TextScalar(data, size);
}

}  // namespace platform::detail
