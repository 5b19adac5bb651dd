#pragma once
// The reflected description of types: designer fields and content-callable
// operations, declared once per type by a static `Describe(TypeBuilder&)`:
//
//   static void Describe(TypeBuilder& t) {
//       Base::Describe(t);                                   // inherited fields first
//       t.Field("attackAreaRadius", &SuperTurret::attackAreaRadius);
//       t.Operation("ForceShot", &SuperTurret::ForceShot);
//   }
//
// The same description creates components by class name, sets fields from
// content, copies templates (re-pointing references inside the copy) and prints
// state for traces. A type without Describe still gets a description (its name
// and factory), so that copies of it are made with their defaults.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class Component;
class TypeBuilder;

namespace detail {
// One address per type: an exact-type test is a pointer comparison.
template <class T>
struct TypeKey {
    static constexpr char id = 0;
};
template <class T>
constexpr const void* TypeKeyOf() {
    return &TypeKey<T>::id;
}
}  // namespace detail

struct TypeInfo;
class FieldCodec;
class FieldWriteContext;
class JsonWriter;

template <class T>
concept Describable = requires(TypeBuilder& b) {
    T::Describe(b);
};

// What a field holds, for tools and for content errors ("expected a number").
enum class FieldKind : std::uint8_t {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    ColorBytes,
    Rect,
    LayerMask,
    Array,
    Record,
    Reference,
    Event
};
std::string_view FieldKindName(FieldKind kind);

// Maps every object of a copied hierarchy to its counterpart in the copy.
class CloneMap {
  public:
    void Add(const Object& original, Object& copy);
    // The counterpart of the object, or null when it lies outside the copy.
    Object* Counterpart(ObjectId original) const;
    bool Empty() const { return pairs_.empty(); }

  private:
    std::vector<std::pair<ObjectId, Object*>> pairs_;  // sorted by index at lookup time
    mutable bool sorted_ = true;
};

struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    // The field's address inside an owner. Components are passed as Object*,
    // records as a pointer to the record itself.
    std::function<void*(void*)> address;
    // What the field is for, in one line (`TypeBuilder::Field(...).Doc(...)`);
    // shown by tools and written into the content schema.
    std::string doc;
    // Numeric fields (integers and floating point): the value as a double, and
    // setting it from one. Null for every other kind.
    double (*numberOf)(const void* field) = nullptr;
    void (*setNumber)(void* field, double value) = nullptr;
    // The values that make sense (`TypeBuilder::Field(...).Range(min, max)`),
    // both included; a numeric field only. Content outside it (or NaN, or an
    // infinity) is refused at load, and a value set from code is clamped into
    // it when the component starts (see ClampToRanges).
    struct ValidRange {
        double min = 0;
        double max = 0;
    };
    std::optional<ValidRange> range;
};

// A read-only property for tools and traces (a turret's current state
// identifier): read through a const getter, never set by content.
struct PropertyInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    // Writes the current value of `owner` (an object of the describing type or
    // a subtype). The getter's errors (a missing reference) pass through.
    std::function<void(const Object& owner, JsonWriter& writer, const FieldWriteContext& context)>
        write;
};

struct OperationInfo {
    std::string name;
    // The type of the one argument, or null for an operation without arguments.
    const FieldCodec* argument = nullptr;
    // Calls the operation on a target of the describing type (or a subtype);
    // `argument` points to a value of the argument's type, or is null.
    std::function<void(Object& target, const void* argument)> invoke;
};

struct TypeInfo {
    std::string name;
    bool isComponent = false;
    bool isRecord = false;
    // Components only: a new default-constructed instance, its type key and hooks.
    std::function<std::unique_ptr<Component>()> create;
    // Data assets (objects that are neither entities nor components, such as a
    // target ordering strategy): a new default-constructed instance, so that
    // content can make named assets by type name.
    std::function<std::unique_ptr<Object>()> createAsset;
    const void* typeKey = nullptr;
    std::uint8_t hooks = 0;
    // Checks that an Object is of this type (or derives from it).
    std::function<bool(const Object&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<PropertyInfo> properties;
    // Calls `visit` with a default-constructed value (the designer's defaults,
    // for tools), as the owner pointer that FieldInfo::address takes; empty for
    // abstract types and types that can't be made without arguments.
    std::function<void(const std::function<void(void* owner)>& visit)> visitDefault;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const PropertyInfo* FindProperty(std::string_view propertyName) const;
    // The first operation of that name (a type may offer one name with
    // different argument types), or the one whose argument is of the given
    // type (null: the one without an argument).
    const OperationInfo* FindOperation(std::string_view operationName) const;
    const OperationInfo* FindOperation(std::string_view operationName,
                                       const FieldCodec* argument) const;
};

// Every described type by class name. Types register themselves the first time
// their description is asked for; `Register<T>()` does it ahead of use so that
// content can create the type by name.
class TypeRegistry {
  public:
    static const TypeInfo* Find(std::string_view name);
    static void Add(const TypeInfo* info);
    static std::vector<const TypeInfo*> All();

    template <class T>
    static const TypeInfo& Register();
};

template <class T>
const TypeInfo* TypeInfoFor();

}  // namespace platform
