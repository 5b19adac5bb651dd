#include "platform/core/content_event.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/json/json_node.h"
#include "platform/json/json_writer.h"

namespace platform {
namespace detail {
namespace {

const TypeInfo* TypeOfTarget(const Object& target) {
    const auto* component = dynamic_cast<const Component*>(&target);
    return component != nullptr ? component->Type() : nullptr;
}

}  // namespace

void InvokePersistentCall(const PersistentCall& call, const FieldCodec* argumentType,
                          const void* argument) {
    Object* target = call.target.TryGet();
    if (target == nullptr) return;  // a listener whose target is gone is skipped
    const TypeInfo* type = TypeOfTarget(*target);
    const OperationInfo* op = type != nullptr ? type->FindOperation(call.operation) : nullptr;
    if (op == nullptr) {
        Log::Error("'" + std::string(target->TypeName()) + "' has no operation '" + call.operation +
                       "'; the listener is skipped.",
                   target);
        return;
    }
    if (op->argument != nullptr && op->argument != argumentType) {
        Log::Error("The operation '" + call.operation + "' takes a " + op->argument->TypeLabel() +
                       ", which the event does not give; the listener is skipped.",
                   target);
        return;
    }
    try {
        op->invoke(*target, op->argument != nullptr ? argument : nullptr);
    } catch (const std::exception& e) {
        Log::Error(e.what(), target);
    } catch (...) {
        Log::Error("A listener raised an error that is not an exception.", target);
    }
}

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
        Ref<Object> target;
        if (!anyObject.Read(&target, item["target"], c)) {
            ok = false;
            continue;
        }
        if (Object* object = target.TryGet()) {
            const TypeInfo* type = TypeOfTarget(*object);
            if (type == nullptr || type->FindOperation(*operation) == nullptr) {
                c.Error(item["operation"], "'" + std::string(object->TypeName()) +
                                               "' has no operation '" + std::string(*operation) +
                                               "'");
                ok = false;
                continue;
            }
        }
        read.push_back({target, std::string(*operation)});
    }
    if (ok) calls = std::move(read);
    return ok;
}

void WritePersistentCalls(const std::vector<PersistentCall>& calls, JsonWriter& w,
                          const FieldWriteContext& c) {
    w.StartArray();
    for (const PersistentCall& call : calls) {
        w.StartObject();
        w.Key("target");
        c.WriteReference(w, call.target.TryGet());
        w.Key("operation");
        w.String(call.operation);
        w.EndObject();
    }
    w.EndArray();
}

void CopyPersistentCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src,
                         const CloneMap& map) {
    dst = src;
    for (PersistentCall& call : dst)
        if (Object* counterpart = map.Counterpart(call.target.Id()))
            call.target = Ref<Object>(counterpart);
}

}  // namespace detail
}  // namespace platform
