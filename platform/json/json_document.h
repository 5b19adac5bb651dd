#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_node.h"
#include "platform/json/json_text_position.h"

namespace platform {

namespace detail {
class JsonDocumentData;
}

// A member whose name an earlier member of the same object already has.
struct JsonDuplicateMember {
    std::string name;
    std::string path;           // JSON Pointer of the member (the same for both)
    JsonTextPosition first;     // where the member that stays starts (its name)
    JsonTextPosition repeated;  // where the one taken out started
};

// Owns a JSON tree and, for a parsed document, a copy of the text it was read
// from (for positions and number literals). JsonReader::Parse makes one from
// text; the default constructor makes an empty object to build on. Nodes are
// made by the New... functions, detached, and given a place with
// JsonNode::SetMember, Append or Set. Move-only.
class JsonDocument {
  public:
    // A document whose root is an empty object.
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&& other) noexcept;
    JsonDocument& operator=(JsonDocument&& other) noexcept;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Handles are pointer-like: a handle from a const document can still change
    // the tree (see JsonNode).
    JsonNode Root() const;
    JsonNode operator[](std::string_view name) const { return Root()[name]; }
    // Makes a detached node of this document the root (the old root becomes
    // detached). False when `node` is not such a node.
    bool SetRoot(JsonNode node);

    JsonNode NewObject();
    JsonNode NewArray();
    JsonNode NewString(std::string_view text);
    JsonNode NewNull();
    JsonNode NewBool(bool value);
    JsonNode NewInt(std::int64_t value);
    JsonNode NewUint(std::uint64_t value);
    JsonNode NewDouble(double value);
    // Written in the shortest form that reads back as the same float ("0.1"
    // rather than the double's "0.10000000149011612").
    JsonNode NewFloat(float value);

    std::string ToCompactText() const { return Root().ToCompactText(); }
    std::string ToPrettyText(int indent = 4) const { return Root().ToPrettyText(indent); }

    // Takes out of the tree every member whose name an earlier member of the
    // same object has, so that the first one is what every reader sees, and
    // says where each was, in text order of the repeated members' objects.
    // Positions come from the source text (a member made in code reports the
    // position of its object).
    std::vector<JsonDuplicateMember> RemoveDuplicateMembers();

    // The text the document was read from, byte-order mark included; empty for a
    // document built in code.
    std::string_view SourceText() const;
    // Line and column of a byte offset in SourceText (clamped to its end).
    JsonTextPosition PositionOf(std::size_t offset) const;

  private:
    friend class JsonReader;

    explicit JsonDocument(std::unique_ptr<detail::JsonDocumentData> data);
    JsonNode Wrap(detail::JsonNodeData* node) const;

    std::unique_ptr<detail::JsonDocumentData> data_;
};

}  // namespace platform
