/*
 * Makes a well-formed copy of a text by putting a replacement in place of each malformed piece,
 * and reports how many there were and where the first one stands. A search finds the next bad
 * byte, MalformedLength tells how much to drop there, and the good text between is copied
 * unchanged. Text that is already well-formed gives no result and no copy.
 */
#include "platform/json/utf8_text.h"

#include "platform/json/detail/utf8.h"

namespace platform {
namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// Length of the malformed subpart at `p` (no well-formed sequence starts
// there): the lead byte and the continuation bytes that still fit it.
std::size_t MalformedLength(const unsigned char* p, std::size_t available) {
    const unsigned char c = p[0];
    std::size_t tails = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        tails = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        tails = 2;
        // These four leads narrow the first continuation byte, to shut out overlong forms,
        // surrogates and values above U+10FFFF. For ED A0 80 the length is 1, and A0 and 80 then
        // count as malformed pieces of their own.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        tails = 3;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    std::size_t n = 1;
    while (n <= tails && n < available && p[n] >= lo && p[n] <= hi) {
        ++n;
        // Only the byte right after the lead has a narrowed range; later ones take 80 to BF.
        lo = 0x80;
        hi = 0xBF;
    }
    return n;
}

JsonTextPosition PositionIn(std::string_view text, std::size_t offset) {
    JsonTextPosition position;
    position.offset = offset;
    std::size_t i = text.starts_with(BOM) ? BOM.size() : 0;
    for (; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            // Continuation bytes do not move the column, so a two-byte character adds one.
            ++position.column;
        }
    }
    return position;
}

}  // namespace

std::optional<Utf8Text::Replaced> Utf8Text::ReplaceMalformed(std::string_view text) {
    std::size_t bad = detail::FindInvalidUtf8(text.data(), text.size());
    if (bad == detail::UTF8_VALID) return std::nullopt;
    Replaced result;
    result.firstMalformed = PositionIn(text, bad);
    result.text.reserve(text.size() + 16);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t done = 0;
    while (bad != detail::UTF8_VALID) {
        result.text.append(text.substr(done, bad - done));
        result.text.append(detail::UTF8_REPLACEMENT);
        ++result.count;
        done = bad + MalformedLength(bytes + bad, text.size() - bad);
        const std::size_t next = detail::FindInvalidUtf8(text.data() + done, text.size() - done);
        // The search began at done, so its result is shifted to an offset in the whole text. The
        // end marker is kept as it is, or the loop would not stop.
        bad = next == detail::UTF8_VALID ? detail::UTF8_VALID : done + next;
    }
    result.text.append(text.substr(done));
    return result;
}

}  // namespace platform
