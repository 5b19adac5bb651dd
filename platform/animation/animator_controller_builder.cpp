/*
 * Records the description of an animation state machine through chained handles and turns it into
 * an immutable AnimatorController, or into a list of errors. The handles only store what they are
 * given; Build resolves names to indices and checks the values. It works in order of dependency:
 * parameters first, because speeds and conditions look them up, then for each layer its states,
 * default state and transitions. Each fault is noted with its path and the work goes on, so one
 * call can report many. A controller is handed out only when there was no error at all.
 */
#include "platform/animation/animator_controller_builder.h"

#include <cmath>
#include <utility>

#include "platform/animation/animator_hash.h"
#include "platform/math/functions.h"

namespace platform {
namespace {

using Layer = AnimatorController::Layer;
using State = AnimatorController::State;
using Transition = AnimatorController::Transition;
using Condition = AnimatorController::Condition;
using Parameter = AnimatorController::Parameter;

// An empty base starts a path at the root: "", "layers", 0 gives layers[0], and that with
// "states", 2 gives layers[0].states[2].
std::string Indexed(std::string_view base, std::string_view list, std::size_t index) {
    std::string out(base);
    if (!out.empty()) out += '.';
    out += list;
    out += '[';
    out += std::to_string(index);
    out += ']';
    return out;
}

// Unlike Indexed, this puts the dot in unconditionally, so the base must not be empty: layers[0]
// and "name" give layers[0].name.
std::string Member(std::string_view base, std::string_view name) {
    std::string out(base);
    out += '.';
    out += name;
    return out;
}

std::string Quoted(std::string_view text) {
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

// Keeps faults in the order they are found, which lets building continue past the first one. Build
// looks at it once at the end to choose between the controller and the errors.
class ErrorList {
  public:
    void Add(std::string path, std::string reason) {
        errors_.push_back({std::move(path), std::move(reason)});
    }
    bool Empty() const { return errors_.empty(); }
    // Moves the list out, so it has to be the last use of the object.
    std::vector<AnimatorControllerError> Take() { return std::move(errors_); }

  private:
    std::vector<AnimatorControllerError> errors_;
};

// False for NaN and both infinities. Range checks alone would let NaN through, since NaN < 0 is
// false.
bool Finite(float v) {
    return std::isfinite(v);
}

// Conditions resolved against the parameters already built.
std::vector<Condition> BuildConditions(
    const std::vector<AnimatorControllerBuilder::ConditionDesc>& descs,
    const AnimatorController& controller, const std::string& path, ErrorList& errors) {
    // A faulty condition is reported and left out, so a result shorter than the input tells
    // BuildTransition that something failed.
    std::vector<Condition> out;
    for (std::size_t c = 0; c < descs.size(); ++c) {
        const auto& desc = descs[c];
        const std::string at = Indexed(path, "conditions", c);
        // Needs the controller's parameters to be complete. A parameter that Build rejected for
        // its default value is not there, so a condition on it is reported as well.
        const int index = controller.FindParameter(desc.parameter);
        if (index < 0) {
            errors.Add(Member(at, "parameter"), "no parameter named " + Quoted(desc.parameter));
            continue;
        }
        const AnimatorParameterType type =
            controller.Parameters()[static_cast<std::size_t>(index)].type;
        // Stays empty when the mode suits the parameter's type, otherwise says what the mode
        // needs. Greater on a bool called run ends up as: Greater needs a float parameter; 'run'
        // is a bool.
        std::string mismatch;
        switch (desc.mode) {
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                if (type != AnimatorParameterType::Float) mismatch = "a float parameter";
                break;
            case AnimatorConditionMode::True:
                if (type == AnimatorParameterType::Float) mismatch = "a bool or trigger parameter";
                break;
            case AnimatorConditionMode::False:
                if (type != AnimatorParameterType::Bool) mismatch = "a bool parameter";
                break;
        }
        if (!mismatch.empty()) {
            std::string reason(AnimatorConditionModeName(desc.mode));
            reason += " needs ";
            reason += mismatch;
            reason += "; ";
            reason += Quoted(desc.parameter);
            reason += " is a ";
            reason += AnimatorParameterTypeName(type);
            errors.Add(Member(at, "mode"), std::move(reason));
            continue;
        }
        // Checked for every mode, even True and False, which do not compare against the threshold.
        if (!Finite(desc.threshold)) {
            errors.Add(Member(at, "threshold"), "must be a finite number");
            continue;
        }
        out.push_back({index, desc.mode, desc.threshold});
    }
    return out;
}

// Sees only the states already pushed to the layer. The duplicate check in Build relies on that,
// while the default state and the transitions need the full list and are therefore resolved after
// it.
int FindStateByName(const Layer& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string NoState(std::string_view name, std::string_view layer) {
    return "no state named " + Quoted(name) + " in layer " + Quoted(layer);
}

// Returns false (and reports) when the transition cannot be built.
bool BuildTransition(const AnimatorControllerBuilder::TransitionDesc& desc, const Layer& layer,
                     const AnimatorController& controller, const std::string& path,
                     ErrorList& errors, Transition& out) {
    // Collected in a flag instead of returning early, so that one transition can report several
    // faults. The output is filled in even on failure, possibly with destination -1, so the caller
    // must drop it when the result is false.
    bool ok = true;
    out.destination = FindStateByName(layer, desc.to);
    if (out.destination < 0) {
        errors.Add(Member(path, "to"), NoState(desc.to, layer.name));
        ok = false;
    }
    // A missing exit time is allowed here. There is no upper limit: 2.5 passes, while -0.1 is
    // reported.
    if (desc.exitTime.has_value() && (!Finite(*desc.exitTime) || *desc.exitTime < 0.0f)) {
        errors.Add(Member(path, "exitTime"), "must be a finite number of at least 0, not " +
                                                 math::FloatToText(*desc.exitTime));
        ok = false;
    }
    if (!Finite(desc.duration) || desc.duration < 0.0f) {
        errors.Add(Member(path, "duration"),
                   "must be a finite number of seconds of at least 0, not " +
                       math::FloatToText(desc.duration));
        ok = false;
    }
    // The range is half open: 0 and 0.99 pass, 1 is reported.
    if (!Finite(desc.offset) || desc.offset < 0.0f || desc.offset >= 1.0f) {
        errors.Add(Member(path, "offset"),
                   "must be in [0, 1), not " + math::FloatToText(desc.offset));
        ok = false;
    }
    // Such a transition could never be told when to fire.
    if (!desc.exitTime.has_value() && desc.conditions.empty()) {
        errors.Add(path, "a transition needs an exit time or at least one condition");
        ok = false;
    }
    // Fewer conditions out than in means at least one was rejected. The transition must then fail
    // as a whole, because without that condition it would follow a different rule from the one
    // described.
    const std::size_t before = desc.conditions.size();
    out.conditions = BuildConditions(desc.conditions, controller, path, errors);
    if (out.conditions.size() != before) ok = false;
    // Tells "no exit time" from an exit time of 0, since exitTime holds 0 in both cases.
    out.hasExitTime = desc.exitTime.has_value();
    out.exitTime = desc.exitTime.value_or(0.0f);
    out.duration = desc.duration;
    out.offset = desc.offset;
    out.canTransitionToSelf = desc.canTransitionToSelf;
    return ok;
}

}  // namespace

std::string AnimatorControllerError::ToString() const {
    std::string out = path;
    out += ": ";
    out += reason;
    return out;
}

// One error per line, with no newline after the last; empty when there are no errors.
std::string AnimatorControllerResult::ErrorText() const {
    std::string out;
    for (const AnimatorControllerError& e : errors) {
        if (!out.empty()) out += '\n';
        out += e.ToString();
    }
    return out;
}

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) : name_(std::move(name)) {}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddFloat(std::string name,
                                                               float defaultValue) {
    // Stored unchecked, as in the other Add calls: an empty or repeated name or a non-finite
    // default comes to light only in Build.
    parameters_.push_back({std::move(name), AnimatorParameterType::Float, defaultValue, false});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddBool(std::string name, bool defaultValue) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Bool, 0.0f, defaultValue});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddTrigger(std::string name) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, 0.0f, false});
    return *this;
}

// The handle keeps this builder and the layer's index, not the address of the layer, so it stays
// usable when later additions move the stored descriptions. It must not outlive the builder.
AnimatorControllerBuilder::LayerBuilder AnimatorControllerBuilder::AddLayer(std::string name) {
    layers_.push_back(LayerDesc{});
    layers_.back().name = std::move(name);
    return LayerBuilder(*this, layers_.size() - 1);
}

// ---- handles ----

AnimatorControllerBuilder::LayerDesc& AnimatorControllerBuilder::LayerBuilder::Desc() const {
    // Looked up afresh on each call; a reference kept across another AddLayer could dangle.
    return owner_->layers_[layer_];
}

AnimatorControllerBuilder::StateBuilder AnimatorControllerBuilder::LayerBuilder::AddState(
    std::string name) {
    LayerDesc& layer = Desc();
    layer.states.push_back(StateDesc{});
    layer.states.back().name = std::move(name);
    return StateBuilder(*owner_, layer_, layer.states.size() - 1);
}

// Only the name is kept, so the state may be added afterwards. A second call replaces the first.
AnimatorControllerBuilder::LayerBuilder& AnimatorControllerBuilder::LayerBuilder::DefaultState(
    std::string name) {
    Desc().defaultState = std::move(name);
    return *this;
}

// Both ends are names that Build resolves within this layer, so transitions may be declared before
// their states.
AnimatorControllerBuilder::TransitionBuilder AnimatorControllerBuilder::LayerBuilder::AddTransition(
    std::string from, std::string to) {
    LayerDesc& layer = Desc();
    layer.transitions.push_back(TransitionDesc{});
    layer.transitions.back().from = std::move(from);
    layer.transitions.back().to = std::move(to);
    return TransitionBuilder(*owner_, layer_, false, layer.transitions.size() - 1);
}

AnimatorControllerBuilder::TransitionBuilder
AnimatorControllerBuilder::LayerBuilder::AddAnyStateTransition(std::string to) {
    LayerDesc& layer = Desc();
    layer.anyStateTransitions.push_back(TransitionDesc{});
    layer.anyStateTransitions.back().to = std::move(to);
    // The true flag says that the index counts in anyStateTransitions; AddTransition passes false
    // for the ordinary list. With the wrong flag the handle would edit another transition or run
    // past the end.
    return TransitionBuilder(*owner_, layer_, true, layer.anyStateTransitions.size() - 1);
}

AnimatorControllerBuilder::StateDesc& AnimatorControllerBuilder::StateBuilder::Desc() const {
    return owner_->layers_[layer_].states[state_];
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Length(
    float seconds) {
    Desc().length = seconds;
    return *this;
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Loop(bool loop) {
    Desc().loop = loop;
    return *this;
}

AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::Speed(
    float speed) {
    Desc().speed = speed;
    return *this;
}

// Build treats an empty name as no speed parameter. Any other name must belong to a float
// parameter.
AnimatorControllerBuilder::StateBuilder& AnimatorControllerBuilder::StateBuilder::SpeedParameter(
    std::string parameter) {
    Desc().speedParameter = std::move(parameter);
    return *this;
}

// The same index can exist in both lists, so the flag has to pick the list before the index is
// used.
AnimatorControllerBuilder::TransitionDesc& AnimatorControllerBuilder::TransitionBuilder::Desc()
    const {
    LayerDesc& layer = owner_->layers_[layer_];
    return anyState_ ? layer.anyStateTransitions[transition_] : layer.transitions[transition_];
}

// Appends, so repeated calls add up to several conditions, whereas the setters below overwrite the
// earlier value.
AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::When(
    std::string parameter, AnimatorConditionMode mode, float threshold) {
    Desc().conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}

// Any call makes the exit time present, 0 included, which is enough for a transition without
// conditions to be accepted.
AnimatorControllerBuilder::TransitionBuilder&
AnimatorControllerBuilder::TransitionBuilder::ExitTime(float normalizedTime) {
    Desc().exitTime = normalizedTime;
    return *this;
}

AnimatorControllerBuilder::TransitionBuilder&
AnimatorControllerBuilder::TransitionBuilder::Duration(float seconds) {
    Desc().duration = seconds;
    return *this;
}

AnimatorControllerBuilder::TransitionBuilder& AnimatorControllerBuilder::TransitionBuilder::Offset(
    float normalizedTime) {
    Desc().offset = normalizedTime;
    return *this;
}

// Also stored for an ordinary transition without complaint, though it has a meaning only for
// any-state ones.
AnimatorControllerBuilder::TransitionBuilder&
AnimatorControllerBuilder::TransitionBuilder::CanTransitionToSelf(bool allowed) {
    Desc().canTransitionToSelf = allowed;
    return *this;
}

// ---- building ----

AnimatorControllerResult AnimatorControllerBuilder::Build() const {
    // Building only reads the recorded descriptions, so the builder can be used again and each
    // successful call yields a separate controller.
    ErrorList errors;
    // The constructor is private and open to this class as a friend; std::make_unique could not
    // call it.
    std::unique_ptr<AnimatorController> controller(new AnimatorController());
    controller->SetName(name_);

    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const ParameterDesc& desc = parameters_[i];
        const std::string at = Indexed("", "parameters", i);
        if (desc.name.empty()) {
            errors.Add(Member(at, "name"), "must not be empty");
            continue;
        }
        if (const int first = controller->FindParameter(desc.name); first >= 0) {
            errors.Add(Member(at, "name"), Quoted(desc.name) +
                                               " is already the name of parameters[" +
                                               std::to_string(first) + "]");
            continue;
        }
        if (!Finite(desc.defaultFloat)) {
            errors.Add(Member(at, "default"), "must be a finite number");
            continue;
        }
        // FindParameter compares this stored hash first, so it must come from the same
        // AnimatorHash as the one computed for a lookup.
        controller->parameters_.push_back(
            {desc.name, AnimatorHash(desc.name), desc.type, desc.defaultFloat, desc.defaultBool});
    }

    // Recorded without returning, so parameter faults are reported together with it.
    if (layers_.empty()) errors.Add("layers", "a controller needs at least one layer");

    // Full paths identify a state to Play and to whoever compares the current state,
    // so two of them must never share an identifier, even across layers.
    struct Identified {
        std::int32_t hash;
        std::string text;
    };
    // Declared outside the layer loop, so a state is also compared with those of earlier layers.
    std::vector<Identified> fullPaths;

    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const LayerDesc& desc = layers_[l];
        const std::string at = Indexed("", "layers", l);
        Layer layer;
        layer.name = desc.name;
        if (desc.name.empty()) errors.Add(Member(at, "name"), "must not be empty");
        // Compares with every earlier layer, so a third layer of the same name yields two errors,
        // one for each predecessor. Empty names are skipped because they have just been reported.
        for (std::size_t k = 0; k < l; ++k)
            if (!desc.name.empty() && layers_[k].name == desc.name)
                errors.Add(Member(at, "name"), Quoted(desc.name) +
                                                   " is already the name of layers[" +
                                                   std::to_string(k) + "]");
        if (desc.states.empty())
            errors.Add(Member(at, "states"), "a layer needs at least one state");

        // A faulty state is still pushed at the end of the pass. That keeps its index equal to its
        // place in the description and lets transitions that name it resolve, which avoids
        // follow-on errors.
        for (std::size_t s = 0; s < desc.states.size(); ++s) {
            const StateDesc& sd = desc.states[s];
            const std::string stateAt = Indexed(at, "states", s);
            State state;
            state.name = sd.name;
            if (sd.name.empty()) errors.Add(Member(stateAt, "name"), "must not be empty");
            // Has to run before this state is pushed, or the state would find itself.
            if (FindStateByName(layer, sd.name) >= 0 && !sd.name.empty())
                errors.Add(Member(stateAt, "name"),
                           Quoted(sd.name) + " is already a state of layer " + Quoted(desc.name));
            const std::string fullPath = desc.name + "." + sd.name;
            state.fullPathHash = AnimatorHash(fullPath);
            state.shortNameHash = AnimatorHash(sd.name);
            for (const Identified& other : fullPaths)
                if (other.hash == state.fullPathHash && other.text != fullPath)
                    errors.Add(Member(stateAt, "name"), "the identifier of " + Quoted(fullPath) +
                                                            " equals that of " +
                                                            Quoted(other.text));
            fullPaths.push_back({state.fullPathHash, fullPath});
            // Short names need to differ only within a layer, because FindState searches one layer
            // at a time: Idle may appear in two layers.
            for (const State& other : layer.states)
                if (other.shortNameHash == state.shortNameHash && other.name != sd.name)
                    errors.Add(Member(stateAt, "name"), "the identifier of " + Quoted(sd.name) +
                                                            " equals that of " +
                                                            Quoted(other.name));

            // A length of 0 is rejected along with negative and non-finite ones.
            if (!Finite(sd.length) || sd.length <= 0.0f)
                errors.Add(Member(stateAt, "length"),
                           "must be a finite number of seconds above 0, not " +
                               math::FloatToText(sd.length));
            // Zero and negative speeds are accepted; only NaN and the infinities are not.
            if (!Finite(sd.speed)) errors.Add(Member(stateAt, "speed"), "must be a finite number");
            if (!sd.speedParameter.empty()) {
                // Without a name the index keeps its default of -1, which means no multiplier. An
                // unknown name gives -1 too, but the error recorded for it stops the controller
                // from being handed out.
                state.speedParameter = controller->FindParameter(sd.speedParameter);
                if (state.speedParameter < 0) {
                    errors.Add(Member(stateAt, "speedParameter"),
                               "no parameter named " + Quoted(sd.speedParameter));
                } else if (const AnimatorParameterType type =
                               controller
                                   ->parameters_[static_cast<std::size_t>(state.speedParameter)]
                                   .type;
                           type != AnimatorParameterType::Float) {
                    errors.Add(Member(stateAt, "speedParameter"),
                               "needs a float parameter; " + Quoted(sd.speedParameter) + " is a " +
                                   std::string(AnimatorParameterTypeName(type)));
                }
            }
            state.length = sd.length;
            state.loop = sd.loop;
            state.speed = sd.speed;
            layer.states.push_back(std::move(state));
        }

        // With no name given, index 0 stays, so the first state added is the default. The lookup
        // waits until all states are in, since the name may refer to any of them.
        if (!desc.defaultState.empty()) {
            layer.defaultState = FindStateByName(layer, desc.defaultState);
            if (layer.defaultState < 0) {
                errors.Add(Member(at, "defaultState"), NoState(desc.defaultState, desc.name));
                // Puts a valid kind of index back in place of -1 while the remaining checks run.
                layer.defaultState = 0;
            }
        }

        // Runs after the state loop so that both ends can be found whatever the order of
        // declaration. With states Idle and Run, a transition from Idle to Run is stored under
        // state 0 with destination 1.
        for (std::size_t t = 0; t < desc.transitions.size(); ++t) {
            const TransitionDesc& td = desc.transitions[t];
            const std::string transitionAt = Indexed(at, "transitions", t);
            Transition transition;
            const int from = FindStateByName(layer, td.from);
            if (from < 0) errors.Add(Member(transitionAt, "from"), NoState(td.from, desc.name));
            // BuildTransition stands first so that its faults are reported even when the source
            // state is unknown. Transitions of one state keep the order in which they were added.
            if (BuildTransition(td, layer, *controller, transitionAt, errors, transition) &&
                from >= 0)
                layer.states[static_cast<std::size_t>(from)].transitions.push_back(
                    std::move(transition));
        }
        // These have no source to resolve and belong to the layer itself, in the order they were
        // added.
        for (std::size_t t = 0; t < desc.anyStateTransitions.size(); ++t) {
            const std::string transitionAt = Indexed(at, "anyStateTransitions", t);
            Transition transition;
            if (BuildTransition(desc.anyStateTransitions[t], layer, *controller, transitionAt,
                                errors, transition))
                layer.anyStateTransitions.push_back(std::move(transition));
        }
        // Added even when the layer had errors, so the loop can go on to check the next one.
        controller->layers_.push_back(std::move(layer));
    }

    AnimatorControllerResult result;
    // All or nothing: after any error the result carries only the list, and the partly built
    // controller is destroyed on return.
    if (errors.Empty()) {
        result.controller = std::move(controller);
    } else {
        result.errors = errors.Take();
    }
    return result;
}

}  // namespace platform
