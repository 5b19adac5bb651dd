/*
 * Owns the tree behind the JsonNode handles, makes new nodes and removes repeated members. Nodes
 * belong to the shared JsonDocumentData, and a handle made by Wrap holds plain pointers to it, so
 * handles must not outlive that data. A new node has no place in the tree until SetRoot or a
 * JsonNode method gives it one. A document that has been moved from has no data, which the read
 * functions answer with empty results.
 */
#include "platform/json/json_document.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/json/detail/json_tree.h"
#include "platform/json/json_pointer.h"

namespace platform {

using detail::JsonNodeData;
using detail::JsonNumberKind;

JsonDocument::JsonDocument() : data_(std::make_unique<detail::JsonDocumentData>()) {
    data_->root = data_->NewNode(JsonType::Object);
}

JsonDocument::JsonDocument(std::unique_ptr<detail::JsonDocumentData> data)
    : data_(std::move(data)) {}

// Defaulted here and not in the header, where JsonDocumentData is incomplete and unique_ptr could
// not delete it.
JsonDocument::~JsonDocument() = default;
// The data object itself stays where it is, so handles made before the move keep working with the
// new owner.
JsonDocument::JsonDocument(JsonDocument&& other) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept = default;

JsonNode JsonDocument::Wrap(JsonNodeData* node) const {
    if (!data_) return {};
    return {data_.get(), node};
}

JsonNode JsonDocument::Root() const {
    return data_ ? Wrap(data_->root) : JsonNode();
}

bool JsonDocument::SetRoot(JsonNode node) {
    if (!data_ || node.document_ != data_.get() || node.node_ == nullptr) return false;
    if (node.node_ == data_->root) return true;
    // A node with a parent already has a place; making it the root as well would put it in the
    // tree twice.
    if (node.node_->parent != nullptr) return false;
    data_->root = node.node_;
    return true;
}

// Like the other New... functions, this uses data_ directly and so needs a document that has not
// been moved from.
JsonNode JsonDocument::NewObject() {
    return Wrap(data_->NewNode(JsonType::Object));
}
JsonNode JsonDocument::NewArray() {
    return Wrap(data_->NewNode(JsonType::Array));
}
JsonNode JsonDocument::NewString(std::string_view text) {
    return Wrap(data_->NewString(text));
}
JsonNode JsonDocument::NewNull() {
    return Wrap(data_->NewNode(JsonType::Null));
}

JsonNode JsonDocument::NewBool(bool value) {
    JsonNodeData* node = data_->NewNode(JsonType::Bool);
    node->boolean = value;
    return Wrap(node);
}

JsonNode JsonDocument::NewInt(std::int64_t value) {
    JsonNodeData* node = data_->NewNode(JsonType::Number);
    // The kind must match the field written below, since JsonNode picks the field to read by it.
    node->numberKind = JsonNumberKind::Int64;
    node->number.i = value;
    return Wrap(node);
}

JsonNode JsonDocument::NewUint(std::uint64_t value) {
    JsonNodeData* node = data_->NewNode(JsonType::Number);
    node->numberKind = JsonNumberKind::Uint64;
    node->number.u = value;
    return Wrap(node);
}

JsonNode JsonDocument::NewDouble(double value) {
    JsonNodeData* node = data_->NewNode(JsonType::Number);
    node->numberKind = JsonNumberKind::Double;
    node->number.d = value;
    return Wrap(node);
}

JsonNode JsonDocument::NewFloat(float value) {
    // Kept as its own kind and not widened to double, so that WriteTo can hand the writer a float.
    JsonNodeData* node = data_->NewNode(JsonType::Number);
    node->numberKind = JsonNumberKind::Float;
    node->number.f = value;
    return Wrap(node);
}

std::vector<JsonDuplicateMember> JsonDocument::RemoveDuplicateMembers() {
    std::vector<JsonDuplicateMember> found;
    if (!data_ || data_->root == nullptr || !data_->mayRepeatNames) return found;
    detail::JsonDocumentData& data = *data_;
    // A parsed name is a view into the decoded copy of the text, one byte past
    // its opening quote; names set in code live elsewhere.
    const auto positionOf = [&](const detail::JsonMember& member, const JsonNodeData& object) {
        const char* buffer = data.parseBuffer;
        // In {"a":1} the name starts at byte 2, so the position reported is byte 1, its opening
        // quote.
        if (buffer != nullptr && member.name > buffer && member.name <= buffer + data.sourceSize)
            return data.PositionOf(static_cast<std::size_t>(member.name - buffer) - 1);
        const std::uint32_t offset =
            member.value->offset != detail::JSON_NO_OFFSET ? member.value->offset : object.offset;
        return offset != detail::JSON_NO_OFFSET ? data.PositionOf(offset) : JsonTextPosition{};
    };

    // Iterative, like every walk of a tree that may nest MAX_DEPTH deep.
    std::vector<JsonNodeData*> pending{data_->root};
    std::unordered_map<std::string_view, std::uint32_t> seen;
    while (!pending.empty()) {
        JsonNodeData* node = pending.back();
        pending.pop_back();
        if (node->type == JsonType::Array) {
            // Pushed from last to first, so that the stack hands them back in text order.
            for (std::uint32_t i = node->array.size; i-- > 0;)
                pending.push_back(node->array.items[i]);
            continue;
        }
        if (node->type != JsonType::Object) continue;
        auto& object = node->object;
        // Small objects (most of them) are searched in place; large ones (the
        // keys of a language) through a map.
        constexpr std::uint32_t SMALL = 16;
        const bool small = object.size <= SMALL;
        if (!small) seen.clear();
        // Members before index kept have distinct names and stay in order. With a, b, a, c the
        // second a is dropped and c moves to index 2, leaving a size of 3. As kept is at most i,
        // no unread member is overwritten.
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < object.size; ++i) {
            detail::JsonMember member = object.members[i];
            // Equal to kept means that no earlier member has this name.
            std::uint32_t earlier = kept;
            if (small) {
                for (std::uint32_t k = 0; k < kept; ++k) {
                    if (object.members[k].Name() == member.Name()) {
                        earlier = k;
                        break;
                    }
                }
            } else if (const auto [at, added] = seen.emplace(member.Name(), kept); !added) {
                // A failed emplace leaves the old entry alone, so this is the index of the first
                // member with the name.
                earlier = at->second;
            }
            if (earlier == kept) {
                object.members[kept++] = member;
                continue;
            }
            JsonDuplicateMember duplicate;
            duplicate.name = std::string(member.Name());
            // Path searches the node's ancestors, whose member lists were compacted before this
            // node was pushed.
            duplicate.path = Wrap(node).Path() + "/" + JsonPointer::EscapeToken(member.Name());
            duplicate.first = positionOf(object.members[earlier], *node);
            duplicate.repeated = positionOf(member, *node);
            found.push_back(std::move(duplicate));
            // Detaches the value, which stays in the document's data. Its subtree is not walked,
            // since only kept values are pushed below.
            member.value->parent = nullptr;
        }
        object.size = kept;
        for (std::uint32_t i = kept; i-- > 0;)
            pending.push_back(object.members[i].value);
    }
    // Lets a later call return at once while the flag stays clear.
    data.mayRepeatNames = false;
    return found;
}

std::string_view JsonDocument::SourceText() const {
    return data_ ? data_->SourceText() : std::string_view();
}

JsonTextPosition JsonDocument::PositionOf(std::size_t offset) const {
    return data_ ? data_->PositionOf(offset) : JsonTextPosition{};
}

}  // namespace platform
