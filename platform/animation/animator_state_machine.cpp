/*
 * Runs an AnimatorController: the controller is only read, while one value per parameter and one
 * LayerRun per layer, both in the controller's order, hold what changes. Bind creates these
 * records and sets them to their start. Advance then moves each layer's time, tests transitions
 * with MayFire unless a blend is running, and lets Fire clear triggers and switch state or begin a
 * blend. Play sets a layer's state directly, and the queries read the same records. Layers are
 * stepped in order over shared parameters, so a trigger used up by one layer is unset for the
 * layers after it.
 */
#include "platform/animation/animator_state_machine.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/animation/animator_hash.h"
#include "platform/core/log.h"
#include "platform/math/functions.h"

namespace platform {
namespace {

using State = AnimatorController::State;
using Transition = AnimatorController::Transition;

// Patterns for Format. The finished text is also what WarnOnce and ErrorOnce compare, so the same
// misuse with another name or layer is reported separately.
constexpr std::string_view NO_CONTROLLER = "Animator has no controller";
constexpr std::string_view NO_PARAMETER = "Animator parameter '{}' does not exist";
constexpr std::string_view WRONG_TYPE = "Animator parameter '{}' is a {}, not a {}";
constexpr std::string_view NOT_FINITE = "Animator parameter '{}' can't be set to {}";
constexpr std::string_view NO_LAYER = "Animator has no layer {}";
constexpr std::string_view NO_STATE = "Animator has no state with identifier {} on layer {}";
constexpr std::string_view NO_STATE_ANY_LAYER = "Animator has no state with identifier {}";
constexpr std::string_view BAD_TIME = "Animator can't play a state at normalised time {}";
constexpr std::string_view BAD_STEP = "Animator can't advance by {} seconds";

// Replaces each "{}" of the pattern, in order, with the next argument.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' &&
            next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view nameOrPath) const {
    const std::int32_t hash = AnimatorHash(nameOrPath);
    // A fullPathHash of 0 stands for no state, so no name matches it. Otherwise either form does:
    // "Base Layer.Idle" or just "Idle".
    return fullPathHash != 0 && (hash == fullPathHash || hash == shortNameHash);
}

AnimatorStateMachine::AnimatorStateMachine(const AnimatorController& controller,
                                           const Object* logContext) {
    Bind(&controller, logContext);
}

// Starts over, also when the same controller is given again. Only the pointer is kept, so the
// controller must stay alive until the next Bind; clearing layers_ drops the transition pointers
// into the previous one. Null leaves the machine with no values or layers.
void AnimatorStateMachine::Bind(const AnimatorController* controller, const Object* logContext) {
    controller_ = controller;
    context_ = logContext;
    values_.clear();
    layers_.clear();
    // What was misused on the previous controller may be fine on this one, and the reverse.
    reported_.clear();
    if (controller == nullptr) return;
    for (const AnimatorController::Parameter& p : controller->Parameters())
        values_.push_back({p.defaultFloat, p.type == AnimatorParameterType::Bool && p.defaultBool});
    for (const AnimatorController::Layer& layer : controller->Layers()) {
        LayerRun run;
        run.state = layer.defaultState;
        layers_.push_back(run);
    }
}

// ---- parameters ----

int AnimatorStateMachine::Parameter(std::string_view name, AnimatorParameterType type) const {
    // Gives an index valid in both the controller's list and values_, or -1 after passing the
    // misuse to WarnOnce. The type must match exactly: bools and triggers share the flag field,
    // yet SetBool on a trigger is refused.
    if (controller_ == nullptr) {
        WarnOnce(std::string(NO_CONTROLLER));
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        WarnOnce(Format(NO_PARAMETER, {name}));
        return -1;
    }
    const AnimatorParameterType actual =
        controller_->Parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        WarnOnce(Format(WRONG_TYPE, {name, AnimatorParameterTypeName(actual),
                                     AnimatorParameterTypeName(type)}));
        return -1;
    }
    return index;
}

void AnimatorStateMachine::SetFloat(std::string_view name, float value) {
    const int index = Parameter(name, AnimatorParameterType::Float);
    if (index < 0) return;
    // The old value stays. In a speed parameter, a NaN or infinity would spread through Speed into
    // a layer's time.
    if (!std::isfinite(value)) {
        Log::Error(Format(NOT_FINITE, {name, math::FloatToText(value)}), context_);
        return;
    }
    values_[static_cast<std::size_t>(index)].number = value;
}

float AnimatorStateMachine::GetFloat(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Float);
    return index < 0 ? 0.0f : values_[static_cast<std::size_t>(index)].number;
}

void AnimatorStateMachine::SetBool(std::string_view name, bool value) {
    const int index = Parameter(name, AnimatorParameterType::Bool);
    if (index >= 0) values_[static_cast<std::size_t>(index)].flag = value;
}

bool AnimatorStateMachine::GetBool(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Bool);
    return index >= 0 && values_[static_cast<std::size_t>(index)].flag;
}

// The trigger is a flag, not a count: setting it twice before a transition fires has the effect of
// setting it once. It stays set until Fire, ResetTrigger or Bind clears it.
void AnimatorStateMachine::SetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    if (index >= 0) values_[static_cast<std::size_t>(index)].flag = true;
}

void AnimatorStateMachine::ResetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    if (index >= 0) values_[static_cast<std::size_t>(index)].flag = false;
}

bool AnimatorStateMachine::GetTrigger(std::string_view name) const {
    const int index = Parameter(name, AnimatorParameterType::Trigger);
    return index >= 0 && values_[static_cast<std::size_t>(index)].flag;
}

// ---- layers and states ----

int AnimatorStateMachine::LayerCount() const {
    return static_cast<int>(layers_.size());
}

std::string_view AnimatorStateMachine::GetLayerName(int layer) const {
    if (Run(layer) == nullptr) return {};
    return controller_->Layers()[static_cast<std::size_t>(layer)].name;
}

int AnimatorStateMachine::GetLayerIndex(std::string_view name) const {
    return controller_ == nullptr ? -1 : controller_->FindLayer(name);
}

// Refuses -1 like any other bad index; only Play gives it a meaning, and handles it before calling
// this. The pointer is good until the next Bind.
const AnimatorStateMachine::LayerRun* AnimatorStateMachine::Run(int layer) const {
    if (controller_ == nullptr) {
        WarnOnce(std::string(NO_CONTROLLER));
        return nullptr;
    }
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) {
        ErrorOnce(Format(NO_LAYER, {std::to_string(layer)}));
        return nullptr;
    }
    return &layers_[static_cast<std::size_t>(layer)];
}

const State& AnimatorStateMachine::StateAt(int layer, int state) const {
    return controller_->Layers()[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(state)];
}

AnimatorStateInfo AnimatorStateMachine::Info(int layer, int state, double time) const {
    const State& s = StateAt(layer, state);
    AnimatorStateInfo info;
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    // The count of whole cycles is kept: 2.25 in a looping state is a quarter of the way through
    // its third cycle.
    info.normalizedTime = static_cast<float>(time);
    info.length = s.length;
    info.speed = static_cast<float>(Speed(s));
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentStateInfo(int layer) const {
    const LayerRun* run = Run(layer);
    return run == nullptr ? AnimatorStateInfo{} : Info(layer, run->state, run->time);
}

AnimatorStateInfo AnimatorStateMachine::GetNextStateInfo(int layer) const {
    const LayerRun* run = Run(layer);
    if (run == nullptr || run->transition == nullptr) return {};
    return Info(layer, run->transition->destination, run->nextTime);
}

bool AnimatorStateMachine::IsInTransition(int layer) const {
    const LayerRun* run = Run(layer);
    return run != nullptr && run->transition != nullptr;
}

void AnimatorStateMachine::Play(std::int32_t hash, int layer, float normalizedTime) {
    if (controller_ == nullptr) {
        WarnOnce(std::string(NO_CONTROLLER));
        return;
    }
    if (!std::isfinite(normalizedTime)) {
        Log::Error(Format(BAD_TIME, {math::FloatToText(normalizedTime)}), context_);
        return;
    }
    int state = -1;
    // -1 searches the layers in order and takes the first that has the state; layer then holds the
    // index found, for the code below.
    if (layer == -1) {
        for (int l = 0; l < LayerCount() && state < 0; ++l) {
            state = controller_->FindState(l, hash);
            if (state >= 0) layer = l;
        }
        if (state < 0) {
            WarnOnce(Format(NO_STATE_ANY_LAYER, {std::to_string(hash)}));
            return;
        }
    } else {
        if (Run(layer) == nullptr) return;
        state = controller_->FindState(layer, hash);
        if (state < 0) {
            WarnOnce(Format(NO_STATE, {std::to_string(hash), std::to_string(layer)}));
            return;
        }
    }
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    run.state = state;
    run.time = std::max(0.0, static_cast<double>(normalizedTime));
    // Ends a running blend. nextTime and elapsed may keep old values, as they are read only during
    // a transition and Fire sets them when one begins.
    run.transition = nullptr;
}

void AnimatorStateMachine::Play(std::string_view nameOrPath, int layer, float normalizedTime) {
    Play(AnimatorHash(nameOrPath), layer, normalizedTime);
}

// ---- stepping ----

double AnimatorStateMachine::Speed(const State& state) const {
    double speed = static_cast<double>(state.speed);
    if (state.speedParameter >= 0)
        speed *=
            static_cast<double>(values_[static_cast<std::size_t>(state.speedParameter)].number);
    return speed;
}

void AnimatorStateMachine::AdvanceTime(const State& state, double& time, double deltaTime) const {
    // Turns seconds into normalised time: 0.5 s at speed 1 in a state of length 2 adds 0.25. A
    // negative speed makes time run backwards.
    time += deltaTime * Speed(state) / static_cast<double>(state.length);
    // Going backwards, a loop wraps (-0.25 becomes 0.75) and any other state stops at 0. Going
    // forwards nothing is clamped, even without a loop, so exit times above 1 can be reached.
    if (time < 0.0) time = state.loop ? time - std::floor(time) : 0.0;
}

bool AnimatorStateMachine::MayFire(const Transition& transition, const State& source, double before,
                                   double after) const {
    if (transition.hasExitTime) {
        const double exit = static_cast<double>(transition.exitTime);
        // Below 1 the exit time recurs in each cycle of a loop. From 1 up it is compared with the
        // total time, so 2 means after two full cycles.
        if (source.loop && exit < 1.0) {
            // The cycle position is at or past the exit time, or this step went past it
            // and into the next cycle.
            const bool inWindow = after - std::floor(after) >= exit;
            // With exit 0.9 and a step from 0.8 to 1.1, the position 0.1 is outside the window,
            // but floor(0.2) = 0 is above floor(-0.1) = -1, so the step passed the exit time.
            const bool passed = std::floor(after - exit) > std::floor(before - exit);
            if (!inWindow && !passed) return false;
        } else if (after < exit) {
            return false;
        }
    }
    // An empty list holds at once. The comparisons are strict, so a number equal to the threshold
    // satisfies neither Greater nor Less.
    for (const AnimatorController::Condition& c : transition.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::Greater:
                holds = v.number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = v.number < c.threshold;
                break;
            case AnimatorConditionMode::True:
                holds = v.flag;
                break;
            case AnimatorConditionMode::False:
                holds = !v.flag;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void AnimatorStateMachine::Fire(LayerRun& run, const Transition& transition) {
    const auto& parameters = controller_->Parameters();
    // Triggers are used up when the transition starts, not when its blend ends; bools keep their
    // value.
    for (const AnimatorController::Condition& c : transition.conditions)
        if (parameters[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].flag = false;
    if (transition.duration <= 0.0f) {
        run.state = transition.destination;
        run.time = static_cast<double>(transition.offset);
        run.transition = nullptr;
    } else {
        // Points into the controller, which must therefore stay alive and unchanged while the
        // blend runs.
        run.transition = &transition;
        run.nextTime = static_cast<double>(transition.offset);
        run.elapsed = 0.0;
    }
}

void AnimatorStateMachine::Advance(float deltaTime) {
    if (controller_ == nullptr) {
        WarnOnce(std::string(NO_CONTROLLER));
        return;
    }
    // A step of 0 is allowed: times stand still, but transitions are still tested, so a trigger
    // just set can fire.
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) {
        Log::Error(Format(BAD_STEP, {math::FloatToText(deltaTime)}), context_);
        return;
    }
    const double dt = static_cast<double>(deltaTime);
    const auto& layers = controller_->Layers();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerRun& run = layers_[l];
        const AnimatorController::Layer& layer = layers[l];
        const State& current = layer.states[static_cast<std::size_t>(run.state)];
        if (run.transition != nullptr) {
            const State& next = layer.states[static_cast<std::size_t>(run.transition->destination)];
            // Both states move during a blend, each at its own speed, and no transitions are
            // tested, so a trigger set meanwhile waits on this layer until the blend is over.
            AdvanceTime(current, run.time, dt);
            AdvanceTime(next, run.nextTime, dt);
            run.elapsed += dt;
            if (run.elapsed >= static_cast<double>(run.transition->duration)) {
                run.state = run.transition->destination;
                run.time = run.nextTime;
                run.transition = nullptr;
            }
            continue;
        }
        // Kept so that MayFire can tell whether this step went past an exit time.
        const double before = run.time;
        AdvanceTime(current, run.time, dt);
        const Transition* chosen = nullptr;
        for (const Transition& t : layer.anyStateTransitions) {
            // Otherwise a transition whose condition stays true could restart its own destination
            // step after step.
            if (t.destination == run.state && !t.canTransitionToSelf) continue;
            if (MayFire(t, current, before, run.time)) {
                chosen = &t;
                break;
            }
        }
        if (chosen == nullptr) {
            for (const Transition& t : current.transitions) {
                if (MayFire(t, current, before, run.time)) {
                    chosen = &t;
                    break;
                }
            }
        }
        // At most one transition fires per layer and step, so passing through two states takes at
        // least two calls of Advance.
        if (chosen != nullptr) Fire(run, *chosen);
    }
}

// reported_ is shared with ErrorOnce and emptied by Bind. The text is logged before it is moved
// into the list, as its content can't be relied on afterwards.
void AnimatorStateMachine::WarnOnce(std::string text) const {
    if (std::find(reported_.begin(), reported_.end(), text) != reported_.end()) return;
    Log::Warning(text, context_);
    reported_.push_back(std::move(text));
}

void AnimatorStateMachine::ErrorOnce(std::string text) const {
    if (std::find(reported_.begin(), reported_.end(), text) != reported_.end()) return;
    Log::Error(text, context_);
    reported_.push_back(std::move(text));
}

}  // namespace platform
