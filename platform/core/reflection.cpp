/*
 * Looks up type descriptions by name and copies an object's fields through them. Types enter one
 * process-wide registry through TypeRegistry::Add; a TypeInfo found there then answers lookups of
 * its fields, properties and operations. CopyFields walks the field list and hands each codec a
 * CloneMap, which leads from an original's id to its copy.
 */
#include "platform/core/reflection.h"

#include <algorithm>
#include <map>

#include "platform/core/log.h"

namespace platform {
namespace {

// Holds plain pointers, so a registered TypeInfo must outlive its use here. std::less<> lets Find
// search with a string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> registry;
    return registry;
}

}  // namespace

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vector2:
            return "Vector2";
        case FieldKind::Vector3:
            return "Vector3";
        case FieldKind::Vector4:
            return "Vector4";
        case FieldKind::Quaternion:
            return "Quaternion";
        case FieldKind::Color:
            return "Color";
        case FieldKind::ColorBytes:
            return "ColorBytes";
        case FieldKind::Rect:
            return "Rect";
        case FieldKind::LayerMask:
            return "LayerMask";
        case FieldKind::Array:
            return "array";
        case FieldKind::Record:
            return "record";
        case FieldKind::Reference:
            return "reference";
        case FieldKind::Event:
            return "event";
    }
    // Reached only by a value outside the cases above, such as a number cast to FieldKind.
    return "value";
}

namespace detail {
// Signedness and size matter for Int alone: 8 unsigned bytes give "unsigned long", 1 signed byte
// gives "byte", and sizes other than 1 and 8 give "int".
std::string ValueTypeLabel(FieldKind kind, bool isUnsigned, std::size_t size) {
    if (kind != FieldKind::Int) return std::string(FieldKindName(kind));
    std::string label = isUnsigned ? "unsigned " : "";
    return label + (size == 8 ? "long" : size == 1 ? "byte" : "int");
}
}  // namespace detail

// Only appends; sorting waits for the next lookup. Adding all pairs before the first Counterpart
// call therefore costs one sort, while mixing the two sorts again after each Add.
void CloneMap::Add(const Object& original, Object& copy) {
    pairs_.emplace_back(original.Id(), &copy);
    sorted_ = false;
}

Object* CloneMap::Counterpart(ObjectId original) const {
    auto& pairs = const_cast<std::vector<std::pair<ObjectId, Object*>>&>(pairs_);
    const auto less = [](const std::pair<ObjectId, Object*>& a,
                         const std::pair<ObjectId, Object*>& b) {
        // The generation breaks ties, so two objects that held the same slot at different times
        // stay apart: {5, 1} sorts before {5, 2}, and both before {6, 1}.
        return a.first.index != b.first.index ? a.first.index < b.first.index
                                              : a.first.generation < b.first.generation;
    };
    if (!sorted_) {
        std::sort(pairs.begin(), pairs.end(), less);
        sorted_ = true;
    }
    const auto it = std::lower_bound(pairs.begin(), pairs.end(),
                                     std::pair<ObjectId, Object*>{original, nullptr}, less);
    // lower_bound stops at the first pair not below the key, which may be another object: with {5,
    // 1} and {6, 1} stored, a search for {5, 2} lands on {6, 1}.
    if (it == pairs.end() || it->first != original) return nullptr;
    // Reads the id from the copy itself, so the copy's memory must still be valid. A copy that was
    // invalidated but not yet freed gives null.
    return Object::IsAlive(it->second->Id()) ? it->second : nullptr;
}

// The result points into fields, so it is good only while that list is unchanged. Names must match
// exactly, including case.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view propertyName) const {
    for (const PropertyInfo& p : properties)
        if (p.name == propertyName) return &p;
    return nullptr;
}

// With overloads this returns the first one listed; pass the argument's codec to choose between
// them.
const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& op : operations)
        if (op.name == operationName) return &op;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName,
                                             const FieldCodec* argument) const {
    // Codecs are compared by address, not by content. A null argument matches only an operation
    // whose own argument is null.
    for (const OperationInfo& op : operations)
        if (op.name == operationName && op.argument == argument) return &op;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const auto& registry = Registry();
    const auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

void TypeRegistry::Add(const TypeInfo* info) {
    // emplace leaves an existing entry alone. Adding the same TypeInfo again is silent; a
    // different one under a taken name is logged and left out.
    auto [it, inserted] = Registry().emplace(info->name, info);
    if (!inserted && it->second != info)
        Log::Error("Two types are named '" + info->name +
                   "'; content names the first one registered.");
}

// The order is by name, not by registration, because the map is sorted.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : Registry())
        all.push_back(info);
    return all;
}

// Both objects must be of the type described: the field addresses are worked out from type alone,
// and nothing here checks them.
void CopyFields(const TypeInfo& type, Object& destination, const Object& source,
                const CloneMap& map) {
    // The untyped pointer is the address of the Object part, which can differ from the start of
    // the whole object when a class has several bases.
    void* dst = static_cast<Object*>(&destination);
    void* src = const_cast<Object*>(&source);
    for (const FieldInfo& f : type.fields)
        f.codec->Copy(f.address(dst), f.address(src), map);
}

}  // namespace platform
