#include "platform/json/json_document.h"

#include <utility>

#include "platform/json/detail/json_tree.h"

namespace platform {

using detail::JsonNodeData;
using detail::JsonNumberKind;

JsonDocument::JsonDocument() : data_(std::make_unique<detail::JsonDocumentData>()) {
    data_->root = data_->NewNode(JsonType::Object);
}

JsonDocument::JsonDocument(std::unique_ptr<detail::JsonDocumentData> data)
    : data_(std::move(data)) {}

JsonDocument::~JsonDocument() = default;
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
    if (node.node_->parent != nullptr) return false;
    data_->root = node.node_;
    return true;
}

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
    JsonNodeData* node = data_->NewNode(JsonType::Number);
    node->numberKind = JsonNumberKind::Float;
    node->number.f = value;
    return Wrap(node);
}

std::string_view JsonDocument::SourceText() const {
    return data_ ? data_->SourceText() : std::string_view();
}

JsonTextPosition JsonDocument::PositionOf(std::size_t offset) const {
    return data_ ? data_->PositionOf(offset) : JsonTextPosition{};
}

}  // namespace platform
