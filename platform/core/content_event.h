#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace platform {

// What a content listener passes to its operation: the event's own value
// (the default; nothing for an event without one), or a fixed value written
// in content: an int, a float, a bool or a string. The kind also chooses
// between operations of one name that take different argument types.
struct ListenerArgument {
    enum class Kind : std::uint8_t { Event, Int, Float, Bool, String };
    Kind kind = Kind::Event;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string stringValue;

    static ListenerArgument Of(int value) {
        ListenerArgument a;
        a.kind = Kind::Int;
        a.intValue = value;
        return a;
    }
    static ListenerArgument Of(float value) {
        ListenerArgument a;
        a.kind = Kind::Float;
        a.floatValue = value;
        return a;
    }
    static ListenerArgument Of(bool value) {
        ListenerArgument a;
        a.kind = Kind::Bool;
        a.boolValue = value;
        return a;
    }
    static ListenerArgument Of(std::string value) {
        ListenerArgument a;
        a.kind = Kind::String;
        a.stringValue = std::move(value);
        return a;
    }
    static ListenerArgument Of(const char* value) { return Of(std::string(value)); }

    bool Fixed() const { return kind != Kind::Event; }
    // The codec of a fixed value's type and the value itself; null for Event.
    const FieldCodec* Codec() const;
    const void* Value() const;
};

// A listener given as data: a target object, the name of an operation that
// the target's type describes, and what it passes. Content sets these; code
// subscribes as to any Event.
struct PersistentCall {
    Ref<Object> target;
    std::string operation;
    ListenerArgument argument;
};

namespace detail {
// Calls one persistent call with the event's first argument when the operation
// takes one. Errors are logged with the target as context; nothing is thrown.
// The operation a listener calls: the one taking its fixed value's type, or
// else the one taking the event's argument type, or else the one without an
// argument. Null when the target's type has none of them.
const OperationInfo* ResolveListener(const TypeInfo& type, const std::string& operation,
                                     const ListenerArgument& argument,
                                     const FieldCodec* eventArgument);
void InvokePersistentCall(const PersistentCall& call, const FieldCodec* argumentType,
                          const void* argument);
bool ReadPersistentCalls(std::vector<PersistentCall>& calls, const JsonNode& v,
                         FieldReadContext& c);
void WritePersistentCalls(const std::vector<PersistentCall>& calls, JsonWriter& w,
                          const FieldWriteContext& c);
void CopyPersistentCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src,
                         const CloneMap& map);
}  // namespace detail

// An event whose listeners come from content (persistent calls, called first, in
// their order) and from code (subscriptions, as on Event). A designer field of
// this type is written in content as
//   [{"target": <reference>, "operation": "Name"}, ...]
// and a listener with a fixed argument adds one of "int", "float", "bool" or
// "string": {"target": ..., "operation": "Move", "int": -2}.
template <class... Args>
class ContentEvent {
  public:
    std::vector<PersistentCall>& PersistentCalls() { return calls_; }
    const std::vector<PersistentCall>& PersistentCalls() const { return calls_; }
    void AddPersistentCall(Object& target, std::string operation, ListenerArgument argument = {}) {
        calls_.push_back({Ref<Object>(target), std::move(operation), std::move(argument)});
    }

    Event<Args...>& Runtime() { return runtime_; }
    template <class... A>
    auto Subscribe(A&&... a) {
        return runtime_.Subscribe(std::forward<A>(a)...);
    }
    template <class... A>
    auto Unsubscribe(A&&... a) {
        return runtime_.Unsubscribe(std::forward<A>(a)...);
    }

    void Invoke(Args... args) const {
        // Listeners may change the list while it is walked: walk a copy.
        const std::vector<PersistentCall> calls = calls_;
        for (const PersistentCall& call : calls)
            InvokeOne(call, args...);
        runtime_.Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    // As Invoke, for an event held by `owner`: once a listener destroys the
    // owner, no further listener is called (a button that reloads its scene).
    void InvokeWhileAlive(const Object& owner, Args... args) const {
        const ObjectId id = owner.Id();
        const std::vector<PersistentCall> calls = calls_;
        for (const PersistentCall& call : calls) {
            InvokeOne(call, args...);
            if (!Object::IsAlive(id)) return;
        }
        runtime_.Invoke(args...);
    }

    static const FieldCodec& ContentCodec();

  private:
    static void InvokeOne(const PersistentCall& call) {
        detail::InvokePersistentCall(call, nullptr, nullptr);
    }
    template <class First, class... Rest>
    static void InvokeOne(const PersistentCall& call, const First& first, const Rest&...) {
        using Value = std::remove_cvref_t<First>;
        if constexpr (requires { CodecFor<Value>(); }) {
            detail::InvokePersistentCall(call, &CodecFor<Value>(), &first);
        } else {
            detail::InvokePersistentCall(call, nullptr, nullptr);
        }
    }

    std::vector<PersistentCall> calls_;
    Event<Args...> runtime_;
};

namespace detail {
template <class E>
class ContentEventCodec final : public FieldCodec {
  public:
    FieldKind Kind() const override { return FieldKind::Event; }
    std::string TypeLabel() const override { return "event"; }
    void Copy(void* d, const void* s, const CloneMap& map) const override {
        CopyPersistentCalls(static_cast<E*>(d)->PersistentCalls(),
                            static_cast<const E*>(s)->PersistentCalls(), map);
    }
    bool Read(void* d, const JsonNode& v, FieldReadContext& c) const override {
        return ReadPersistentCalls(static_cast<E*>(d)->PersistentCalls(), v, c);
    }
    void Write(const void* s, JsonWriter& w, const FieldWriteContext& c) const override {
        WritePersistentCalls(static_cast<const E*>(s)->PersistentCalls(), w, c);
    }
};
}  // namespace detail

template <class... Args>
const FieldCodec& ContentEvent<Args...>::ContentCodec() {
    static const detail::ContentEventCodec<ContentEvent<Args...>> codec;
    return codec;
}

}  // namespace platform
