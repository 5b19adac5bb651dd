#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_text_position.h"
#include "platform/json/json_type.h"

namespace platform {

namespace detail {
class JsonDocumentData;
struct JsonNodeData;
struct JsonMissing;
}  // namespace detail

class JsonWriter;

// A handle to one node of a JsonDocument's tree, or a placeholder.
//
// Handles are cheap to copy and behave like pointers: copying one does not copy
// the node, and a change made through any handle is seen through every handle to
// that node. A handle stays valid as long as its document lives (do not keep one
// past the document), also after the node was removed from its container.
//
// Indexing an object by a name it lacks gives a placeholder (type Missing). A
// placeholder has no value: its string value is absent, it has no members, and
// indexing it gives another placeholder. It remembers how it was reached, so
// that setting a value through it creates what is missing:
//     root["Klingon"].SetMember("hello", "x");  // creates {"Klingon":{"hello":"x"}}
//     root["Klingon"]["hello"].Set("x");        // the same
// Nothing is created by indexing alone.
//
// Objects keep their members in the order they were read or added. A name may
// appear more than once in a parsed object; lookups and SetMember use the first
// member of that name, RemoveMember removes all of them.
class JsonNode {
  public:
    // A placeholder that belongs to no document; setting through it fails.
    JsonNode() = default;

    JsonType Type() const;
    bool IsMissing() const { return Type() == JsonType::Missing; }
    bool Exists() const { return !IsMissing(); }
    bool IsNull() const { return Type() == JsonType::Null; }
    bool IsBool() const { return Type() == JsonType::Bool; }
    bool IsNumber() const { return Type() == JsonType::Number; }
    bool IsString() const { return Type() == JsonType::String; }
    bool IsArray() const { return Type() == JsonType::Array; }
    bool IsObject() const { return Type() == JsonType::Object; }

    // --- Objects ---------------------------------------------------------------

    // The first member of that name; a placeholder when there is none or when
    // this node is not an object.
    JsonNode operator[](std::string_view name) const;
    bool HasMember(std::string_view name) const;
    // Members in order. Index past the end gives "" and a placeholder.
    std::string_view MemberName(std::size_t index) const;
    JsonNode MemberValue(std::size_t index) const;
    // The names in order (a placeholder or a non-object has none). The views
    // live as long as the member.
    std::vector<std::string_view> MemberNames() const;

    // Sets member `name` to a string, or to `value`: replaces the first member of
    // that name, else appends one. On a placeholder, first creates the missing
    // objects on the way from the nearest existing object. Fails (false, nothing
    // changed) when that is not an object, or (for `value`) when `value` belongs
    // to another document, already has a place in a tree, or would contain this
    // node.
    bool SetMember(std::string_view name, std::string_view text);
    bool SetMember(std::string_view name, JsonNode value);
    // Removes every member of that name; returns how many there were. Nothing
    // happens when there is none or when this node is not an object.
    std::size_t RemoveMember(std::string_view name);

    // --- Arrays ----------------------------------------------------------------

    // Elements of an array, members of an object, 0 for anything else.
    std::size_t Size() const;
    // Element `index` of an array; a placeholder (that cannot be set) otherwise.
    JsonNode At(std::size_t index) const;
    // Appends to an array, with the conditions of SetMember.
    bool Append(JsonNode value);
    bool Append(std::string_view text);

    // --- Values ----------------------------------------------------------------

    // The string value; absent for anything that is not a string. The view lives
    // until the node is changed or the document ends.
    std::optional<std::string_view> AsString() const;
    std::optional<bool> AsBool() const;

    // Numbers. A number read from text keeps its literal, so each form below is
    // the one closest to that literal (AsFloat does not round twice through
    // double). The forms are absent for non-numbers and when the value does not
    // fit: AsDouble and AsFloat when it is beyond the type's finite range (a
    // value too small for the type rounds to zero), the integer forms unless it
    // is a whole number within range ("1e3" and "2.0" fit, "2.5" does not). An
    // integer literal gives its integer forms exactly; a literal with fraction or
    // exponent gives them from its double.
    std::optional<double> AsDouble() const;
    std::optional<float> AsFloat() const;
    std::optional<std::int64_t> AsInt64() const;
    std::optional<std::uint64_t> AsUint64() const;
    std::optional<int> AsInt() const;
    // True for a number written without fraction or exponent ("12", "-0",
    // "100000000000000000000") or made from an integer.
    bool IsIntegerLiteral() const;

    // Replaces this node's value in place: handles to this node see the new
    // value. Set(value) puts `value` in this node's place instead (handles to
    // this node then refer to a detached node), with the conditions of
    // SetMember. On a placeholder, creates the member (and the missing objects
    // before it) and makes this handle refer to it.
    bool Set(std::string_view text);
    bool Set(JsonNode value);

    // --- Where it came from ----------------------------------------------------

    // Byte offset of the node's first character in the text it was read from;
    // absent for nodes made in code.
    std::optional<std::size_t> Offset() const;
    // Offset, line and column. A placeholder reports its nearest existing
    // ancestor (the object that lacked the member), which is where a reader of
    // the text would add it.
    std::optional<JsonTextPosition> Position() const;
    // JSON Pointer of this node from the root of its tree ("" for the root):
    // "/Klingon/hello", "/Layouts/0/Key". A placeholder's path names the missing
    // members.
    std::string Path() const;

    // --- Writing ---------------------------------------------------------------

    // No space or line break between tokens. A placeholder writes nothing.
    std::string ToCompactText() const;
    // One member or element per line, indented by `indent` spaces per level.
    std::string ToPrettyText(int indent = 4) const;
    void WriteTo(JsonWriter& writer) const;

    // Whether both handles refer to the same node (two placeholders never do).
    bool SameNode(const JsonNode& other) const { return node_ != nullptr && node_ == other.node_; }

  private:
    friend class JsonDocument;

    JsonNode(detail::JsonDocumentData* document, detail::JsonNodeData* node)
        : document_(document), node_(node) {}
    JsonNode(detail::JsonDocumentData* document, std::shared_ptr<const detail::JsonMissing> missing)
        : document_(document), missing_(std::move(missing)) {}

    // The object this node is or would be once created; null when it cannot be.
    detail::JsonNodeData* MaterializeObject() const;
    bool CanAdopt(const JsonNode& value, const detail::JsonNodeData* newParent) const;
    std::optional<std::string_view> NumberLiteral() const;
    bool IsBeyondIntegers() const;

    detail::JsonDocumentData* document_ = nullptr;
    detail::JsonNodeData* node_ = nullptr;
    std::shared_ptr<const detail::JsonMissing> missing_;
};

}  // namespace platform
