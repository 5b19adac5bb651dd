#pragma once
// Field codecs: how each kind of designer value is copied, read from content and
// written for traces. One static codec per C++ type, chosen at compile time.

#include <array>
#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/type_info.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class JsonNode;
class JsonWriter;

// What reading a field from content needs from the loader: references are
// resolved by it (entities and components of the same file, templates, named
// assets), layer names by the world, and every error is reported with the place
// in the file. Reading never throws.
class FieldReadContext {
  public:
    virtual ~FieldReadContext() = default;
    // The object a reference value names, or null (after reporting why) when it
    // names nothing or an object the field can't hold.
    virtual Object* ResolveReference(const JsonNode& value, const FieldCodec& codec) = 0;
    // -1 for an unknown name.
    virtual int LayerByName(std::string_view name) const;
    virtual void Error(const JsonNode& where, std::string_view reason) = 0;
};

// How references are written: the default writes null for a dead or unset one,
// else {"name": ..., "type": ..., "id": instance id}.
class FieldWriteContext {
  public:
    virtual ~FieldWriteContext() = default;
    virtual void WriteReference(JsonWriter& writer, const Object* object) const;
};

// Names of an enumeration's values, for content ("enums by name") and traces.
// Specialise for each enumeration that content uses:
//   template <> struct EnumNames<StateID> {
//       static constexpr std::array<std::pair<StateID, std::string_view>, 2> entries{{...}};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::entries;
};

template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
    for (const auto& [v, name] : EnumNames<E>::entries)
        if (v == value) return name;
    return {};
}

template <NamedEnum E>
constexpr bool EnumFromName(std::string_view name, E& out) {
    for (const auto& [v, n] : EnumNames<E>::entries) {
        if (n == name) {
            out = v;
            return true;
        }
    }
    return false;
}

class FieldCodec {
  public:
    virtual ~FieldCodec() = default;
    virtual FieldKind Kind() const = 0;
    // "float", "Vector3", "StateID", "array of CannonInfo", "reference to Transform".
    virtual std::string TypeLabel() const = 0;
    virtual void Copy(void* destination, const void* source, const CloneMap& map) const = 0;
    // Content: reads the value into `destination` (left unchanged on failure,
    // which is reported through the context); writes the value for traces.
    virtual bool Read(void* destination, const JsonNode& value,
                      FieldReadContext& context) const = 0;
    virtual void Write(const void* source, JsonWriter& writer,
                       const FieldWriteContext& context) const = 0;

    // Arrays: the element codec; records: their description; enums: value names.
    virtual const FieldCodec* Element() const { return nullptr; }
    virtual const TypeInfo* Record() const { return nullptr; }
    virtual std::vector<std::pair<long long, std::string_view>> EnumEntries() const { return {}; }

    // Arrays only.
    virtual std::size_t ArraySize(const void* /*array*/) const { return 0; }
    virtual void ArrayResize(void* /*array*/, std::size_t /*size*/) const {}
    virtual void* ArrayElement(void* /*array*/, std::size_t /*index*/) const { return nullptr; }

    // Enums: the value as an integer and back.
    virtual long long EnumToInteger(const void* /*value*/) const { return 0; }
    virtual void EnumFromInteger(void* /*value*/, long long /*integer*/) const {}

    // References: the object referred to (null when unset or dead), whether an
    // object may be stored, and storing it.
    virtual Object* ReferenceTarget(const void* /*ref*/) const { return nullptr; }
    virtual bool ReferenceAccepts(const Object& /*object*/) const { return false; }
    virtual void ReferenceAssign(void* /*ref*/, Object* /*object*/) const {}
};

template <class T>
const FieldCodec& CodecFor();

namespace detail {

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
constexpr FieldKind ValueKind() {
    if constexpr (std::is_same_v<T, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<T, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<T, double>)
        return FieldKind::Double;
    else if constexpr (std::is_integral_v<T>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<T, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<T, Vector2>)
        return FieldKind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>)
        return FieldKind::Vector3;
    else if constexpr (std::is_same_v<T, Quaternion>)
        return FieldKind::Quaternion;
    else if constexpr (std::is_same_v<T, Color>)
        return FieldKind::Color;
    else if constexpr (std::is_same_v<T, ColorBytes>)
        return FieldKind::ColorBytes;
    else if constexpr (std::is_same_v<T, Rect>)
        return FieldKind::Rect;
    else if constexpr (std::is_same_v<T, LayerMask>)
        return FieldKind::LayerMask;
    else
        static_assert(sizeof(T) == 0, "this type can't be a designer field");
}

std::string ValueTypeLabel(FieldKind kind, bool isUnsigned, std::size_t size);

// Readers and writers of the plain value kinds (reflection_json.cpp).
bool ReadValue(const JsonNode& v, bool& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, float& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, double& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, std::string& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, Vector2& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, Vector3& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, Quaternion& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, Color& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, ColorBytes& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, Rect& out, FieldReadContext& c);
bool ReadValue(const JsonNode& v, LayerMask& out, FieldReadContext& c);
bool ReadInteger(const JsonNode& v, long long min, unsigned long long max, long long& out,
                 FieldReadContext& c);
void WriteValue(JsonWriter& w, bool v);
void WriteValue(JsonWriter& w, float v);
void WriteValue(JsonWriter& w, double v);
void WriteValue(JsonWriter& w, const std::string& v);
void WriteValue(JsonWriter& w, const Vector2& v);
void WriteValue(JsonWriter& w, const Vector3& v);
void WriteValue(JsonWriter& w, const Quaternion& v);
void WriteValue(JsonWriter& w, const Color& v);
void WriteValue(JsonWriter& w, const ColorBytes& v);
void WriteValue(JsonWriter& w, const Rect& v);
void WriteValue(JsonWriter& w, const LayerMask& v);
void WriteInteger(JsonWriter& w, long long v);
void WriteUnsigned(JsonWriter& w, unsigned long long v);

bool ReadEnum(const JsonNode& v, const FieldCodec& codec, long long& out, FieldReadContext& c);
void WriteEnum(JsonWriter& w, const FieldCodec& codec, long long value);
bool ReadArray(const FieldCodec& codec, void* array, const JsonNode& v, FieldReadContext& c);
void WriteArray(const FieldCodec& codec, const void* array, JsonWriter& w,
                const FieldWriteContext& c);
bool ReadRecord(const TypeInfo& type, void* record, const JsonNode& v, FieldReadContext& c);
void WriteRecord(const TypeInfo& type, const void* record, JsonWriter& w,
                 const FieldWriteContext& c);
bool ReadReference(const FieldCodec& codec, void* ref, const JsonNode& v, FieldReadContext& c);

template <class T>
class ValueCodec final : public FieldCodec {
  public:
    FieldKind Kind() const override { return ValueKind<T>(); }
    std::string TypeLabel() const override {
        return ValueTypeLabel(Kind(), std::is_unsigned_v<T>, sizeof(T));
    }
    void Copy(void* d, const void* s, const CloneMap&) const override {
        *static_cast<T*>(d) = *static_cast<const T*>(s);
    }
    bool Read(void* d, const JsonNode& v, FieldReadContext& c) const override {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            long long value = 0;
            if (!ReadInteger(v, static_cast<long long>(std::numeric_limits<T>::min()),
                             static_cast<unsigned long long>(std::numeric_limits<T>::max()), value,
                             c))
                return false;
            *static_cast<T*>(d) = static_cast<T>(value);
            return true;
        } else {
            T value{};
            if (!ReadValue(v, value, c)) return false;
            *static_cast<T*>(d) = std::move(value);
            return true;
        }
    }
    void Write(const void* s, JsonWriter& w, const FieldWriteContext&) const override {
        const T& value = *static_cast<const T*>(s);
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if constexpr (std::is_signed_v<T>) {
                WriteInteger(w, static_cast<long long>(value));
            } else {
                WriteUnsigned(w, static_cast<unsigned long long>(value));
            }
        } else {
            WriteValue(w, value);
        }
    }
};

template <class E>
class EnumCodec final : public FieldCodec {
  public:
    FieldKind Kind() const override { return FieldKind::Enum; }
    std::string TypeLabel() const override { return DemangledTypeName(typeid(E)); }
    void Copy(void* d, const void* s, const CloneMap&) const override {
        *static_cast<E*>(d) = *static_cast<const E*>(s);
    }
    std::vector<std::pair<long long, std::string_view>> EnumEntries() const override {
        std::vector<std::pair<long long, std::string_view>> entries;
        if constexpr (NamedEnum<E>)
            for (const auto& [value, name] : EnumNames<E>::entries)
                entries.emplace_back(static_cast<long long>(value), name);
        return entries;
    }
    long long EnumToInteger(const void* v) const override {
        return static_cast<long long>(*static_cast<const E*>(v));
    }
    void EnumFromInteger(void* v, long long i) const override {
        *static_cast<E*>(v) = static_cast<E>(i);
    }
    bool Read(void* d, const JsonNode& v, FieldReadContext& c) const override {
        long long value = 0;
        if (!ReadEnum(v, *this, value, c)) return false;
        EnumFromInteger(d, value);
        return true;
    }
    void Write(const void* s, JsonWriter& w, const FieldWriteContext&) const override {
        WriteEnum(w, *this, EnumToInteger(s));
    }
};

template <class V>
class ArrayCodec final : public FieldCodec {
    using Item = typename V::value_type;

  public:
    FieldKind Kind() const override { return FieldKind::Array; }
    std::string TypeLabel() const override { return "array of " + CodecFor<Item>().TypeLabel(); }
    void Copy(void* d, const void* s, const CloneMap& map) const override {
        auto& dst = *static_cast<V*>(d);
        const auto& src = *static_cast<const V*>(s);
        dst.resize(src.size());
        const FieldCodec& element = CodecFor<Item>();
        for (std::size_t i = 0; i < src.size(); ++i)
            element.Copy(&dst[i], &src[i], map);
    }
    const FieldCodec* Element() const override { return &CodecFor<Item>(); }
    std::size_t ArraySize(const void* a) const override { return static_cast<const V*>(a)->size(); }
    void ArrayResize(void* a, std::size_t size) const override { static_cast<V*>(a)->resize(size); }
    void* ArrayElement(void* a, std::size_t i) const override { return &(*static_cast<V*>(a))[i]; }
    bool Read(void* d, const JsonNode& v, FieldReadContext& c) const override {
        // Read into a copy so that a bad element leaves the field as it was.
        V copy = *static_cast<const V*>(d);
        if (!ReadArray(*this, &copy, v, c)) return false;
        *static_cast<V*>(d) = std::move(copy);
        return true;
    }
    void Write(const void* s, JsonWriter& w, const FieldWriteContext& c) const override {
        WriteArray(*this, s, w, c);
    }
};

template <class R>
class RecordCodec final : public FieldCodec {
  public:
    FieldKind Kind() const override { return FieldKind::Record; }
    std::string TypeLabel() const override { return TypeInfoFor<R>()->name; }
    void Copy(void* d, const void* s, const CloneMap& map) const override {
        for (const FieldInfo& f : TypeInfoFor<R>()->fields)
            f.codec->Copy(f.address(d), f.address(const_cast<void*>(s)), map);
    }
    const TypeInfo* Record() const override { return TypeInfoFor<R>(); }
    bool Read(void* d, const JsonNode& v, FieldReadContext& c) const override {
        R copy = *static_cast<const R*>(d);
        if (!ReadRecord(*TypeInfoFor<R>(), &copy, v, c)) return false;
        *static_cast<R*>(d) = std::move(copy);
        return true;
    }
    void Write(const void* s, JsonWriter& w, const FieldWriteContext& c) const override {
        WriteRecord(*TypeInfoFor<R>(), s, w, c);
    }
};

template <class T>
class RefCodec final : public FieldCodec {
  public:
    FieldKind Kind() const override { return FieldKind::Reference; }
    std::string TypeLabel() const override {
        return "reference to " + DemangledTypeName(typeid(T));
    }
    void Copy(void* d, const void* s, const CloneMap& map) const override {
        const auto& src = *static_cast<const Ref<T>*>(s);
        auto& dst = *static_cast<Ref<T>*>(d);
        Object* counterpart = map.Counterpart(src.Id());
        if (counterpart != nullptr) {
            ReferenceAssign(&dst, counterpart);
        } else {
            dst = src;  // outside the copied hierarchy: shared with the original
        }
    }
    Object* ReferenceTarget(const void* r) const override {
        const auto& ref = *static_cast<const Ref<T>*>(r);
        return Object::Find(ref.Id());
    }
    bool ReferenceAccepts(const Object& object) const override {
        if constexpr (std::is_same_v<T, Object>) {
            return true;
        } else {
            return dynamic_cast<const T*>(&object) != nullptr;
        }
    }
    void ReferenceAssign(void* r, Object* object) const override {
        auto& ref = *static_cast<Ref<T>*>(r);
        if constexpr (std::is_same_v<T, Object>) {
            ref = Ref<T>(object);
        } else {
            ref = Ref<T>(object != nullptr ? dynamic_cast<T*>(object) : nullptr);
        }
    }
    bool Read(void* d, const JsonNode& v, FieldReadContext& c) const override {
        return ReadReference(*this, d, v, c);
    }
    void Write(const void* s, JsonWriter& w, const FieldWriteContext& c) const override {
        c.WriteReference(w, ReferenceTarget(s));
    }
};

}  // namespace detail

// A type may bring its own codec with `static const FieldCodec& ContentCodec()`.
template <class T>
concept HasOwnCodec = requires {
    { T::ContentCodec() } -> std::same_as<const FieldCodec&>;
};

template <class T>
const FieldCodec& CodecFor() {
    if constexpr (HasOwnCodec<T>) {
        return T::ContentCodec();
    } else if constexpr (detail::IsStdVector<T>::value) {
        static const detail::ArrayCodec<T> codec;
        return codec;
    } else if constexpr (detail::IsRef<T>::value) {
        static const detail::RefCodec<
            std::remove_pointer_t<decltype(std::declval<T>().UncheckedPointer())>>
            codec;
        return codec;
    } else if constexpr (std::is_enum_v<T>) {
        static const detail::EnumCodec<T> codec;
        return codec;
    } else if constexpr (Describable<T> && !std::is_base_of_v<Object, T>) {
        static const detail::RecordCodec<T> codec;
        return codec;
    } else {
        static const detail::ValueCodec<T> codec;
        return codec;
    }
}

class TypeBuilder;

// What `TypeBuilder::Field` returns: the field just described, for the notes
// that go with it, and the rest of the type's description:
//   t.Field("speed", &Enemy::speed).Doc("metres per second along the local right axis")
//    .Field("life", &Enemy::life);
class FieldBuilder {
  public:
    FieldBuilder(TypeBuilder& type, FieldInfo& field) : type_(type), field_(field) {}

    // The field's meaning in one line.
    FieldBuilder& Doc(std::string text) {
        field_.doc = std::move(text);
        return *this;
    }

    // The values that make sense for a numeric field, both included: never
    // narrower than what the field means (a negative value that means
    // something stays valid); the bound is for magnitudes no scene can mean.
    FieldBuilder& Range(double min, double max) {
        field_.range = FieldInfo::ValidRange{min, max};
        return *this;
    }

    // The rest of the description goes on as on the TypeBuilder.
    template <class Owner, class V>
    FieldBuilder Field(std::string name, V Owner::*member);
    template <class... A>
    TypeBuilder& Operation(A&&... a);
    template <class... A>
    TypeBuilder& Property(A&&... a);
    operator TypeBuilder&() { return type_; }  // NOLINT(google-explicit-constructor)

  private:
    TypeBuilder& type_;
    FieldInfo& field_;  // valid until the next field is described
};

// Collects a type's fields and operations; given to `Describe`.
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Owner, class V>
    FieldBuilder Field(std::string name, V Owner::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.codec = &CodecFor<V>();
        field.address = [member](void* owner) -> void* {
            if constexpr (std::is_base_of_v<Object, Owner>) {
                return &(static_cast<Owner*>(static_cast<Object*>(owner))->*member);
            } else {
                return &(static_cast<Owner*>(owner)->*member);
            }
        };
        if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
            field.numberOf = [](const void* p) {
                return static_cast<double>(*static_cast<const V*>(p));
            };
            field.setNumber = [](void* p, double value) {
                if constexpr (std::is_integral_v<V>) {
                    // An integer takes the nearest value it holds (NaN: 0),
                    // never a conversion out of its range.
                    constexpr double lo = static_cast<double>(std::numeric_limits<V>::lowest());
                    constexpr double hi = static_cast<double>(std::numeric_limits<V>::max());
                    value = std::isnan(value) ? 0.0 : value;
                    *static_cast<V*>(p) = value <= lo ? std::numeric_limits<V>::lowest()
                                                      : (value >= hi ? std::numeric_limits<V>::max()
                                                                     : static_cast<V>(value));
                } else if (std::abs(value) > static_cast<double>(std::numeric_limits<V>::max())) {
                    *static_cast<V*>(p) = value > 0 ? std::numeric_limits<V>::infinity()
                                                    : -std::numeric_limits<V>::infinity();
                } else {
                    *static_cast<V*>(p) = static_cast<V>(value);  // NaN stays NaN
                }
            };
        }
        return FieldBuilder(*this, Replace(info_.fields, std::move(field)));
    }

    // A content-callable operation (the listeners of content-configured events),
    // without arguments or with one argument of a designer-value type.
    template <class Owner>
    TypeBuilder& Operation(std::string name, void (Owner::*operation)()) {
        OperationInfo op;
        op.name = std::move(name);
        op.invoke = [operation](Object& target, const void*) {
            if (auto* owner = dynamic_cast<Owner*>(&target)) (owner->*operation)();
        };
        ReplaceOperation(std::move(op));
        return *this;
    }
    template <class Owner, class A>
    TypeBuilder& Operation(std::string name, void (Owner::*operation)(A)) {
        using Value = std::remove_cvref_t<A>;
        OperationInfo op;
        op.name = std::move(name);
        op.argument = &CodecFor<Value>();
        op.invoke = [operation](Object& target, const void* argument) {
            auto* owner = dynamic_cast<Owner*>(&target);
            if (owner != nullptr && argument != nullptr)
                (owner->*operation)(*static_cast<const Value*>(argument));
        };
        ReplaceOperation(std::move(op));
        return *this;
    }

    // A read-only property, read through a const getter (traces and tools).
    template <class Owner, class R>
    TypeBuilder& Property(std::string name, R (Owner::*getter)() const) {
        using Value = std::remove_cvref_t<R>;
        PropertyInfo property;
        property.name = std::move(name);
        property.codec = &CodecFor<Value>();
        property.write = [getter](const Object& owner, JsonWriter& writer,
                                  const FieldWriteContext& context) {
            const Owner* self = nullptr;
            if constexpr (std::is_base_of_v<Object, Owner>) {
                self = static_cast<const Owner*>(&owner);
            } else {
                self = dynamic_cast<const Owner*>(&owner);  // an interface's getter
                if (self == nullptr) ThrowMissingReference(DemangledTypeName(typeid(Owner)));
            }
            const Value value = (self->*getter)();
            CodecFor<Value>().Write(&value, writer, context);
        };
        Replace(info_.properties, std::move(property));
        return *this;
    }

  private:
    // A derived type may describe a field again (a new default); the last wins,
    // in the position of the first.
    template <class Item>
    static Item& Replace(std::vector<Item>& items, Item item) {
        for (Item& existing : items) {
            if (existing.name == item.name) {
                existing = std::move(item);
                return existing;
            }
        }
        return items.emplace_back(std::move(item));
    }

    // Operations of one name may take different argument types (overloads);
    // a derived type describing the same name and argument replaces it.
    void ReplaceOperation(OperationInfo op) {
        for (OperationInfo& existing : info_.operations) {
            if (existing.name == op.name && existing.argument == op.argument) {
                existing = std::move(op);
                return;
            }
        }
        info_.operations.push_back(std::move(op));
    }

    TypeInfo& info_;
};

template <class Owner, class V>
FieldBuilder FieldBuilder::Field(std::string name, V Owner::*member) {
    return type_.Field(std::move(name), member);
}
template <class... A>
TypeBuilder& FieldBuilder::Operation(A&&... a) {
    return type_.Operation(std::forward<A>(a)...);
}
template <class... A>
TypeBuilder& FieldBuilder::Property(A&&... a) {
    return type_.Property(std::forward<A>(a)...);
}

namespace detail {

template <class T>
const TypeInfo& BuildTypeInfo() {
    static TypeInfo* info = [] {
        auto* built = new TypeInfo();  // lives for the process, like the registry
        built->name = DemangledTypeName(typeid(T));
        built->isComponent = std::is_base_of_v<Component, T>;
        built->isRecord = !std::is_base_of_v<Object, T>;
        built->isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>) {
            built->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
            built->hooks = Component::HooksOf<T>();
        }
        if constexpr (std::is_base_of_v<Object, T> && !std::is_base_of_v<Component, T> &&
                      !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            built->createAsset = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
        }
        built->typeKey = TypeKeyOf<T>();
        if constexpr (Describable<T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>) {
            built->visitDefault = [](const std::function<void(void*)>& visit) {
                const auto value = std::make_unique<T>();
                if constexpr (std::is_base_of_v<Object, T>) {
                    visit(static_cast<Object*>(value.get()));
                } else {
                    visit(value.get());
                }
            };
        }
        if constexpr (Describable<T>) {
            TypeBuilder builder(*built);
            T::Describe(builder);
        }
        TypeRegistry::Add(built);
        return built;
    }();
    return *info;
}

}  // namespace detail

template <class T>
const TypeInfo* TypeInfoFor() {
    return &detail::BuildTypeInfo<T>();
}

template <class T>
const TypeInfo& TypeRegistry::Register() {
    return detail::BuildTypeInfo<T>();
}

// Copies every described field of `source` onto `destination` (same type),
// re-pointing references through the map.
void CopyFields(const TypeInfo& type, Object& destination, const Object& source,
                const CloneMap& map);

namespace detail {
// The shortest text that reads back as the same double ("1e+30", "0.5", "NaN").
std::string NumberText(double value);
}  // namespace detail

// Brings every numeric field of `object` that has a valid range and holds a
// value outside it (infinities included) into the range, with one logged error
// per field naming the value, the range and the new value. NaN is left as it
// is (it has no nearest bound; transforms refuse it). Returns how many fields
// were clamped. The runtime calls it before a component's start hook, for
// values set from code.
std::size_t ClampToRanges(const TypeInfo& type, Object& object);

// Sets fields from a JSON object of field values by name. Every member is
// tried; an unknown field or a bad value is reported through the context and
// leaves that field unchanged. True when everything was read.
bool ReadFields(const TypeInfo& type, Object& target, const JsonNode& fields,
                FieldReadContext& context);
// Writes every described field as one JSON object, in description order.
void WriteFields(const TypeInfo& type, const Object& source, JsonWriter& writer,
                 const FieldWriteContext& context = FieldWriteContext());
// A component's state as compact JSON: {"type":...,"enabled":...,"fields":{...}}.
std::string ComponentStateJson(const Component& component,
                               const FieldWriteContext& context = FieldWriteContext());

}  // namespace platform
