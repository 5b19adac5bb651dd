// Reading designer values from content and writing them for traces.
//
// Content forms: numbers, strings and booleans as themselves; vectors, colours
// and rectangles as arrays of numbers ([x, y, z], [r, g, b] or [r, g, b, a]);
// rotations as Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w];
// enumerations by value name; layer masks as a number or an array of layer
// names; arrays as arrays; records as objects of their fields; references as
// whatever the loader resolves (null for none). A value of the wrong form is
// reported with the place in the file and leaves the field unchanged.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/name_suggestion.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/json/json_node.h"
#include "platform/json/json_writer.h"

namespace platform {
namespace {

// Words the error for a value that takes one fixed count: 3 and "a 3-vector" give "expected a
// 3-vector as an array of 3 numbers". ReadNumbers words the variable-length case itself.
std::string ExpectedNumbers(std::size_t n, std::string_view what) {
    std::string text = "expected ";
    text += what;
    text += " as an array of ";
    text += std::to_string(n);
    text += " numbers";
    return text;
}

// Reads an array of between `min` and `max` finite numbers.
bool ReadNumbers(const JsonNode& v, std::size_t min, std::size_t max, float* out,
                 std::size_t& count, std::string_view what, FieldReadContext& c) {
    // The length is checked before anything is stored, so `out` needs room for just `max` floats
    // and is never written past that.
    if (!v.IsArray() || v.Size() < min || v.Size() > max) {
        std::string reason = min == max ? ExpectedNumbers(min, what)
                                        : "expected " + std::string(what) + " as an array of " +
                                              std::to_string(min) + " to " + std::to_string(max) +
                                              " numbers";
        c.Error(v, reason);
        return false;
    }
    // The callers that accept 3 or 4 numbers need the count: the rotation reader picks its form by
    // it.
    count = v.Size();
    for (std::size_t i = 0; i < count; ++i) {
        // The error points at the element, not the whole array. Elements before a bad one are
        // already in `out` by then, so callers pass a local buffer and build their value from it
        // only on success.
        const std::optional<float> f = v.At(i).AsFloat();
        if (!f || !std::isfinite(*f)) {
            c.Error(v.At(i), "expected a finite number");
            return false;
        }
        out[i] = *f;
    }
    return true;
}

}  // namespace

// Without a current world every name is unknown, so a layer mask given by names is then reported
// as an error and not read as an empty mask.
int FieldReadContext::LayerByName(std::string_view name) const {
    const World* world = World::Current();
    return world != nullptr ? world->GetLayers().NameToLayer(name) : -1;
}

// RefCodec looks the object up by its id first, so a reference to a dead object arrives here as
// null and is written the same way as an unset one.
void FieldWriteContext::WriteReference(JsonWriter& w, const Object* object) const {
    if (object == nullptr) {
        w.Null();
        return;
    }
    w.StartObject();
    w.Key("name");
    w.String(object->Name());
    w.Key("type");
    w.String(object->TypeName());
    w.Key("id");
    w.Uint64(object->InstanceId());
    w.EndObject();
}

namespace detail {

bool ReadValue(const JsonNode& v, bool& out, FieldReadContext& c) {
    const std::optional<bool> b = v.AsBool();
    if (!b) {
        c.Error(v, "expected true or false");
        return false;
    }
    out = *b;
    return true;
}

bool ReadValue(const JsonNode& v, float& out, FieldReadContext& c) {
    const std::optional<float> f = v.AsFloat();
    if (!f) {
        // An empty result covers both a value that isn't a number and a number that doesn't fit,
        // so the node's kind decides which message is true.
        c.Error(v,
                v.IsNumber() ? "the number is beyond the range of a float" : "expected a number");
        return false;
    }
    out = *f;
    return true;
}

bool ReadValue(const JsonNode& v, double& out, FieldReadContext& c) {
    const std::optional<double> d = v.AsDouble();
    if (!d) {
        c.Error(v,
                v.IsNumber() ? "the number is beyond the range of a double" : "expected a number");
        return false;
    }
    out = *d;
    return true;
}

bool ReadValue(const JsonNode& v, std::string& out, FieldReadContext& c) {
    const std::optional<std::string_view> s = v.AsString();
    if (!s) {
        c.Error(v, "expected a string");
        return false;
    }
    // AsString gives a view; the field takes its own copy of the characters, so it doesn't depend
    // on how long the JSON text lives.
    out = std::string(*s);
    return true;
}

bool ReadValue(const JsonNode& v, Vector2& out, FieldReadContext& c) {
    float n[2];
    std::size_t count = 0;
    if (!ReadNumbers(v, 2, 2, n, count, "a 2-vector", c)) return false;
    out = Vector2(n[0], n[1]);
    return true;
}

bool ReadValue(const JsonNode& v, Vector3& out, FieldReadContext& c) {
    float n[3];
    std::size_t count = 0;
    if (!ReadNumbers(v, 3, 3, n, count, "a 3-vector", c)) return false;
    out = Vector3(n[0], n[1], n[2]);
    return true;
}

// The length of the array chooses the form: [0, 90, 0] is Euler angles in degrees, while [0, 0, 0,
// 1] is a quaternion with w last, the order in which WriteValue writes it.
bool ReadValue(const JsonNode& v, Quaternion& out, FieldReadContext& c) {
    float n[4];
    std::size_t count = 0;
    if (!ReadNumbers(v, 3, 4, n, count, "a rotation (Euler angles or a quaternion)", c))
        return false;
    if (count == 3) {
        out = Quaternion::Euler(n[0], n[1], n[2]);
        return true;
    }
    const Quaternion q(n[0], n[1], n[2], n[3]);
    // The dot product is the squared length, so the limit of 1e-10 turns away lengths below about
    // 1e-5, which have no usable direction to normalise. Any longer one is accepted and scaled:
    // [0, 0, 0, 2] has a dot product of 4 and becomes [0, 0, 0, 1].
    if (Quaternion::Dot(q, q) < 1e-10f) {
        c.Error(v, "a rotation quaternion can't be zero");
        return false;
    }
    out = q.Normalized();
    return true;
}

bool ReadValue(const JsonNode& v, Color& out, FieldReadContext& c) {
    // ReadNumbers fills only as many entries as the array has, so the alpha of 1 set here stays
    // when just three are given. Channels need only be finite; they aren't limited to 0 to 1.
    float n[4] = {0, 0, 0, 1};
    std::size_t count = 0;
    if (!ReadNumbers(v, 3, 4, n, count, "a colour", c)) return false;
    out = Color(n[0], n[1], n[2], n[3]);
    return true;
}

bool ReadValue(const JsonNode& v, ColorBytes& out, FieldReadContext& c) {
    if (!v.IsArray() || v.Size() < 3 || v.Size() > 4) {
        c.Error(v, "expected a colour as an array of 3 or 4 whole numbers from 0 to 255");
        return false;
    }
    // Alpha starts at 255 for the three-channel form: [255, 128, 0] gives (255, 128, 0, 255).
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < v.Size(); ++i) {
        // The channel is checked as a 64-bit integer before it is narrowed to a byte; narrowing
        // first would turn 256 into 0 and let it pass.
        const std::optional<std::int64_t> n = v.At(i).AsInt64();
        if (!n || *n < 0 || *n > 255) {
            c.Error(v.At(i), "expected a whole number from 0 to 255");
            return false;
        }
        channels[i] = static_cast<std::uint8_t>(*n);
    }
    out = ColorBytes(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool ReadValue(const JsonNode& v, Rect& out, FieldReadContext& c) {
    float n[4];
    std::size_t count = 0;
    if (!ReadNumbers(v, 4, 4, n, count, "a rectangle [x, y, width, height]", c)) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool ReadValue(const JsonNode& v, LayerMask& out, FieldReadContext& c) {
    if (v.IsNumber()) {
        const std::optional<std::uint64_t> bits = v.AsUint64();
        // The largest value accepted is 4294967295, all 32 bits set. The check comes before the
        // cast, which would drop higher bits without a word.
        if (!bits || *bits > 0xFFFFFFFFull) {
            c.Error(v, "expected a layer mask as a 32-bit whole number");
            return false;
        }
        out = LayerMask{static_cast<std::uint32_t>(*bits)};
        return true;
    }
    if (!v.IsArray()) {
        c.Error(v, "expected a layer mask as a number or an array of layer names");
        return false;
    }
    // The mask is built in a local, so a bad item late in the array leaves `out` as it was. Names
    // and numbers may be mixed in one array.
    LayerMask mask;
    for (std::size_t i = 0; i < v.Size(); ++i) {
        const JsonNode item = v.At(i);
        int layer = -1;
        if (const auto name = item.AsString()) {
            // Names go through the context, so a loader that overrides LayerByName decides what
            // they mean; any negative result counts as unknown.
            layer = c.LayerByName(*name);
            if (layer < 0) {
                c.Error(item, "unknown layer '" + std::string(*name) + "'");
                return false;
            }
        } else if (const auto number = item.AsInt();
                   number && *number >= 0 && *number < Layers::COUNT) {
            layer = *number;
        } else {
            c.Error(item, "expected a layer name or a layer number from 0 to 31");
            return false;
        }
        // Combining with "or" makes the order of the items irrelevant and a repeated layer
        // harmless.
        mask.value |= LayerMask::Of(layer).value;
    }
    out = mask;
    return true;
}

// The bounds have different signedness so that one function serves every integer type: ValueCodec
// passes the limits of its own type, and the maximum of an unsigned 64-bit type doesn't fit a long
// long.
bool ReadInteger(const JsonNode& v, long long min, unsigned long long max, long long& out,
                 FieldReadContext& c) {
    if (!v.IsNumber()) {
        c.Error(v, "expected a whole number");
        return false;
    }
    const std::optional<std::int64_t> n = v.AsInt64();
    // The sign is tested before the cast because -1 as unsigned long long is 18446744073709551615,
    // above any `max`. For a signed 8-bit field (-128 to 127), -5 passes both tests and 200 fails
    // the second.
    if (!n || *n < min || (*n >= 0 && static_cast<unsigned long long>(*n) > max)) {
        c.Error(v, "expected a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max));
        return false;
    }
    out = *n;
    return true;
}

void WriteValue(JsonWriter& w, bool v) {
    w.Bool(v);
}
void WriteValue(JsonWriter& w, float v) {
    w.Float(v);
}
void WriteValue(JsonWriter& w, double v) {
    w.Double(v);
}
void WriteValue(JsonWriter& w, const std::string& v) {
    w.String(v);
}

namespace {
void WriteFloats(JsonWriter& w, std::initializer_list<float> values) {
    w.StartArray();
    for (float f : values)
        w.Float(f);
    w.EndArray();
}
}  // namespace

void WriteValue(JsonWriter& w, const Vector2& v) {
    WriteFloats(w, {v.x, v.y});
}
void WriteValue(JsonWriter& w, const Vector3& v) {
    WriteFloats(w, {v.x, v.y, v.z});
}
// All four components are written, never Euler angles, so the reader takes its quaternion branch
// for this form.
void WriteValue(JsonWriter& w, const Quaternion& v) {
    WriteFloats(w, {v.x, v.y, v.z, v.w});
}
void WriteValue(JsonWriter& w, const Color& v) {
    WriteFloats(w, {v.r, v.g, v.b, v.a});
}
void WriteValue(JsonWriter& w, const ColorBytes& v) {
    w.StartArray();
    for (std::uint8_t channel : {v.r, v.g, v.b, v.a})
        w.Int64(channel);
    w.EndArray();
}
void WriteValue(JsonWriter& w, const Rect& v) {
    WriteFloats(w, {v.x, v.y, v.width, v.height});
}
// Written as the number, not as layer names, so the output doesn't depend on which world is
// current.
void WriteValue(JsonWriter& w, const LayerMask& v) {
    w.Uint64(v.value);
}
void WriteInteger(JsonWriter& w, long long v) {
    w.Int64(v);
}
// Kept apart from WriteInteger because an unsigned value above the signed 64-bit maximum would
// come out negative there.
void WriteUnsigned(JsonWriter& w, unsigned long long v) {
    w.Uint64(v);
}

// Only an exact name is accepted; a number falls through to the error even if it equals one of the
// values. For an enumeration without EnumNames the list of entries is empty, so every value is
// refused.
bool ReadEnum(const JsonNode& v, const FieldCodec& codec, long long& out, FieldReadContext& c) {
    const auto entries = codec.EnumEntries();
    if (const auto name = v.AsString()) {
        for (const auto& [value, entryName] : entries) {
            if (entryName == *name) {
                out = value;
                return true;
            }
        }
    }
    std::string reason = "expected one of the names of " + codec.TypeLabel() + ":";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        reason += i == 0 ? " " : ", ";
        reason += entries[i].second;
    }
    c.Error(v, reason);
    return false;
}

// If two names share a value the first entry is the one written, though ReadEnum accepts both. A
// value without a name is written as its integer, so a trace still shows it.
void WriteEnum(JsonWriter& w, const FieldCodec& codec, long long value) {
    for (const auto& [entryValue, name] : codec.EnumEntries()) {
        if (entryValue == value) {
            w.String(name);
            return;
        }
    }
    w.Int64(value);
}

// `array` is the working copy made by ArrayCodec::Read, which is why it may be resized and partly
// filled before a failure: on false the caller drops it.
bool ReadArray(const FieldCodec& codec, void* array, const JsonNode& v, FieldReadContext& c) {
    if (!v.IsArray()) {
        c.Error(v, "expected an array");
        return false;
    }
    const FieldCodec& element = *codec.Element();
    // Elements that exist already keep their contents through the resize, so a record element that
    // omits a member keeps what the same index held before. The size doesn't change after this, so
    // the element addresses taken below stay valid.
    codec.ArrayResize(array, v.Size());
    bool ok = true;
    // The element is read before `ok` is consulted, so one pass reports every bad element; with
    // the operands swapped, reading would stop at the first.
    for (std::size_t i = 0; i < v.Size(); ++i)
        ok = element.Read(codec.ArrayElement(array, i), v.At(i), c) && ok;
    return ok;
}

void WriteArray(const FieldCodec& codec, const void* array, JsonWriter& w,
                const FieldWriteContext& c) {
    const FieldCodec& element = *codec.Element();
    w.StartArray();
    // ArrayElement takes a mutable pointer, but the elements are only handed to Write, which takes
    // them as const.
    void* mutableArray = const_cast<void*>(array);
    for (std::size_t i = 0; i < codec.ArraySize(array); ++i)
        element.Write(codec.ArrayElement(mutableArray, i), w, c);
    w.EndArray();
}

// The shortest text that reads back as the same double ("1e+30", "0.5").
std::string NumberText(double value) {
    // NaN and the infinities must be dealt with before the whole-number branch below, since
    // converting them to an integer is undefined.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
    // Whole numbers as such ("100000", not "1e+05"); a value that a float holds
    // exactly in the float's shortest form ("1e+30" for 1e30f).
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    // The shortest form of a double takes at most 24 characters, so the conversion always fits and
    // its error code needn't be looked at.
    char buffer[32];
    const float narrow = static_cast<float>(value);
    // A float field arrives here widened: 0.1f is 0.10000000149011612 as a double. It survives the
    // trip through float, so it is printed as "0.1".
    const auto result = static_cast<double>(narrow) == value
                            ? std::to_chars(buffer, buffer + sizeof buffer, narrow)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A numeric field with a valid range: the value read must lie in it (a NaN or
// an infinity never does); otherwise the field keeps what it held.
bool ReadRangedNumber(const FieldInfo& field, void* address, const JsonNode& v,
                      FieldReadContext& c) {
    // The codec writes straight into the field, so the old value is taken first. With a range of 0
    // to 10 and a field holding 5, content of 12 is stored, fails the test and is replaced by 5
    // again.
    const double before = field.numberOf(address);
    // On failure the codec has reported the error and left the field alone, so there is nothing to
    // restore.
    if (!field.codec->Read(address, v, c)) return false;
    const double value = field.numberOf(address);
    const FieldInfo::ValidRange& range = *field.range;
    if (std::isfinite(value) && value >= range.min && value <= range.max) return true;
    field.setNumber(address, before);
    c.Error(v, NumberText(value) + " is outside the valid range of " + field.name + ", " +
                   NumberText(range.min) + " to " + NumberText(range.max) + "; it keeps " +
                   NumberText(before));
    return false;
}

}  // namespace detail

// Only the type's own described fields are visited; ranges declared inside record fields or array
// elements aren't checked here, though ReadRecord applies them when content is read.
std::size_t ClampToRanges(const TypeInfo& type, Object& object) {
    std::size_t clamped = 0;
    void* owner = &object;
    for (const FieldInfo& field : type.fields) {
        // A range can be put on any field, but only arithmetic ones other than bool have
        // `numberOf`, so both are tested.
        if (!field.range || field.numberOf == nullptr) continue;
        void* address = field.address(owner);
        const double value = field.numberOf(address);
        const FieldInfo::ValidRange& range = *field.range;
        // NaN has no nearest bound: it is left to the component's own checks
        // and to the transform's refusal of non-finite values.
        if (std::isnan(value) || (value >= range.min && value <= range.max)) continue;
        // std::clamp needs min not to exceed max, which each described range must keep. An
        // infinity lands on the nearer bound: with 0 to 10 it becomes 10.
        const double bounded = std::clamp(value, range.min, range.max);
        field.setNumber(address, bounded);
        ++clamped;
        using detail::NumberText;
        Log::Error(type.name + "." + field.name + " is " + NumberText(value) +
                       ", outside its valid range " + NumberText(range.min) + " to " +
                       NumberText(range.max) + "; it is clamped to " + NumberText(bounded),
                   &object);
    }
    return clamped;
}

namespace detail {

// The members of the JSON object drive the loop, so a field that content doesn't mention keeps its
// value. Good members are stored even when others fail. ReadFields works on the object itself, so
// they stay there; RecordCodec works on a copy, so one bad member discards the whole record.
bool ReadRecord(const TypeInfo& type, void* record, const JsonNode& v, FieldReadContext& c) {
    if (!v.IsObject()) {
        c.Error(v, "expected an object with the fields of " + type.name);
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < v.Size(); ++i) {
        const std::string_view name = v.MemberName(i);
        const FieldInfo* field = type.FindField(name);
        if (field == nullptr) {
            // The field names are gathered only once a name has failed, for the hint; the views
            // point into the type's own strings.
            std::vector<std::string_view> names;
            for (const FieldInfo& f : type.fields)
                names.push_back(f.name);
            c.Error(v.MemberValue(i), "unknown field '" + std::string(name) + "' of " + type.name +
                                          ValidNamesHint("fields", name, names));
            ok = false;
            continue;
        }
        void* address = field->address(record);
        // Ranged numbers take the path that can put the old value back. The `numberOf` test keeps
        // a non-numeric field with a range out of it, as that path calls the function.
        if (field->range && field->numberOf != nullptr) {
            ok = ReadRangedNumber(*field, address, v.MemberValue(i), c) && ok;
            continue;
        }
        ok = field->codec->Read(address, v.MemberValue(i), c) && ok;
    }
    return ok;
}

// Fields come out in description order; one that a derived type describes again keeps its first
// position, because TypeBuilder replaces it in place.
void WriteRecord(const TypeInfo& type, const void* record, JsonWriter& w,
                 const FieldWriteContext& c) {
    w.StartObject();
    void* mutableRecord = const_cast<void*>(record);
    for (const FieldInfo& field : type.fields) {
        w.Key(field.name);
        field.codec->Write(field.address(mutableRecord), w, c);
    }
    w.EndObject();
}

// An explicit null clears the reference and counts as success, unlike a null from the resolver,
// which means failure.
bool ReadReference(const FieldCodec& codec, void* ref, const JsonNode& v, FieldReadContext& c) {
    if (v.IsNull()) {
        codec.ReferenceAssign(ref, nullptr);
        return true;
    }
    Object* object = c.ResolveReference(v, codec);
    // The resolver has already said why, so no second error is added.
    if (object == nullptr) return false;
    // Checked before assigning because RefCodec::ReferenceAssign stores null for an object of the
    // wrong type, which would clear the field without an error.
    if (!codec.ReferenceAccepts(*object)) {
        c.Error(v,
                "expected a " + codec.TypeLabel() + ", found a " + std::string(object->TypeName()));
        return false;
    }
    codec.ReferenceAssign(ref, object);
    return true;
}

}  // namespace detail

bool ReadFields(const TypeInfo& type, Object& target, const JsonNode& fields,
                FieldReadContext& context) {
    // The address must be that of the Object base: a field's `address` function casts the void
    // pointer back to Object* and from there to the owner. A pointer to the derived type could
    // differ where there are several bases.
    return detail::ReadRecord(type, static_cast<Object*>(&target), fields, context);
}

void WriteFields(const TypeInfo& type, const Object& source, JsonWriter& writer,
                 const FieldWriteContext& context) {
    detail::WriteRecord(type, static_cast<const Object*>(&source), writer, context);
}

std::string ComponentStateJson(const Component& component, const FieldWriteContext& context) {
    std::string out;
    // The writer fills `out`, so the object has to be closed before the string is returned.
    JsonWriter w(out);
    w.StartObject();
    w.Key("type");
    w.String(component.TypeName());
    w.Key("enabled");
    w.Bool(component.Enabled());
    // A component without a type description still gives valid JSON, just without the "fields"
    // member.
    if (const TypeInfo* type = component.Type()) {
        w.Key("fields");
        WriteFields(*type, component, w, context);
    }
    w.EndObject();
    return out;
}

}  // namespace platform
