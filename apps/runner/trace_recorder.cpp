/*
 * Writes what happens in a run to a stream, one JSON object a line. Each public method opens a
 * line with Begin, appends its own fields to the shared buffer line_, and lets End close the
 * object and send it out. Keys are literal text with their leading comma, so a field can be left
 * out without breaking the line. Begin and End don't test the stream: a caller has to return early
 * on a null one first.
 */
#include "apps/runner/trace_recorder.h"

#include "apps/runner/trace_values.h"
#include "platform/core/world.h"
#include "platform/json/json_writer.h"
#include "platform/kits/advert_service.h"

using namespace platform;

namespace runner {

void TraceRecorder::Begin(std::string_view event) {
    line_.clear();
    line_ += "{\"frame\":";
    line_ += std::to_string(world_.GetTime().FrameCount());
    line_ += ",\"time\":";
    std::string time;
    JsonWriter(time).Float(world_.GetTime().TimeSinceStart());
    line_ += time;
    line_ += ",\"event\":";
    JsonWriter::AppendQuoted(line_, event);
}

void TraceRecorder::End() {
    line_ += "}\n";
    *out_ << line_;
}

void TraceRecorder::Log(const LogRecord& record) {
    if (out_ == nullptr) return;
    Begin("log");
    line_ += ",\"level\":";
    JsonWriter::AppendQuoted(line_, LogLevelName(record.level));
    line_ += ",\"text\":";
    JsonWriter::AppendQuoted(line_, record.text);
    // A context with a type but no name still gets the key, with an empty string as its value.
    if (!record.contextName.empty() || !record.contextType.empty()) {
        line_ += ",\"context\":";
        JsonWriter::AppendQuoted(line_, record.contextName);
    }
    End();
}

void TraceRecorder::SceneLoaded(const Scene& scene) {
    if (out_ == nullptr) return;
    Begin("scene");
    line_ += ",\"index\":";
    line_ += std::to_string(scene.buildIndex);
    line_ += ",\"name\":";
    JsonWriter::AppendQuoted(line_, scene.name);
    End();
}

void TraceRecorder::Advert(const AdvertCall& call) {
    if (out_ == nullptr) return;
    Begin("advert");
    line_ += ",\"advert\":";
    line_ += std::to_string(call.advert);
    line_ += ",\"operation\":";
    JsonWriter::AppendQuoted(line_, call.operation);
    if (!call.detail.empty()) {
        line_ += ",\"detail\":";
        JsonWriter::AppendQuoted(line_, call.detail);
    }
    End();
}

void TraceRecorder::GameEvent(std::string_view name, const Object* subject,
                              std::string_view detail) {
    if (out_ == nullptr) return;
    Begin(name);
    // A component stands for the entity it belongs to. A null subject, or an object that is
    // neither, fails both casts, and the line goes out without an entity.
    const auto* component = dynamic_cast<const Component*>(subject);
    const auto* entity =
        component != nullptr ? &component->GetEntity() : dynamic_cast<const Entity*>(subject);
    if (entity != nullptr) {
        line_ += ",\"entity\":";
        JsonWriter::AppendQuoted(line_, EntityPath(*entity));
    }
    if (!detail.empty()) {
        line_ += ",\"detail\":";
        JsonWriter::AppendQuoted(line_, detail);
    }
    End();
}

void TraceRecorder::Watch(std::string_view watch, std::string_view value, std::string_view why) {
    if (out_ == nullptr) return;
    Begin("watch");
    line_ += ",\"watch\":";
    JsonWriter::AppendQuoted(line_, watch);
    // JSON text is never empty (even an empty string has its two quotes), so emptiness can mark a
    // failed read.
    if (value.empty()) {
        line_ += ",\"missing\":";
        JsonWriter::AppendQuoted(line_, why);
    } else {
        line_ += ",\"value\":";
        // Appended as it is, since quoting would turn the number 5 into the string "5".
        line_ += value;
    }
    End();
}

}  // namespace runner
