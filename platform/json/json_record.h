#pragma once

// The record serializer: plain records to and from JSON text, members in the
// order the record describes them.
//
// A record describes its members once, by name, either with a member function
// template or with a free function found by argument-dependent lookup:
//
//     struct LayoutRectData {
//         Vector2 AnchorPosition;
//         float Opacity = 1.0f;
//         template <class V>
//         void Describe(V& v) {
//             v("AnchorPosition", AnchorPosition);
//             v("Opacity", Opacity);
//         }
//     };
//     template <class V>
//     void Describe(V& v, Range& r) { v("min", r.min); v("max", r.max); }
//
// The same description serves writing (the writer only reads the members).
// Vector2 and Vector3 are described here: {"x":..,"y":..} and {"x":..,"y":..,"z":..}.
//
// Member types and their JSON forms:
//   bool                   true / false
//   integers               whole numbers; reading checks the member's range
//   float, double          numbers in the shortest form that reads back the same
//                          (NaN and infinities are written as null, which does
//                          not read back)
//   std::string            string
//   enums                  their integer value (reading does not check that the
//                          value names an enumerator)
//   described records      objects, members in description order
//   std::vector<T>         arrays
//   std::shared_ptr<T>     T's form, or null for a null pointer
//
// Reading (FromJson) changes an existing record:
// - a member missing from the text keeps its value; unknown members are ignored;
// - an array replaces the whole vector, each element read into a default T;
// - null makes a shared pointer null; otherwise a shared member gets a new
//   record: a copy of the one it pointed to (or a default one), with the text's
//   members applied. A record reached through a shared pointer is never written
//   to, so other holders of it see no change;
// - malformed text or a member of the wrong type gives an error (position, JSON
//   Pointer path and reason) and leaves the record as it was: reading goes into
//   a copy that replaces the record only on success.

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/json_error.h"
#include "platform/json/json_node.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

template <class V>
void Describe(V& v, Vector2& r) {
    v("x", r.x);
    v("y", r.y);
}

template <class V>
void Describe(V& v, Vector3& r) {
    v("x", r.x);
    v("y", r.y);
    v("z", r.z);
}

namespace detail {

struct JsonDescribeProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};

template <class T>
concept JsonDescribedByMember = requires(T& record, JsonDescribeProbe& visitor) {
    record.Describe(visitor);
};

template <class T>
concept JsonDescribedByFunction = requires(T& record, JsonDescribeProbe& visitor) {
    Describe(visitor, record);
};

template <class T>
struct IsJsonVector : std::false_type {};
template <class T, class A>
struct IsJsonVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsJsonSharedPtr : std::false_type {};
template <class T>
struct IsJsonSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
inline constexpr bool JSON_UNSUPPORTED = false;

// Fill `error` with the node's position and path and return false:
// "expected <expected>, found <the node's type>", or the reason given.
bool JsonRecordMismatch(const JsonNode& node, std::string_view expected, JsonError& error);
bool JsonRecordFail(const JsonNode& node, std::string_view reason, JsonError& error);

}  // namespace detail

template <class T>
concept JsonRecord = detail::JsonDescribedByMember<T> || detail::JsonDescribedByFunction<T>;

template <class V, JsonRecord T>
void DescribeRecord(V& visitor, T& record) {
    if constexpr (detail::JsonDescribedByMember<T>) {
        record.Describe(visitor);
    } else {
        Describe(visitor, record);
    }
}

template <class T>
void WriteJsonValue(JsonWriter& writer, const T& value);

namespace detail {

class JsonRecordWriter {
  public:
    explicit JsonRecordWriter(JsonWriter& writer) : writer_(writer) {}

    template <class T>
    void operator()(std::string_view name, const T& value) {
        writer_.Key(name);
        WriteJsonValue(writer_, value);
    }

  private:
    JsonWriter& writer_;
};

}  // namespace detail

template <class T>
void WriteJsonValue(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteJsonValue(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        writer.Int64(value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.Uint64(value);
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (detail::IsJsonVector<T>::value) {
        writer.StartArray();
        for (const auto& element : value) {
            WriteJsonValue<typename T::value_type>(writer, element);
        }
        writer.EndArray();
    } else if constexpr (detail::IsJsonSharedPtr<T>::value) {
        if (value) {
            WriteJsonValue(writer, *value);
        } else {
            writer.Null();
        }
    } else if constexpr (JsonRecord<T>) {
        writer.StartObject();
        detail::JsonRecordWriter visitor(writer);
        // Describe takes a mutable record; the writing visitor only reads it.
        DescribeRecord(visitor, const_cast<T&>(value));
        writer.EndObject();
    } else {
        static_assert(detail::JSON_UNSUPPORTED<T>, "no JSON form for this member type");
    }
}

// Reads `node` into `value`. On failure fills `error` and returns false; `value`
// may then be partly changed (FromJson reads into a copy).
template <class T>
bool ReadJsonValue(const JsonNode& node, T& value, JsonError& error);

namespace detail {

class JsonRecordReader {
  public:
    JsonRecordReader(const JsonNode& object, JsonError& error) : object_(object), error_(error) {}

    template <class T>
    void operator()(std::string_view name, T& value) {
        if (failed_) return;
        // Text written from a record has its members in description order: the
        // member after the last one found is tried first. It is never a later
        // duplicate of a name, since every member before it was found by name.
        JsonNode member;
        if (next_ < object_.Size() && object_.MemberName(next_) == name) {
            member = object_.MemberValue(next_++);
        } else {
            member = object_[name];
        }
        if (member.IsMissing()) return;
        failed_ = !ReadJsonValue(member, value, error_);
    }

    bool Failed() const { return failed_; }

  private:
    const JsonNode& object_;
    JsonError& error_;
    std::size_t next_ = 0;
    bool failed_ = false;
};

}  // namespace detail

template <class T>
bool ReadJsonValue(const JsonNode& node, T& value, JsonError& error) {
    if constexpr (std::is_same_v<T, bool>) {
        const auto b = node.AsBool();
        if (!b) return detail::JsonRecordMismatch(node, "true or false", error);
        value = *b;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> underlying{};
        if (!ReadJsonValue(node, underlying, error)) return false;
        value = static_cast<T>(underlying);
    } else if constexpr (std::is_integral_v<T>) {
        if (!node.IsNumber()) return detail::JsonRecordMismatch(node, "a number", error);
        bool fits = false;
        if constexpr (std::is_signed_v<T>) {
            const auto n = node.AsInt64();
            fits = n && std::in_range<T>(*n);
            if (fits) value = static_cast<T>(*n);
        } else {
            const auto n = node.AsUint64();
            fits = n && std::in_range<T>(*n);
            if (fits) value = static_cast<T>(*n);
        }
        if (!fits) {
            return detail::JsonRecordFail(
                node, "the number is not a whole number in the range of the member's type", error);
        }
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (!node.IsNumber()) return detail::JsonRecordMismatch(node, "a number", error);
        std::optional<T> n;
        if constexpr (std::is_same_v<T, float>) {
            n = node.AsFloat();
        } else {
            n = node.AsDouble();
        }
        if (!n) return detail::JsonRecordFail(node, "the number is too large for a float", error);
        value = *n;
    } else if constexpr (std::is_same_v<T, std::string>) {
        const auto s = node.AsString();
        if (!s) return detail::JsonRecordMismatch(node, "a string", error);
        value.assign(s->data(), s->size());
    } else if constexpr (detail::IsJsonVector<T>::value) {
        if (!node.IsArray()) return detail::JsonRecordMismatch(node, "an array", error);
        T elements;
        elements.reserve(node.Size());
        for (std::size_t i = 0; i < node.Size(); ++i) {
            typename T::value_type element{};
            if (!ReadJsonValue(node.At(i), element, error)) return false;
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    } else if constexpr (detail::IsJsonSharedPtr<T>::value) {
        using Element = typename T::element_type;
        if (node.IsNull()) {
            value.reset();
            return true;
        }
        auto fresh = value ? std::make_shared<Element>(*value) : std::make_shared<Element>();
        if (!ReadJsonValue(node, *fresh, error)) return false;
        value = std::move(fresh);
    } else if constexpr (JsonRecord<T>) {
        if (!node.IsObject()) return detail::JsonRecordMismatch(node, "an object", error);
        detail::JsonRecordReader visitor(node, error);
        DescribeRecord(visitor, value);
        if (visitor.Failed()) return false;
    } else {
        static_assert(detail::JSON_UNSUPPORTED<T>, "no JSON form for this member type");
    }
    return true;
}

// Compact JSON text of a record (or of any value of a supported type).
template <class T>
std::string ToJson(const T& value) {
    std::string text;
    JsonWriter writer(text);
    WriteJsonValue(writer, value);
    return text;
}

// Reads a parsed node into `value`; on error `value` is unchanged.
template <class T>
[[nodiscard]] std::optional<JsonError> FromJsonNode(const JsonNode& node, T& value) {
    T copy = value;
    JsonError error;
    if (!ReadJsonValue(node, copy, error)) return error;
    value = std::move(copy);
    return std::nullopt;
}

// Parses `text` and reads it into `value`; on error `value` is unchanged.
//     if (const auto error = FromJson(text, setup)) Log::Error(error->ToString());
template <class T>
[[nodiscard]] std::optional<JsonError> FromJson(std::string_view text, T& value) {
    JsonParseResult parsed = JsonReader::Parse(text);
    if (!parsed) return parsed.Error();
    return FromJsonNode(parsed.Document().Root(), value);
}

}  // namespace platform
