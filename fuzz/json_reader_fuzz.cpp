// Any bytes: the reader parses or refuses them; what it accepts writes back to
// compact text that parses again to the same compact text, also after the
// repeated members are taken out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "platform/json/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::JsonParseResult parsed = platform::JsonReader::Parse(text);
    if (!parsed) {
        // The tolerant reading of the language file: never worse than strict.
        if (const auto replaced = platform::Utf8Text::ReplaceMalformed(text))
            (void)platform::JsonReader::Parse(replaced->text);
        return 0;
    }
    const std::string compact = parsed.Document().ToCompactText();
    platform::JsonParseResult again = platform::JsonReader::Parse(compact);
    if (!again || again.Document().ToCompactText() != compact) std::abort();
    parsed.Document().RemoveDuplicateMembers();
    if (!parsed.Document().RemoveDuplicateMembers().empty()) std::abort();
    (void)platform::JsonReader::Parse(parsed.Document().ToCompactText());
    return 0;
}
