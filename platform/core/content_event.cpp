/*
 * Listeners given as data are read from JSON, written back, copied along with their owner and
 * called by operation name. ContentEvent's codec hands its call list to the read, write and copy
 * functions, while raising the event passes each call, with the codec and address of the event's
 * first argument, to InvokePersistentCall. Reading and calling both look the operation up in the
 * target's TypeInfo. Reading can check only what content tells by itself, so a listener that was
 * accepted may still find no fitting operation when the event is raised.
 */
#include "platform/core/content_event.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/json/json_node.h"
#include "platform/json/json_writer.h"

namespace platform {

// The codec is also the key by which FindOperation matches a parameter type. Each case must
// therefore name the type of the field that Value() points to, or the operation would read that
// field as another type through the void pointer.
const FieldCodec* ListenerArgument::Codec() const {
    switch (kind) {
        case Kind::Int:
            return &CodecFor<int>();
        case Kind::Float:
            return &CodecFor<float>();
        case Kind::Bool:
            return &CodecFor<bool>();
        case Kind::String:
            return &CodecFor<std::string>();
        case Kind::Event:
            break;
    }
    return nullptr;
}

// The pointer leads into this object, so it holds only while the ListenerArgument lives and is not
// assigned to.
const void* ListenerArgument::Value() const {
    switch (kind) {
        case Kind::Int:
            return &intValue;
        case Kind::Float:
            return &floatValue;
        case Kind::Bool:
            return &boolValue;
        case Kind::String:
            return &stringValue;
        case Kind::Event:
            break;
    }
    return nullptr;
}

namespace detail {
namespace {

// Only components carry a type description here. Any other Object, such as an Entity, gives null,
// which the callers treat as having no operations.
const TypeInfo* TypeOfTarget(const Object& target) {
    const auto* component = dynamic_cast<const Component*>(&target);
    return component != nullptr ? component->Type() : nullptr;
}

}  // namespace

// A fixed value never falls back: "Move" with "int": -2 finds only a Move that takes an int, even
// if one without an argument exists. The event's value does: a float event tries Move taking a
// float, then Move without an argument, and in that case the value is dropped.
const OperationInfo* ResolveListener(const TypeInfo& type, const std::string& operation,
                                     const ListenerArgument& argument,
                                     const FieldCodec* eventArgument) {
    if (argument.Fixed()) return type.FindOperation(operation, argument.Codec());
    if (eventArgument != nullptr)
        if (const OperationInfo* op = type.FindOperation(operation, eventArgument)) return op;
    if (const OperationInfo* op = type.FindOperation(operation, nullptr)) return op;
    return nullptr;
}

namespace {

std::string KindLabel(ListenerArgument::Kind kind) {
    switch (kind) {
        case ListenerArgument::Kind::Int:
            return "an int";
        case ListenerArgument::Kind::Float:
            return "a float";
        case ListenerArgument::Kind::Bool:
            return "a bool";
        case ListenerArgument::Kind::String:
            return "a string";
        case ListenerArgument::Kind::Event:
            break;
    }
    return "the event's value";
}

// Why no operation fits, for the log and for content errors.
std::string NoFit(const Object& target, const TypeInfo* type, const std::string& operation,
                  const ListenerArgument& argument, const FieldCodec* eventArgument) {
    const std::string quoted = "'" + std::string(target.TypeName()) + "'";
    if (type == nullptr || type->FindOperation(operation) == nullptr)
        return quoted + " has no operation '" + operation + "'";
    // KindLabel gives an article and a noun; cutting after the first space turns "an int" into
    // "int", so the message reads "takes no int".
    if (argument.Fixed())
        return "The operation '" + operation + "' of " + quoted + " takes no " +
               KindLabel(argument.kind).substr(KindLabel(argument.kind).find(' ') + 1);
    // Not null, since the first test has already returned when no operation bears the name. If
    // several do, the one found by name alone stands for them in the message.
    const OperationInfo* some = type->FindOperation(operation);
    return "The operation '" + operation + "' takes a " +
           (some->argument != nullptr ? some->argument->TypeLabel() : std::string("value")) +
           ", which the event does not give" +
           (eventArgument == nullptr ? std::string()
                                     : " (it gives a " + eventArgument->TypeLabel() + ")");
}

}  // namespace

// The two argument parameters are both null when the event has no value to give. Failures end
// inside this function, so one bad listener does not keep the event from calling the next.
void InvokePersistentCall(const PersistentCall& call, const FieldCodec* argumentType,
                          const void* argument) {
    Object* target = call.target.TryGet();
    if (target == nullptr) return;  // a listener whose target is gone is skipped
    const TypeInfo* type = TypeOfTarget(*target);
    const OperationInfo* op =
        type != nullptr ? ResolveListener(*type, call.operation, call.argument, argumentType)
                        : nullptr;
    // Reached, for example, when the operation takes a string and the event gives an int:
    // ReadPersistentCalls let it through by name, because the event's type was not known there.
    if (op == nullptr) {
        Log::Error(NoFit(*target, type, call.operation, call.argument, argumentType) +
                       "; the listener is skipped.",
                   target);
        return;
    }
    const void* value = nullptr;
    // The operation was resolved by the codec of the same source that is chosen here, so the
    // pointer has the type it expects. An operation without an argument gets null, whatever the
    // event carries.
    if (op->argument != nullptr) value = call.argument.Fixed() ? call.argument.Value() : argument;
    try {
        op->invoke(*target, value);
    } catch (const std::exception& e) {
        Log::Error(e.what(), target);
    } catch (...) {
        Log::Error("A listener raised an error that is not an exception.", target);
    }
}

// All or nothing: listeners gather in a separate vector that replaces `calls` only if every item
// passed, so a false return leaves the old list untouched. A bad item does not end the loop, so
// one read reports the errors of the others too. An empty array is valid and clears the list.
bool ReadPersistentCalls(std::vector<PersistentCall>& calls, const JsonNode& v,
                         FieldReadContext& c) {
    if (!v.IsArray()) {
        c.Error(v, "expected an array of listeners {\"target\": ..., \"operation\": ...}");
        return false;
    }
    std::vector<PersistentCall> read;
    bool ok = true;
    const FieldCodec& anyObject = CodecFor<Ref<Object>>();
    for (std::size_t i = 0; i < v.Size(); ++i) {
        const JsonNode item = v.At(i);
        const auto operation = item["operation"].AsString();
        if (!item.IsObject() || !operation) {
            c.Error(item, "expected a listener {\"target\": ..., \"operation\": ...}");
            ok = false;
            continue;
        }
        ListenerArgument argument;
        bool itemOk = true;
        for (std::size_t k = 0; k < item.Size(); ++k) {
            const std::string_view key = item.MemberName(k);
            const JsonNode value = item.MemberValue(k);
            // Both are read outside this loop, so the order of the keys in content does not
            // matter.
            if (key == "target" || key == "operation") continue;
            // An unknown key is an error because ignoring a misspelt "int" would quietly pass the
            // event's own value instead.
            if (key != "int" && key != "float" && key != "bool" && key != "string") {
                c.Error(value, "unknown key '" + std::string(key) +
                                   "' of a listener (a fixed argument is one of \"int\", "
                                   "\"float\", \"bool\", \"string\")");
                itemOk = false;
                continue;
            }
            // {"int": 1, "bool": true} fails at its second key. A key whose value was refused
            // leaves the argument unset, so the next key is still checked on its own.
            if (argument.Fixed()) {
                c.Error(value, "a listener passes one fixed argument at most");
                itemOk = false;
                continue;
            }
            if (key == "int") {
                const auto n = value.AsInt();
                if (!n || !value.IsIntegerLiteral()) {
                    c.Error(value, "expected a whole number");
                    itemOk = false;
                    continue;
                }
                argument = ListenerArgument::Of(*n);
            } else if (key == "float") {
                float f = 0.0f;
                // The codec gets the context, so this branch adds no message of its own as the
                // others do.
                if (!CodecFor<float>().Read(&f, value, c)) {
                    itemOk = false;
                    continue;
                }
                argument = ListenerArgument::Of(f);
            } else if (key == "bool") {
                const auto b = value.AsBool();
                if (!b) {
                    c.Error(value, "expected true or false");
                    itemOk = false;
                    continue;
                }
                argument = ListenerArgument::Of(*b);
            } else {
                const auto text = value.AsString();
                if (!text) {
                    c.Error(value, "expected a string");
                    itemOk = false;
                    continue;
                }
                argument = ListenerArgument::Of(std::string(*text));
            }
        }
        if (!itemOk) {
            ok = false;
            continue;
        }
        Ref<Object> target;
        if (!anyObject.Read(&target, item["target"], c)) {
            ok = false;
            continue;
        }
        // A reference that leads to no object is kept unchecked; InvokePersistentCall skips the
        // listener as long as that is so.
        if (Object* object = target.TryGet()) {
            const TypeInfo* type = TypeOfTarget(*object);
            const std::string name(*operation);
            // Without a fixed argument the event's own type is known only when
            // it is raised: any operation of that name will do here.
            const bool found =
                type != nullptr &&
                (argument.Fixed() ? type->FindOperation(name, argument.Codec()) != nullptr
                                  : type->FindOperation(name) != nullptr);
            if (!found) {
                // With a fixed argument the name and the value may disagree, so the error points
                // at the whole item; otherwise only the name can be wrong.
                c.Error(argument.Fixed() ? item : item["operation"],
                        NoFit(*object, type, name, argument, nullptr));
                ok = false;
                continue;
            }
        }
        read.push_back({target, std::string(*operation), std::move(argument)});
    }
    if (ok) calls = std::move(read);
    return ok;
}

// Writes the form that ReadPersistentCalls takes. Event gets no argument key, since the absence of
// one is what reads back as Event. A listener whose target is gone keeps its place in the array,
// with a null reference.
void WritePersistentCalls(const std::vector<PersistentCall>& calls, JsonWriter& w,
                          const FieldWriteContext& c) {
    w.StartArray();
    for (const PersistentCall& call : calls) {
        w.StartObject();
        w.Key("target");
        c.WriteReference(w, call.target.TryGet());
        w.Key("operation");
        w.String(call.operation);
        switch (call.argument.kind) {
            case ListenerArgument::Kind::Int:
                w.Key("int");
                w.Int64(call.argument.intValue);
                break;
            case ListenerArgument::Kind::Float:
                w.Key("float");
                w.Float(call.argument.floatValue);
                break;
            case ListenerArgument::Kind::Bool:
                w.Key("bool");
                w.Bool(call.argument.boolValue);
                break;
            case ListenerArgument::Kind::String:
                w.Key("string");
                w.String(call.argument.stringValue);
                break;
            case ListenerArgument::Kind::Event:
                break;
        }
        w.EndObject();
    }
    w.EndArray();
}

// After the plain assignment the targets are still those of the source. A target that was copied
// too is replaced by its counterpart, so a copied button calls the copied panel; one outside the
// copied set has no counterpart and stays shared.
void CopyPersistentCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src,
                         const CloneMap& map) {
    dst = src;
    for (PersistentCall& call : dst)
        if (Object* counterpart = map.Counterpart(call.target.Id()))
            call.target = Ref<Object>(counterpart);
}

}  // namespace detail
}  // namespace platform
