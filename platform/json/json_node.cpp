/*
 * Reads, changes and writes a JSON tree through light handles. A handle points to a node or, when
 * a lookup finds nothing, is a placeholder that records how it was reached; setting a value
 * through a member placeholder creates the missing objects above it. Methods that place an
 * existing node first ask CanAdopt, which keeps the tree free of shared nodes and cycles. Numbers
 * are read by their kind, with the source literal consulted where the stored value may have lost
 * something. Writing uses an explicit stack, and paths are found by climbing the parent links.
 */
#include "platform/json/json_node.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/json/detail/json_number.h"
#include "platform/json/detail/json_tree.h"
#include "platform/json/detail/utf8.h"
#include "platform/json/json_pointer.h"
#include "platform/json/json_writer.h"

namespace platform {

namespace detail {

// How a placeholder was reached: from `parent`, by member name or by element
// index. Only member placeholders can be set.
struct JsonMissing {
    // May itself be a placeholder, so a failed chain of lookups is a linked list that leads back
    // to an existing node or an empty handle.
    JsonNode parent;
    std::string name;
    std::size_t index = 0;
    // Tells which of name and index applies.
    bool isElement = false;
};

}  // namespace detail

using detail::JsonMember;
using detail::JsonNodeData;
using detail::JsonNumberKind;

namespace {

// Powers of two are exact as doubles, whereas the largest 64-bit integers are not and would round
// up to these values. That is why the range checks below exclude the upper bound with >=.
constexpr double TWO_POW_63 = 9223372036854775808.0;
constexpr double TWO_POW_64 = 18446744073709551616.0;

bool IsWhole(double d) {
    // The isfinite test is needed because truncating an infinity gives the same infinity.
    return std::isfinite(d) && std::trunc(d) == d;
}

std::optional<std::int64_t> DoubleToInt64(double d) {
    // -2^63 is accepted, being exactly the smallest int64. The range test must come before the
    // cast, which is undefined for values that do not fit.
    if (!IsWhole(d) || d < -TWO_POW_63 || d >= TWO_POW_63) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

std::optional<std::uint64_t> DoubleToUint64(double d) {
    // -0.0 is not less than 0.0, so it passes and becomes 0.
    if (!IsWhole(d) || d < 0.0 || d >= TWO_POW_64) return std::nullopt;
    return static_cast<std::uint64_t>(d);
}

std::optional<float> DoubleToFloat(double d) {
    // Infinities and NaN have float counterparts and go through to the cast; a finite value such
    // as 1e39 has none and gives nullopt.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(d);
}

bool HasFractionOrExponent(std::string_view literal) {
    return literal.find_first_of(".eE") != std::string_view::npos;
}

// Replaces `old` by `value` in old's container (or as the document root).
bool ReplaceInParent(detail::JsonDocumentData& document, JsonNodeData* old, JsonNodeData* value) {
    // No parent means either the root or a detached node. A detached node has no place to hand
    // over, so the call fails.
    JsonNodeData* parent = old->parent;
    if (parent == nullptr) {
        if (document.root != old) return false;
        document.root = value;
        return true;
    }
    if (parent->type == JsonType::Object) {
        for (std::uint32_t i = 0; i < parent->object.size; ++i) {
            // Only the value pointer changes: the member keeps its name and its position in the
            // object.
            if (parent->object.members[i].value == old) parent->object.members[i].value = value;
        }
    } else {
        for (std::uint32_t i = 0; i < parent->array.size; ++i) {
            if (parent->array.items[i] == old) parent->array.items[i] = value;
        }
    }
    value->parent = parent;
    // Detaches the old node, so that it can be given a new place later.
    old->parent = nullptr;
    return true;
}

void SetStringValue(detail::JsonDocumentData& document, JsonNodeData& node, std::string_view text) {
    std::string storage;
    // Stored strings must be well-formed, because WriteTo passes them on as such. If a repaired
    // copy is needed it lives in storage, which has to last until CopyText has run.
    text = detail::WellFormedUtf8(text, storage);
    detail::ResetNode(node, JsonType::String);
    node.string = {document.arena.CopyText(text), static_cast<std::uint32_t>(text.size())};
}

}  // namespace

JsonType JsonNode::Type() const {
    // A placeholder and an empty handle both report Missing.
    return node_ != nullptr ? node_->type : JsonType::Missing;
}

// --- Objects -------------------------------------------------------------------

JsonNode JsonNode::operator[](std::string_view name) const {
    // A handle that is not an object is no error here: it leads to a placeholder, so lookups can
    // be chained and tested once at the end.
    if (node_ != nullptr && node_->type == JsonType::Object) {
        if (JsonMember* member = detail::FindMember(*node_, name))
            return {document_, member->value};
    }
    // Copies this handle and the name, so the placeholder does not depend on the caller's string.
    // If the root has no "a", root["a"]["b"] is a placeholder for b whose parent is a placeholder
    // for a.
    return {document_, std::make_shared<const detail::JsonMissing>(
                           detail::JsonMissing{*this, std::string(name), 0, false})};
}

bool JsonNode::HasMember(std::string_view name) const {
    return node_ != nullptr && node_->type == JsonType::Object &&
           detail::FindMember(*node_, name) != nullptr;
}

std::string_view JsonNode::MemberName(std::size_t index) const {
    if (!IsObject() || index >= node_->object.size) return {};
    return node_->object.members[index].Name();
}

JsonNode JsonNode::MemberValue(std::size_t index) const {
    // Past the end this gives an empty handle, not a placeholder as At does, so it has no path and
    // cannot be set.
    if (!IsObject() || index >= node_->object.size) return {};
    return {document_, node_->object.members[index].value};
}

// The names are views into text the document holds, not copies, and must not outlive it.
std::vector<std::string_view> JsonNode::MemberNames() const {
    std::vector<std::string_view> names;
    if (!IsObject()) return names;
    names.reserve(node_->object.size);
    for (std::uint32_t i = 0; i < node_->object.size; ++i) {
        names.push_back(node_->object.members[i].Name());
    }
    return names;
}

// Returns the object this handle stands for, creating it and its missing ancestors from the top
// down. Gives null for a node of another type, an element placeholder or an empty handle. A
// failure leaves the tree unchanged: the recursion reaches the existing ancestor before anything
// is made, and once one object is new, nothing below it can be in the way.
JsonNodeData* JsonNode::MaterializeObject() const {
    if (node_ != nullptr) return node_->type == JsonType::Object ? node_ : nullptr;
    if (!missing_ || missing_->isElement || document_ == nullptr) return nullptr;
    JsonNodeData* parent = missing_->parent.MaterializeObject();
    if (parent == nullptr) return nullptr;
    std::string storage;
    // Names are stored repaired, so the lookup has to use the repaired form too, or it would miss
    // the member and add a second one.
    const std::string_view name = detail::WellFormedUtf8(missing_->name, storage);
    // The member may exist by now (made through another placeholder).
    if (JsonMember* member = detail::FindMember(*parent, name)) {
        return member->value->type == JsonType::Object ? member->value : nullptr;
    }
    JsonNodeData* created = document_->NewNode(JsonType::Object);
    detail::AppendMember(document_->arena, *parent, name, created);
    return created;
}

// Tells whether value may be placed under newParent, or at this placeholder when newParent is
// null. The value must be an existing, detached node of the same document, and the new place must
// not lie inside the value's own subtree.
bool JsonNode::CanAdopt(const JsonNode& value, const JsonNodeData* newParent) const {
    if (value.node_ == nullptr || value.document_ != document_ || document_ == nullptr)
        return false;
    // The root has no parent either, so it needs a test of its own.
    if (value.node_->parent != nullptr || value.node_ == document_->root) return false;
    // A placeholder's new parent does not exist yet; its nearest existing
    // ancestor stands in for the cycle check.
    const JsonNode* anchor = this;
    // When the root is being replaced newParent is null as well, but the handle has a node, so the
    // loop ends at once and that node is used for the check.
    while (newParent == nullptr && anchor->node_ == nullptr && anchor->missing_) {
        anchor = &anchor->missing_->parent;
    }
    if (newParent == nullptr) newParent = anchor->node_;
    // Without this, x["a"]["b"].Set(x) would make x its own descendant, and walks down the tree or
    // up the parents would not end.
    return !detail::Contains(value.node_, newParent);
}

bool JsonNode::SetMember(std::string_view name, std::string_view text) {
    std::string storage;
    name = detail::WellFormedUtf8(name, storage);
    JsonNodeData* object = MaterializeObject();
    if (object == nullptr) return false;
    if (JsonMember* member = detail::FindMember(*object, name)) {
        // Changes the existing node in place, so other handles to this member see the new string.
        SetStringValue(*document_, *member->value, text);
    } else {
        detail::AppendMember(document_->arena, *object, name, document_->NewString(text));
    }
    // A placeholder becomes a handle to the object that now exists, so later calls need not look
    // it up again.
    if (node_ == nullptr) *this = {document_, object};
    return true;
}

bool JsonNode::SetMember(std::string_view name, JsonNode value) {
    // Checked before MaterializeObject, so that a refused value does not leave new empty objects
    // behind.
    if (!CanAdopt(value, node_)) return false;
    std::string storage;
    name = detail::WellFormedUtf8(name, storage);
    JsonNodeData* object = MaterializeObject();
    if (object == nullptr) return false;
    if (JsonMember* member = detail::FindMember(*object, name)) {
        // Unlike the text overload, this swaps the node: handles to the old value keep pointing to
        // it, now detached.
        member->value->parent = nullptr;
        member->value = value.node_;
        value.node_->parent = object;
    } else {
        detail::AppendMember(document_->arena, *object, name, value.node_);
    }
    if (node_ == nullptr) *this = {document_, object};
    return true;
}

// Removes every member with this name, as a parsed object may repeat one, and returns how many
// there were. The rest keep their order.
std::size_t JsonNode::RemoveMember(std::string_view name) {
    if (!IsObject()) return 0;
    auto& o = node_->object;
    JsonMember* const end = o.members + o.size;
    JsonMember* kept = std::remove_if(o.members, end, [&](const JsonMember& m) {
        if (m.Name() != name) return false;
        // remove_if calls the predicate once for each member, so a removed value is detached right
        // here, before its slot is overwritten.
        m.value->parent = nullptr;
        return true;
    });
    const auto removed = static_cast<std::size_t>(end - kept);
    o.size -= static_cast<std::uint32_t>(removed);
    return removed;
}

// --- Arrays --------------------------------------------------------------------

std::size_t JsonNode::Size() const {
    if (IsArray()) return node_->array.size;
    if (IsObject()) return node_->object.size;
    return 0;
}

JsonNode JsonNode::At(std::size_t index) const {
    if (IsArray() && index < node_->array.size) return {document_, node_->array.items[index]};
    // The placeholder keeps the index so that Path can name the element, for example /items/5. Set
    // refuses it, since arrays grow through Append alone.
    return {document_, std::make_shared<const detail::JsonMissing>(
                           detail::JsonMissing{*this, {}, index, true})};
}

bool JsonNode::Append(JsonNode value) {
    // IsArray comes first and rules out placeholders: unlike objects, arrays are not created on
    // demand.
    if (!IsArray() || !CanAdopt(value, node_)) return false;
    detail::AppendItem(document_->arena, *node_, value.node_);
    return true;
}

bool JsonNode::Append(std::string_view text) {
    if (!IsArray()) return false;
    detail::AppendItem(document_->arena, *node_, document_->NewString(text));
    return true;
}

// --- Values --------------------------------------------------------------------

std::optional<std::string_view> JsonNode::AsString() const {
    if (!IsString()) return std::nullopt;
    // A view into the document's storage, not a copy. An empty string gives an empty view, which
    // differs from the nullopt of a node that is not a string.
    return std::string_view(node_->string.data, node_->string.size);
}

std::optional<bool> JsonNode::AsBool() const {
    if (!IsBool()) return std::nullopt;
    return node_->boolean;
}

std::optional<std::string_view> JsonNode::NumberLiteral() const {
    // A literal size of 0 marks a number without source text.
    if (!IsNumber() || node_->number.literalSize == 0) return std::nullopt;
    return document_->NumberLiteral(*node_);
}

std::optional<double> JsonNode::AsDouble() const {
    if (!IsNumber()) return std::nullopt;
    switch (node_->numberKind) {
        case JsonNumberKind::Int64:
            // Rounds beyond 2^53: 9007199254740993 becomes 9007199254740992.
            return static_cast<double>(node_->number.i);
        case JsonNumberKind::Uint64:
            return static_cast<double>(node_->number.u);
        case JsonNumberKind::Double:
            return node_->number.d;
        case JsonNumberKind::Float:
            return static_cast<double>(node_->number.f);
    }
    return std::nullopt;
}

std::optional<float> JsonNode::AsFloat() const {
    if (!IsNumber()) return std::nullopt;
    // A value that a float holds exactly is the float nearest the literal (the
    // literal lies within half a double step of it, far less than half a float
    // step), so the literal need not be converted a second time.
    if (node_->numberKind == JsonNumberKind::Double) {
        const double d = node_->number.d;
        // The bound keeps the cast defined, and infinities and NaN fail the comparison as well.
        if (std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())) {
            const float f = static_cast<float>(d);
            // 0.5 returns here. The double nearest 0.1 is not a float, so that value goes on to
            // the literal and is not rounded twice.
            if (static_cast<double>(f) == d) return f;
        }
    } else if (node_->numberKind == JsonNumberKind::Int64) {
        // Up to 2^24 a float holds each integer exactly; 16777217 is the first it cannot.
        constexpr std::int64_t EXACT = std::int64_t{1} << 24;
        const std::int64_t i = node_->number.i;
        // Zero keeps the literal's sign ("-0"), which the integer lost.
        if (i != 0 && i >= -EXACT && i <= EXACT) return static_cast<float>(i);
    }
    if (const auto literal = NumberLiteral()) {
        float value = 0.0f;
        const auto result =
            std::from_chars(literal->data(), literal->data() + literal->size(), value);
        if (result.ec == std::errc()) return value;
        // from_chars reports the same error for a value too large and one too small. 1e60 gives
        // nullopt, while 1e-60 counts as zero and keeps its sign.
        if (!detail::LiteralUnderflows(*literal)) return std::nullopt;
        return literal->starts_with('-') ? -0.0f : 0.0f;
    }
    // Reached just by numbers without a literal, where the stored value is all there is.
    switch (node_->numberKind) {
        case JsonNumberKind::Int64:
            return static_cast<float>(node_->number.i);
        case JsonNumberKind::Uint64:
            return static_cast<float>(node_->number.u);
        case JsonNumberKind::Double:
            return DoubleToFloat(node_->number.d);
        case JsonNumberKind::Float:
            return node_->number.f;
    }
    return std::nullopt;
}

// Gives a value only when the number is a whole one within range: 1e3 and 1000 both give 1000,
// while 1.5 gives nullopt.
std::optional<std::int64_t> JsonNode::AsInt64() const {
    if (!IsNumber()) return std::nullopt;
    switch (node_->numberKind) {
        case JsonNumberKind::Int64:
            return node_->number.i;
        case JsonNumberKind::Uint64:
            if (node_->number.u >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(node_->number.u);
        case JsonNumberKind::Double:
            // Must come before the conversion: -9223372036854775809 is rounded to -2^63 as a
            // double, which DoubleToInt64 would accept.
            if (IsBeyondIntegers()) return std::nullopt;
            return DoubleToInt64(node_->number.d);
        case JsonNumberKind::Float:
            return DoubleToInt64(static_cast<double>(node_->number.f));
    }
    return std::nullopt;
}

std::optional<std::uint64_t> JsonNode::AsUint64() const {
    if (!IsNumber()) return std::nullopt;
    switch (node_->numberKind) {
        case JsonNumberKind::Int64:
            if (node_->number.i < 0) return std::nullopt;
            return static_cast<std::uint64_t>(node_->number.i);
        case JsonNumberKind::Uint64:
            return node_->number.u;
        case JsonNumberKind::Double:
            if (IsBeyondIntegers()) return std::nullopt;
            return DoubleToUint64(node_->number.d);
        case JsonNumberKind::Float:
            return DoubleToUint64(static_cast<double>(node_->number.f));
    }
    return std::nullopt;
}

std::optional<int> JsonNode::AsInt() const {
    const auto value = AsInt64();
    if (!value || !std::in_range<int>(*value)) return std::nullopt;
    return static_cast<int>(*value);
}

// An integer literal is held as a double only when it is beyond 64 bits (or is
// "-0"); its double is rounded, so it must not pass for a 64-bit integer.
bool JsonNode::IsBeyondIntegers() const {
    const auto literal = NumberLiteral();
    // Valid only for numbers of kind Double, since it reads number.d. "-0" is exactly zero and so
    // may still be read as the integer 0.
    return literal && !HasFractionOrExponent(*literal) && node_->number.d != 0.0;
}

bool JsonNode::IsIntegerLiteral() const {
    if (!IsNumber()) return false;
    // Goes by spelling, not value: 1.0 and 1e2 are not integer literals, although AsInt64 reads
    // them as 1 and 100. Without a literal the kind decides.
    if (const auto literal = NumberLiteral()) return !HasFractionOrExponent(*literal);
    return node_->numberKind == JsonNumberKind::Int64 ||
           node_->numberKind == JsonNumberKind::Uint64;
}

bool JsonNode::Set(std::string_view text) {
    if (node_ != nullptr) {
        // Works for a node of any type and keeps its place in the tree, whether it is the root, a
        // member or detached.
        SetStringValue(*document_, *node_, text);
        return true;
    }
    if (!missing_ || missing_->isElement) return false;
    // Copied because the record is const and may be shared with other handles, while SetMember may
    // turn the parent from a placeholder into a real handle.
    JsonNode parent = missing_->parent;
    const std::string name = missing_->name;
    if (!parent.SetMember(name, text)) return false;
    *this = parent[name];
    return true;
}

bool JsonNode::Set(JsonNode value) {
    // Setting a node to itself changes nothing. CanAdopt would refuse it, because the node already
    // has a parent or is the root.
    if (node_ != nullptr && value.node_ == node_) return true;
    if (node_ != nullptr) {
        if (!CanAdopt(value, node_->parent)) return false;
        // Fails when this node is detached, since there is then no place to put the value in.
        if (!ReplaceInParent(*document_, node_, value.node_)) return false;
        // This handle follows the new value; other handles to the old node stay with the old one.
        node_ = value.node_;
        return true;
    }
    if (!missing_ || missing_->isElement) return false;
    // Copied for the same reasons as in the text overload.
    JsonNode parent = missing_->parent;
    const std::string name = missing_->name;
    if (!parent.SetMember(name, value)) return false;
    *this = parent[name];
    return true;
}

// --- Where it came from --------------------------------------------------------

std::optional<std::size_t> JsonNode::Offset() const {
    if (node_ == nullptr || node_->offset == detail::JSON_NO_OFFSET) return std::nullopt;
    return node_->offset;
}

std::optional<JsonTextPosition> JsonNode::Position() const {
    // A placeholder has no position of its own, so it reports that of its nearest existing
    // ancestor. For a missing member, that is the place where it would be expected.
    const JsonNode* anchor = this;
    while (anchor->node_ == nullptr && anchor->missing_)
        anchor = &anchor->missing_->parent;
    // Empty when the ancestor found has no offset in the source text.
    const auto offset = anchor->Offset();
    if (!offset) return std::nullopt;
    return document_->PositionOf(*offset);
}

std::string JsonNode::Path() const {
    if (node_ == nullptr) {
        if (!missing_) return {};
        // A placeholder adds its own token to its parent's path, recursively, until an existing
        // node supplies the rest.
        JsonPointer pointer;
        if (missing_->isElement) {
            pointer.Index(missing_->index);
        } else {
            pointer.Member(missing_->name);
        }
        return missing_->parent.Path() + pointer.Text();
    }
    struct Step {
        std::string_view name;
        std::size_t index;
        bool isElement;
    };
    std::vector<Step> steps;
    // Climbs to the top, so the steps come out innermost first. The root adds no step, and in a
    // detached subtree the path is relative to its top node.
    for (const JsonNodeData* n = node_; n->parent != nullptr; n = n->parent) {
        const JsonNodeData& parent = *n->parent;
        if (parent.type == JsonType::Object) {
            for (std::uint32_t i = 0; i < parent.object.size; ++i) {
                // Matched by node and not by name, so a repeated name cannot lead to the wrong
                // member. The cost grows with the number of siblings at each level.
                if (parent.object.members[i].value == n) {
                    steps.push_back({parent.object.members[i].Name(), 0, false});
                    break;
                }
            }
        } else {
            for (std::uint32_t i = 0; i < parent.array.size; ++i) {
                if (parent.array.items[i] == n) {
                    steps.push_back({{}, i, true});
                    break;
                }
            }
        }
    }
    JsonPointer pointer;
    // Turns the order round: steps c, 2, a become /a/2/c.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->isElement) {
            pointer.Index(step->index);
        } else {
            pointer.Member(step->name);
        }
    }
    return pointer.Text();
}

// --- Writing -------------------------------------------------------------------

void JsonNode::WriteTo(JsonWriter& writer) const {
    // A missing node writes nothing, not even null.
    if (node_ == nullptr) return;
    const detail::JsonDocumentData& document = *document_;
    auto writeScalar = [&](const JsonNodeData& node) {
        switch (node.type) {
            case JsonType::Null:
                writer.Null();
                break;
            case JsonType::Bool:
                writer.Bool(node.boolean);
                break;
            case JsonType::String:
                // Skips the UTF-8 check in the writer and so relies on strings being repaired when
                // they are stored, as SetStringValue does.
                writer.StringWellFormed({node.string.data, node.string.size});
                break;
            case JsonType::Number:
                // The source spelling wins over the stored value, so 1.50 is written back as 1.50
                // and an integer beyond 64 bits keeps its digits.
                if (node.number.literalSize != 0) {
                    writer.RawNumber(document.NumberLiteral(node));
                    break;
                }
                switch (node.numberKind) {
                    case JsonNumberKind::Int64:
                        writer.Int64(node.number.i);
                        break;
                    case JsonNumberKind::Uint64:
                        writer.Uint64(node.number.u);
                        break;
                    case JsonNumberKind::Double:
                        writer.Double(node.number.d);
                        break;
                    case JsonNumberKind::Float:
                        writer.Float(node.number.f);
                        break;
                }
                break;
            default:
                break;
        }
    };
    auto start = [&](const JsonNodeData& n) {
        if (n.type == JsonType::Object) {
            writer.StartObject();
        } else {
            writer.StartArray();
        }
    };
    auto isContainer = [](const JsonNodeData& n) {
        return n.type == JsonType::Object || n.type == JsonType::Array;
    };
    if (!isContainer(*node_)) {
        writeScalar(*node_);
        return;
    }
    // An explicit stack: trees built in code may nest deeper than the reader allows.
    struct Frame {
        const JsonNodeData* node;
        // Index of the next child to write; when it reaches the size, the container is closed.
        std::uint32_t next;
    };
    std::vector<Frame> stack;
    stack.push_back({node_, 0});
    start(*node_);
    while (!stack.empty()) {
        // This reference is invalid after the push_back below, which may move the frames. That is
        // why next is advanced while the child is fetched.
        Frame& frame = stack.back();
        const JsonNodeData& container = *frame.node;
        const JsonNodeData* child = nullptr;
        if (container.type == JsonType::Object) {
            if (frame.next == container.object.size) {
                writer.EndObject();
                stack.pop_back();
                continue;
            }
            const JsonMember& member = container.object.members[frame.next++];
            writer.KeyWellFormed(member.Name());
            child = member.value;
        } else {
            if (frame.next == container.array.size) {
                writer.EndArray();
                stack.pop_back();
                continue;
            }
            child = container.array.items[frame.next++];
        }
        if (isContainer(*child)) {
            // The opening bracket goes out before the push, directly after the member's key; the
            // matching end comes when the frame is popped.
            start(*child);
            stack.push_back({child, 0});
        } else {
            writeScalar(*child);
        }
    }
}

std::string JsonNode::ToCompactText() const {
    std::string text;
    // Only a capacity hint: the source size is a fair guess for the whole document but says little
    // about a part of it.
    if (document_ != nullptr && node_ == document_->root) text.reserve(document_->sourceSize);
    JsonWriter writer(text);
    WriteTo(writer);
    return text;
}

std::string JsonNode::ToPrettyText(int indent) const {
    std::string text;
    // An indent of 0 or less is treated as 1, so the writer gets a positive width.
    JsonWriter writer(text, std::max(indent, 1));
    WriteTo(writer);
    return text;
}

}  // namespace platform
