// AnimatorControllerJson: the content form of a controller (documented in the
// header) read into an AnimatorControllerBuilder.
//
// Reading happens in two passes. The first checks the form of the text and fills
// the builder, collecting every fault of form; a text with such faults is not
// built, because what was dropped would make the builder report consequences
// (a transition to a state whose name was not a string) instead of causes. The
// second is the builder's own check; its faults carry paths in the builder's
// notation ("layers[0].transitions[2].to"), which mirrors the member names of
// the content form, so each one is placed back on its node in the text.

#include "platform/animation/animator_controller_json.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/animation/animator_controller_builder.h"
#include "platform/core/log.h"
#include "platform/json/json_document.h"
#include "platform/json/json_node.h"
#include "platform/json/json_reader.h"

namespace platform {
namespace {

using Builder = AnimatorControllerBuilder;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// " (first at line 3, column 7)": where the member that a repeated one repeats is.
std::string FirstPlace(const JsonNode& first) {
    // A node may have no position; the message then simply ends after "appears twice".
    const auto position = first.Position();
    if (!position) return {};
    return " (first at line " + std::to_string(position->line) + ", column " +
           std::to_string(position->column) + ")";
}

// What a node holds, for "expected ..., found ..." texts.
std::string Found(const JsonNode& node) {
    switch (node.Type()) {
        case JsonType::Array:
            return "an array";
        case JsonType::Object:
            return "an object";
        case JsonType::Missing:
            return "nothing";
        default:
            return node.ToCompactText();
    }
}

// Copies the node's place and path into an error. Without a position the offset, line and column
// keep the values JsonError starts with, and only the path tells where the fault is.
JsonError ErrorAt(const JsonNode& node, std::string reason) {
    JsonError error;
    if (const auto position = node.Position()) {
        error.offset = position->offset;
        error.line = position->line;
        error.column = position->column;
    }
    error.path = node.Path();
    error.reason = std::move(reason);
    return error;
}

template <std::size_t N>
using Names = std::array<std::string_view, N>;

// The members each kind of object may have. A member that a Reader method reads must be listed
// here too, or Members reports it as unknown and the description isn't built.
constexpr Names<3> ROOT_MEMBERS{"name", "parameters", "layers"};
constexpr Names<3> PARAMETER_MEMBERS{"name", "type", "default"};
constexpr Names<5> LAYER_MEMBERS{"name", "defaultState", "states", "transitions",
                                 "anyStateTransitions"};
constexpr Names<5> STATE_MEMBERS{"name", "length", "loop", "speed", "speedParameter"};
// Both kinds of transition share this list. Members therefore lets "from" and
// "canTransitionToSelf" through on either kind, and Transition rejects the one that doesn't fit
// with a message of its own.
constexpr Names<7> TRANSITION_MEMBERS{"from",     "to",     "conditions",         "exitTime",
                                      "duration", "offset", "canTransitionToSelf"};
constexpr Names<3> CONDITION_MEMBERS{"parameter", "mode", "threshold"};

// The first pass: walks the description from the root down and repeats it as calls on the builder.
// Reading goes on after a fault, so that one run can report several, and empty names may reach the
// builder where the text had no usable one. The builder's content is therefore fit for Build only
// when Take returns an empty list.
class Reader {
  public:
    explicit Reader(Builder& builder) : builder_(builder) {}

    void Controller(const JsonNode& root) {
        if (!Object(root)) return;
        Members(root, ROOT_MEMBERS);
        // Assigning through the reference replaces the caller's whole builder, so the name has to
        // be read before parameters and layers are added; later it would discard them.
        if (const auto name = String(root, "name", false)) builder_ = Builder(std::string(*name));
        if (const auto parameters = Array(root, "parameters", false))
            for (std::size_t i = 0; i < parameters->Size(); ++i)
                Parameter(parameters->At(i));
        // Of the root's members only "layers" is required. An empty array has the right form, so
        // it passes here and is left to the builder's check.
        if (const auto layers = Array(root, "layers", true))
            for (std::size_t i = 0; i < layers->Size(); ++i)
                Layer(layers->At(i));
    }

    std::vector<JsonError> Take() { return std::move(errors_); }

  private:
    void Fail(const JsonNode& node, std::string reason) {
        errors_.push_back(ErrorAt(node, std::move(reason)));
    }

    bool Object(const JsonNode& node) {
        if (node.IsObject()) return true;
        Fail(node, "expected an object, found " + Found(node));
        return false;
    }

    // Reports every member that the object may not have, and every name given twice.
    template <std::size_t N>
    void Members(const JsonNode& object, const Names<N>& allowed) {
        // Names and values are taken by index, because a lookup by name could reach only one of
        // two equal members.
        const std::vector<std::string_view> names = object.MemberNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // first stays equal to i unless an earlier member has the same name. For "name",
            // "type", "name" the last one (i = 2) matches at j = 0, so the fault is placed on the
            // third member and points back to the first.
            std::size_t first = i;
            for (std::size_t j = 0; j < i && first == i; ++j)
                if (names[j] == names[i]) first = j;
            if (first != i) {
                Fail(object.MemberValue(i), "the member " + Quoted(names[i]) + " appears twice" +
                                                FirstPlace(object.MemberValue(first)));
                continue;
            }
            bool known = false;
            for (std::string_view name : allowed)
                known = known || name == names[i];
            if (!known) Fail(object.MemberValue(i), "unknown member " + Quoted(names[i]));
        }
    }

    // The member's node when it is there and of the right type; a missing member is
    // a fault only when required.
    std::optional<JsonNode> Member(const JsonNode& object, std::string_view name, bool required,
                                   JsonType type, std::string_view expected) {
        // An empty result means either absent or already reported, so callers can go on without a
        // second message. A caller that must tell the two apart looks at the node itself, as
        // Condition does for "threshold".
        const JsonNode node = object[name];
        if (node.IsMissing()) {
            if (required) Fail(node, "missing member " + Quoted(name));
            return std::nullopt;
        }
        if (node.Type() != type) {
            Fail(node, "expected " + std::string(expected) + ", found " + Found(node));
            return std::nullopt;
        }
        return node;
    }

    std::optional<std::string_view> String(const JsonNode& object, std::string_view name,
                                           bool required) {
        const auto node = Member(object, name, required, JsonType::String, "a string");
        return node ? node->AsString() : std::nullopt;
    }

    std::optional<JsonNode> Array(const JsonNode& object, std::string_view name, bool required) {
        return Member(object, name, required, JsonType::Array, "an array");
    }

    std::optional<bool> Bool(const JsonNode& object, std::string_view name) {
        const auto node = Member(object, name, false, JsonType::Bool, "true or false");
        return node ? node->AsBool() : std::nullopt;
    }

    // A number of the right JSON type can still fail to give a float. That is reported here, and
    // the caller gets the same empty result as for an absent member.
    std::optional<float> Float(const JsonNode& object, std::string_view name) {
        const auto node = Member(object, name, false, JsonType::Number, "a number");
        if (!node) return std::nullopt;
        const auto value = node->AsFloat();
        if (!value) Fail(*node, "the number " + node->ToCompactText() + " is too large");
        return value;
    }

    void Parameter(const JsonNode& node) {
        if (!Object(node)) return;
        Members(node, PARAMETER_MEMBERS);
        const auto name = String(node, "name", true);
        const auto type = String(node, "type", true);
        // What is missing or mistyped has been reported by now. Leaving the parameter out shifts
        // the builder's later indices against the text, which does no harm because a description
        // with faults of form is not built.
        if (!name || !type) return;
        const JsonNode value = node["default"];
        if (*type == "float") {
            const auto defaultValue = Float(node, "default");
            builder_.AddFloat(std::string(*name), defaultValue.value_or(0.0f));
        } else if (*type == "bool") {
            const auto defaultValue = Bool(node, "default");
            builder_.AddBool(std::string(*name), defaultValue.value_or(false));
        } else if (*type == "trigger") {
            if (value.Exists()) Fail(value, "a trigger has no default; it starts unset");
            builder_.AddTrigger(std::string(*name));
        } else {
            Fail(node["type"],
                 "expected \"float\", \"bool\" or \"trigger\", found " + Found(node["type"]));
        }
    }

    void Layer(const JsonNode& node) {
        if (!Object(node)) return;
        Members(node, LAYER_MEMBERS);
        const auto name = String(node, "name", true);
        // A layer without a usable name is still added, under an empty name, so that the states
        // and transitions inside it are checked in the same run. The fault already recorded keeps
        // that layer from reaching Build.
        Builder::LayerBuilder layer = builder_.AddLayer(std::string(name.value_or("")));
        if (const auto defaultState = String(node, "defaultState", false))
            layer.DefaultState(std::string(*defaultState));
        if (const auto states = Array(node, "states", true))
            for (std::size_t i = 0; i < states->Size(); ++i)
                State(states->At(i), layer);
        if (const auto transitions = Array(node, "transitions", false))
            for (std::size_t i = 0; i < transitions->Size(); ++i)
                Transition(transitions->At(i), layer, false);
        if (const auto transitions = Array(node, "anyStateTransitions", false))
            for (std::size_t i = 0; i < transitions->Size(); ++i)
                Transition(transitions->At(i), layer, true);
    }

    void State(const JsonNode& node, Builder::LayerBuilder& layer) {
        if (!Object(node)) return;
        Members(node, STATE_MEMBERS);
        const auto name = String(node, "name", true);
        Builder::StateBuilder state = layer.AddState(std::string(name.value_or("")));
        // Setters are called only for members that were given, so the defaults stay in StateDesc
        // alone. Ranges aren't checked here: a length of 0 is a proper number and passes on to the
        // builder.
        if (const auto length = Float(node, "length")) state.Length(*length);
        if (const auto loop = Bool(node, "loop")) state.Loop(*loop);
        if (const auto speed = Float(node, "speed")) state.Speed(*speed);
        if (const auto parameter = String(node, "speedParameter", false))
            state.SpeedParameter(std::string(*parameter));
    }

    void Transition(const JsonNode& node, Builder::LayerBuilder& layer, bool anyState) {
        if (!Object(node)) return;
        Members(node, TRANSITION_MEMBERS);
        std::optional<std::string_view> from;
        if (anyState) {
            // Any-state transitions start from whatever state is current.
            if (const JsonNode given = node["from"]; given.Exists())
                Fail(given, "an any-state transition has no \"from\"");
        } else {
            from = String(node, "from", true);
        }
        const auto to = String(node, "to", true);
        // The two kinds go into separate builder lists, as they stand in separate arrays in the
        // text, so an index counted in one list is also the index in its array.
        Builder::TransitionBuilder transition =
            anyState
                ? layer.AddAnyStateTransition(std::string(to.value_or("")))
                : layer.AddTransition(std::string(from.value_or("")), std::string(to.value_or("")));
        if (const auto conditions = Array(node, "conditions", false))
            for (std::size_t i = 0; i < conditions->Size(); ++i)
                Condition(conditions->At(i), transition);
        if (const auto exitTime = Float(node, "exitTime")) transition.ExitTime(*exitTime);
        if (const auto duration = Float(node, "duration")) transition.Duration(*duration);
        if (const auto offset = Float(node, "offset")) transition.Offset(*offset);
        if (anyState) {
            if (const auto toSelf = Bool(node, "canTransitionToSelf"))
                transition.CanTransitionToSelf(*toSelf);
        } else if (const JsonNode given = node["canTransitionToSelf"]; given.Exists()) {
            // The member is tested for presence only: on an ordinary transition even false is a
            // fault.
            Fail(given, "only any-state transitions have \"canTransitionToSelf\"");
        }
    }

    void Condition(const JsonNode& node, Builder::TransitionBuilder& transition) {
        if (!Object(node)) return;
        Members(node, CONDITION_MEMBERS);
        const auto parameter = String(node, "parameter", true);
        const auto modeName = String(node, "mode", true);
        if (!parameter || !modeName) return;
        // The mode is found by comparing the text with AnimatorConditionModeName, so the spellings
        // come from there. A mode left out of this array can't be read from content.
        constexpr std::array<AnimatorConditionMode, 4> MODES{
            AnimatorConditionMode::Greater, AnimatorConditionMode::Less,
            AnimatorConditionMode::True, AnimatorConditionMode::False};
        std::optional<AnimatorConditionMode> mode;
        for (AnimatorConditionMode m : MODES)
            if (AnimatorConditionModeName(m) == *modeName) mode = m;
        if (!mode) {
            Fail(node["mode"], "expected \"Greater\", \"Less\", \"True\" or \"False\", found " +
                                   Found(node["mode"]));
            return;
        }
        const bool compares =
            *mode == AnimatorConditionMode::Greater || *mode == AnimatorConditionMode::Less;
        float threshold = 0.0f;
        if (compares) {
            // Float treats an absent member as no fault, so the presence of a threshold, required
            // for Greater and Less, is tested first.
            const JsonNode given = node["threshold"];
            if (given.IsMissing()) {
                Fail(given, "missing member \"threshold\"");
                return;
            }
            const auto value = Float(node, "threshold");
            if (!value) return;
            threshold = *value;
        } else if (const JsonNode given = node["threshold"]; given.Exists()) {
            // The fault doesn't stop the condition from being added; threshold stays 0 and the
            // recorded fault prevents the build.
            Fail(given, "a " + std::string(*modeName) + " condition has no threshold");
        }
        transition.When(std::string(*parameter), *mode, threshold);
    }

    // The caller's builder, filled in place; it must outlive the reader.
    Builder& builder_;
    std::vector<JsonError> errors_;
};

// The node that a builder path ("layers[0].states[3].length") names under the
// description; a placeholder (placed at the nearest existing node) when the
// member was not given.
JsonNode NodeAt(const JsonNode& description, std::string_view path) {
    // Follows one segment per round. "layers[0].states[3].length" goes to member "layers", element
    // 0, member "states", element 3, then member "length", which has no bracket and ends the walk.
    JsonNode node = description;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        std::string_view segment = path.substr(0, dot);
        // The last segment has no dot. It needs its own case because npos + 1 wraps to 0, and
        // substr(0) would give the same path again without end.
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        const std::size_t bracket = segment.find('[');
        node = node[segment.substr(0, bracket)];
        if (bracket == std::string_view::npos) continue;
        std::size_t index = 0;
        const char* first = segment.data() + bracket + 1;
        const char* last = segment.data() + segment.size() - 1;  // the closing bracket
        // For "states[3]" the bracket is at 6: first points at offset 7 and last at offset 8, so
        // just the digit is read.
        std::from_chars(first, last, index);
        // An index past the end can't come from a description read from this node;
        // stay on the array rather than fall onto an unplaced placeholder.
        if (index < node.Size()) node = node.At(index);
    }
    return node;
}

}  // namespace

std::string AnimatorControllerJsonResult::ErrorText() const {
    std::string text;
    for (const JsonError& error : errors) {
        if (!text.empty()) text += '\n';
        text += error.ToString();
    }
    return text;
}

AnimatorControllerJsonResult AnimatorControllerJson::Read(std::string_view text) {
    const JsonParseResult parsed = JsonReader::Parse(text);
    if (!parsed) {
        AnimatorControllerJsonResult result;
        result.errors.push_back(parsed.Error());
        return result;
    }
    return Read(parsed.Document().Root());
}

AnimatorControllerJsonResult AnimatorControllerJson::Read(const JsonNode& description) {
    AnimatorControllerJsonResult result;
    Builder builder;
    Reader reader(builder);
    reader.Controller(description);
    result.errors = reader.Take();
    // Stopping here also keeps the paths right. Had the text's parameters[0] been left out for a
    // fault, the builder's parameters[0] would be the text's parameters[1], and NodeAt would place
    // its errors on the wrong node.
    if (!result.errors.empty()) return result;

    // With no faults of form, each array element was added exactly once and in order, so builder
    // indices and text indices agree.
    AnimatorControllerResult built = builder.Build();
    if (built.Ok()) {
        result.controller = std::move(built.controller);
        return result;
    }
    for (const AnimatorControllerError& error : built.errors)
        result.errors.push_back(ErrorAt(NodeAt(description, error.path), error.reason));
    return result;
}

std::unique_ptr<AnimatorController> AnimatorControllerJson::Load(std::string_view text,
                                                                 std::string_view source,
                                                                 const Object* logContext) {
    AnimatorControllerJsonResult result = Read(text);
    for (const JsonError& error : result.errors)
        Log::Error(std::string(source) + ": " + error.ToString(), logContext);
    // A member of a local isn't moved by return on its own, and unique_ptr can't be copied, so the
    // move is written out.
    return std::move(result.controller);
}

}  // namespace platform
