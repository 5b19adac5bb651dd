// InputTimeline::FromJson: the JSON form of a timeline (the shape is documented
// in input_timeline.h).
//
// Reading stops at the first fault, which is returned with the node's place and
// JSON Pointer, so that an author can find it in the file. Every member is
// checked, unknown ones included: a misspelt "postion" would otherwise be
// silently dropped and the touch refused at run time far from its cause.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/detail/input_faults.h"
#include "platform/input/input_timeline.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

namespace platform {
namespace {

// The member that says what an event is, and the members such an event may have.
struct EventKind {
    std::string_view member;
    std::array<std::string_view, 2> others;
};
// Event tries the kinds in this order, which decides the one named as already present when an
// event has two. A new row also needs its own branch in Event and a case in ToJson.
constexpr std::array<EventKind, 5> KINDS{{
    {"key", {"down", ""}},
    {"mouse", {"", ""}},
    {"button", {"down", ""}},
    {"touch", {"phase", "position"}},
    {"axis", {"value", ""}},
}};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// " (first at line 3, column 7)": where the member that a repeated one repeats is.
std::string FirstPlace(const JsonNode& first) {
    // A node may have no position; the message then simply goes without the place.
    const auto position = first.Position();
    if (!position) return {};
    return " (first at line " + std::to_string(position->line) + ", column " +
           std::to_string(position->column) + ")";
}

// The value as a fault message shows it. Arrays and objects are named by type only, since their
// text could run to any length; "an" suits both words.
std::string Found(const JsonNode& node) {
    const JsonType type = node.Type();
    if (type == JsonType::Array || type == JsonType::Object)
        return "an " + std::string(JsonTypeName(type));
    return node.ToCompactText();
}

// Checks one event at a time and keeps the fault that stopped it. The methods return false once
// Fail has filled in error, and callers pass that false straight up, so the first fault ends the
// reading. Output parameters are meaningful only after true.
class Reader {
  public:
    // Sets `error` and returns false, for `return Fail(...)` chains.
    bool Fail(const JsonNode& node, std::string reason) {
        // Starts from a fresh JsonError, so a node without a position leaves offset, line and
        // column at their defaults.
        error = JsonError();
        if (const auto position = node.Position()) {
            error.offset = position->offset;
            error.line = position->line;
            error.column = position->column;
        }
        error.path = node.Path();
        error.reason = std::move(reason);
        return false;
    }

    bool Required(const JsonNode& object, std::string_view name, JsonNode& out) {
        // The missing node itself goes to Fail, so the path reported is that node's and not the
        // path of the object around it.
        out = object[name];
        if (out.IsMissing()) return Fail(out, "missing member " + Quoted(name));
        return true;
    }

    // The caller passes `what` with its article, as it is put straight into the message: "expected
    // a finger id, found ...".
    bool Whole(const JsonNode& node, std::string_view what, std::int64_t& out) {
        const auto value = node.AsInt64();
        if (!value) return Fail(node, "expected " + std::string(what) + ", found " + Found(node));
        out = *value;
        return true;
    }

    bool Position(const JsonNode& node, Vector2& out) {
        // Both stay empty unless the node is an array of exactly two, so the single test below
        // catches a wrong type, a wrong length such as [320], and a coordinate that isn't a
        // number.
        std::optional<float> x, y;
        if (node.IsArray() && node.Size() == 2) {
            x = node.At(0).AsFloat();
            y = node.At(1).AsFloat();
        }
        if (!x || !y)
            return Fail(node, std::string(detail::FAULT_POSITION) + ", found " + Found(node));
        out = {*x, *y};
        return true;
    }

    // Settles the event type for keys and buttons, where one member name covers two types: "down"
    // true picks the first type passed in, false the second.
    bool Down(const JsonNode& event, InputEvent& e, InputEventType down, InputEventType up) {
        JsonNode node;
        if (!Required(event, "down", node)) return false;
        const auto value = node.AsBool();
        if (!value) return Fail(node, "expected true or false, found " + Found(node));
        e.type = *value ? down : up;
        return true;
    }

    // The kind is settled first because it decides which other members are allowed. Member names
    // are checked next, then the frame, then the values. The event is added only after all of
    // these pass.
    bool Event(const JsonNode& event, InputTimeline& timeline) {
        if (!event.IsObject()) return Fail(event, "expected an object, found " + Found(event));
        const EventKind* kind = nullptr;
        for (const EventKind& k : KINDS) {
            if (!event.HasMember(k.member)) continue;
            // Given both "axis" and "key", the loop meets "key" first, so the fault is placed at
            // "axis" and names "key" as the one already there.
            if (kind != nullptr)
                return Fail(event[k.member],
                            "an event has one of key, mouse, button, touch and "
                            "axis, and this one also has " +
                                Quoted(kind->member));
            kind = &k;
        }
        if (kind == nullptr)
            return Fail(event, "an event needs one of key, mouse, button, touch and axis");
        const std::vector<std::string_view> names = event.MemberNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string_view name = names[i];
            // Compares each name with those before it, so the later of two is reported and the
            // earlier one gives the "first at" place. Values are fetched by index because a lookup
            // by name could not tell the two apart.
            for (std::size_t j = 0; j < i; ++j)
                if (names[j] == name)
                    return Fail(event.MemberValue(i), "the member " + Quoted(name) +
                                                          " appears twice" +
                                                          FirstPlace(event.MemberValue(j)));
            // An empty member name never counts as one of the extra members, so it falls through
            // to the unknown member fault.
            if (name == "frame" || name == kind->member ||
                (!name.empty() && (name == kind->others[0] || name == kind->others[1])))
                continue;
            // For example, "down" beside "touch" gives: unknown member "down" in a touch event.
            return Fail(event[name], "unknown member " + Quoted(name) + " in a " +
                                         std::string(kind->member) + " event");
        }

        InputEvent e;
        JsonNode node;
        if (!Required(event, "frame", node)) return false;
        if (!Whole(node, "a whole frame number", e.frame)) return false;
        // Tested here as well as by Fault() below, so that the fault points at the number itself
        // and not at the whole event.
        if (e.frame < 1)
            return Fail(node, "bad frame number " + node.ToCompactText() + ": " +
                                  std::string(detail::FAULT_FRAME));

        const JsonNode subject = event[kind->member];
        if (kind->member == "key") {
            const auto name = subject.AsString();
            if (!name) return Fail(subject, "expected a key name, found " + Found(subject));
            // KeyCode::None is turned away like an unknown name, so no key event read from JSON
            // can carry it.
            const auto key = KeyCodeFromName(*name);
            if (!key || *key == KeyCode::None)
                return Fail(subject, "unknown key name " + Quoted(*name));
            e.key = *key;
            if (!Down(event, e, InputEventType::KeyDown, InputEventType::KeyUp)) return false;
        } else if (kind->member == "mouse") {
            e.type = InputEventType::MouseMove;
            Vector2 position;
            if (!Position(subject, position)) return false;
            e.position = position;
        } else if (kind->member == "button") {
            // Kept in 64 bits until the range is checked. Cast first, 4294967296 would typically
            // wrap to 0 and pass for a valid button.
            std::int64_t button = 0;
            if (!Whole(subject, "a button number", button)) return false;
            if (button < 0 || button >= MOUSE_BUTTON_COUNT)
                return Fail(subject, "bad button " + subject.ToCompactText() + ": " +
                                         std::string(detail::FAULT_BUTTON));
            e.button = static_cast<int>(button);
            if (!Down(event, e, InputEventType::MouseButtonDown, InputEventType::MouseButtonUp))
                return false;
        } else if (kind->member == "touch") {
            if (!Touch(event, subject, e)) return false;
        } else {
            // The last of the five kinds, reached without a test of its own; a sixth kind without
            // a branch above would be read as an axis.
            if (!Axis(event, subject, e)) return false;
        }
        // The checks above cover what Add refuses; this keeps the two from drifting
        // apart silently, since Add would log and drop the event.
        if (const std::string fault = e.Fault(); !fault.empty()) return Fail(event, fault);
        timeline.Add(std::move(e));
        return true;
    }

    // Fills in the finger, type and position from the event's other members. Like Axis, it leaves
    // adding the event to Event.
    bool Touch(const JsonNode& event, const JsonNode& subject, InputEvent& e) {
        std::int64_t finger = 0;
        if (!Whole(subject, "a finger id", finger)) return false;
        // The upper bound is what makes the cast to int below exact: 2147483647 is accepted and
        // 2147483648 refused on a platform with 32-bit int.
        if (finger < 0 || finger > std::numeric_limits<int>::max())
            return Fail(subject, "bad finger id " + subject.ToCompactText() + ": " +
                                     std::string(detail::FAULT_FINGER));
        e.finger = static_cast<int>(finger);
        JsonNode phase;
        if (!Required(event, "phase", phase)) return false;
        struct Phase {
            std::string_view name;
            InputEventType type;
        };
        constexpr Phase PHASES[] = {{"began", InputEventType::TouchBegin},
                                    {"moved", InputEventType::TouchMove},
                                    {"ended", InputEventType::TouchEnd},
                                    {"canceled", InputEventType::TouchCancel}};
        const auto name = phase.AsString();
        // Stays null for a value that isn't a string as well as for an unknown word, so one
        // message covers both.
        const Phase* found = nullptr;
        for (const Phase& p : PHASES)
            if (name && *name == p.name) found = &p;
        if (found == nullptr)
            return Fail(phase, "expected began, moved, ended or canceled, found " + Found(phase));
        e.type = found->type;
        const bool needsPosition =
            e.type == InputEventType::TouchBegin || e.type == InputEventType::TouchMove;
        const JsonNode position = event["position"];
        if (position.IsMissing()) {
            // Leaving e.position empty for "ended" and "canceled" tells InputSystem to keep the
            // touch where it last was.
            if (needsPosition) return Fail(position, "missing member \"position\"");
            return true;
        }
        Vector2 at;
        if (!Position(position, at)) return false;
        e.position = at;
        return true;
    }

    bool Axis(const JsonNode& event, const JsonNode& subject, InputEvent& e) {
        e.type = InputEventType::Axis;
        const auto name = subject.AsString();
        if (!name) return Fail(subject, "expected an axis name, found " + Found(subject));
        // Refused at the name itself, before "value" is looked at.
        if (name->empty()) return Fail(subject, std::string(detail::FAULT_AXIS_NAME));
        e.axis = std::string(*name);
        JsonNode value;
        if (!Required(event, "value", value)) return false;
        const auto v = value.AsFloat();
        if (!v) return Fail(value, "expected a number, found " + Found(value));
        // Written as a negated range so that NaN is refused too: each comparison with NaN is
        // false, so testing for below -1 or above 1 would let it through.
        if (!(*v >= -1.0f && *v <= 1.0f))
            return Fail(value, "bad axis value " + value.ToCompactText() + ": " +
                                   std::string(detail::FAULT_AXIS_VALUE));
        e.value = *v;
        return true;
    }

    // Meaningful only after a method has returned false; FromJson returns it as its result.
    JsonError error;
};

}  // namespace

// Gives either a complete timeline or one fault, never the events read before the fault. Syntax
// errors from the parser come back through the same result as faults in the shape.
InputTimelineResult InputTimeline::FromJson(std::string_view text) {
    JsonParseResult parsed = JsonReader::Parse(text);
    if (!parsed) return parsed.Error();
    Reader reader;
    const JsonNode root = parsed.Document().Root();
    if (!root.IsObject()) {
        reader.Fail(root, "expected an object with \"events\", found " + Found(root));
        return reader.error;
    }
    // Runs before "events" is required, so a misspelt {"event": []} is reported as the unknown
    // member "event" and not as a missing "events".
    for (std::string_view name : root.MemberNames()) {
        if (name == "events") continue;
        reader.Fail(root[name], "unknown member " + Quoted(name));
        return reader.error;
    }
    JsonNode events;
    if (!reader.Required(root, "events", events)) return reader.error;
    if (!events.IsArray()) {
        reader.Fail(events, "expected an array, found " + Found(events));
        return reader.error;
    }
    // The array needn't be sorted: Add puts each event in frame order, and events of one frame
    // keep their order in the text. An empty array gives an empty timeline.
    InputTimeline timeline;
    for (std::size_t i = 0; i < events.Size(); ++i)
        if (!reader.Event(events.At(i), timeline)) return reader.error;
    return timeline;
}

std::optional<InputTimeline> InputTimeline::Load(std::string_view text, std::string_view source) {
    InputTimelineResult result = FromJson(text);
    if (!result) {
        Log::Error(std::string(source) + ": " + result.Error().ToString());
        return std::nullopt;
    }
    // Timeline() may be read only once the fault case has returned; result is local, so its events
    // can be moved out.
    return std::move(result.Timeline());
}

namespace {

// The words must match PHASES in Reader::Touch, or the text won't read back. ToJson calls this for
// the four touch types only, so the default stands for TouchCancel.
std::string_view PhaseName(InputEventType type) {
    switch (type) {
        case InputEventType::TouchBegin:
            return "began";
        case InputEventType::TouchMove:
            return "moved";
        case InputEventType::TouchEnd:
            return "ended";
        default:
            return "canceled";
    }
}

// Writes x before y, the order in which Reader::Position reads them.
void WritePosition(JsonWriter& w, std::string_view key, Vector2 position) {
    w.Key(key);
    w.StartArray();
    w.Float(position.x);
    w.Float(position.y);
    w.EndArray();
}

}  // namespace

// Writes each event with its own JsonWriter and joins the lines by hand, which gives the layout of
// one event a line.
std::string InputTimeline::ToJson() const {
    std::string text = "{\"events\": [";
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const InputEvent& e = events_[i];
        std::string line;
        JsonWriter w(line);
        w.StartObject();
        w.Key("frame");
        w.Int64(e.frame);
        // The members written in each case have to be the ones KINDS lists for that kind, since
        // FromJson treats an unknown or missing member as a fault.
        switch (e.type) {
            case InputEventType::KeyDown:
            case InputEventType::KeyUp:
                w.Key("key");
                w.String(KeyCodeName(e.key));
                w.Key("down");
                w.Bool(e.type == InputEventType::KeyDown);
                break;
            case InputEventType::MouseMove:
                // "mouse" is the member that names the kind, so it is written even without a
                // position, with a default Vector2 in its place.
                WritePosition(w, "mouse", e.position.value_or(Vector2{}));
                break;
            case InputEventType::MouseButtonDown:
            case InputEventType::MouseButtonUp:
                w.Key("button");
                w.Int64(e.button);
                w.Key("down");
                w.Bool(e.type == InputEventType::MouseButtonDown);
                break;
            case InputEventType::TouchBegin:
            case InputEventType::TouchMove:
            case InputEventType::TouchEnd:
            case InputEventType::TouchCancel:
                w.Key("touch");
                w.Int64(e.finger);
                w.Key("phase");
                w.String(PhaseName(e.type));
                // Left out when empty, so that a touch that ended without a position reads back
                // the same way.
                if (e.position) WritePosition(w, "position", *e.position);
                break;
            case InputEventType::Axis:
                w.Key("axis");
                w.String(e.axis);
                w.Key("value");
                w.Float(e.value);
                break;
        }
        w.EndObject();
        // The comma goes before every event but the first, as JSON allows none after the last.
        text += i == 0 ? "\n    " : ",\n    ";
        text += line;
    }
    // Without events the text is {"events": []} on one line; otherwise the closing bracket gets a
    // line of its own.
    text += events_.empty() ? "]}\n" : "\n]}\n";
    return text;
}

}  // namespace platform
