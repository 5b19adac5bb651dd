#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"

namespace platform {

// A snapshot of one layer's current (or next) state.
struct AnimatorStateInfo {
    std::int32_t fullPathHash = 0;   // AnimatorHash("<layer>.<state>"); 0 when there is no state
    std::int32_t shortNameHash = 0;  // AnimatorHash("<state>")
    // Lengths played since the state was entered: 2.25 is two full lengths and a quarter,
    // in looping and non-looping states alike.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds at speed 1
    float speed = 0.0f;   // the state's speed times its speed parameter
    bool loop = false;

    // Whether the text is this state's full path or short name.
    bool IsName(std::string_view nameOrPath) const;
};

// The running instance of an AnimatorController: parameter values and, per layer, the
// current state, its normalised time and a transition under way. The Animator
// component wraps one; tools and tests may drive one directly.
//
// Stepping (Advance), per layer:
//  - A transition under way advances both its states and its clock (seconds of frame
//    time, not scaled by the states' speeds); once the clock reaches the transition's
//    duration the destination becomes current. Nothing interrupts a transition but Play.
//  - Otherwise the current state's normalised time advances by
//    frame time x state speed x speed parameter / length; then its any-state
//    transitions and its own transitions are tried in that order and the first one
//    that may fire does. At most one transition fires per layer and step.
//  - A transition may fire when all its conditions hold and, if it has an exit time e,
//    when the state's normalised time n has reached e. In a looping state with e < 1
//    that test is made on every cycle: it holds from e to the end of each cycle (and
//    in a step that passed e even if it also ended the cycle). Otherwise it holds once
//    n >= e and from then on.
//  - Firing consumes the triggers its conditions test. A duration of 0 switches at
//    once; the destination starts at the transition's offset.
// Triggers that no transition consumes stay set until ResetTrigger.
//
// Negative speeds play a state backwards; its normalised time stops at 0 (a looping
// state wraps into the last cycle). Blending of poses is not modelled: a transition
// is a timed hand-over during which IsInTransition is true and the current state is
// still the source.
//
// Misuse is logged and ignored: an unknown parameter or a parameter of another type
// is a warning, given once per name; an unknown state or layer likewise once per
// identifier; non-finite values are errors. Main thread only.
class AnimatorStateMachine {
  public:
    AnimatorStateMachine() = default;
    // The controller must outlive the machine, or be unbound first.
    explicit AnimatorStateMachine(const AnimatorController& controller,
                                  const Object* logContext = nullptr);

    // Starts over on the controller (null: none): parameters at their defaults, every
    // layer in its default state at normalised time 0. Logs name `logContext`.
    void Bind(const AnimatorController* controller, const Object* logContext = nullptr);
    const AnimatorController* Controller() const { return controller_; }

    // ---- parameters ----
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Whether the trigger is set and not yet consumed.
    bool GetTrigger(std::string_view name) const;

    // ---- layers and states ----
    int LayerCount() const;
    std::string_view GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;  // -1 when there is none

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The destination of the transition under way; an empty info when there is none.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Makes the state current at once, at the given normalised time (negative values
    // count as 0), ending any transition under way. `hash` is the state's full-path or
    // short-name identifier; layer -1 takes the first layer that has such a state.
    void Play(std::int32_t hash, int layer = -1, float normalizedTime = 0.0f);
    void Play(std::string_view nameOrPath, int layer = -1, float normalizedTime = 0.0f);

    // One step of `deltaTime` seconds (at least 0).
    void Advance(float deltaTime);

  private:
    struct Value {
        float number = 0.0f;
        bool flag = false;  // bools and triggers
    };
    struct LayerRun {
        int state = 0;
        double time = 0.0;                                           // normalised
        const AnimatorController::Transition* transition = nullptr;  // under way, or null
        double nextTime = 0.0;
        double elapsed = 0.0;  // seconds into the transition
    };

    // The parameter's index if it exists and has the type, else -1 (logged once).
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    const LayerRun* Run(int layer) const;
    const AnimatorController::State& StateAt(int layer, int state) const;
    AnimatorStateInfo Info(int layer, int state, double time) const;
    double Speed(const AnimatorController::State& state) const;
    void AdvanceTime(const AnimatorController::State& state, double& time, double deltaTime) const;
    bool MayFire(const AnimatorController::Transition& transition,
                 const AnimatorController::State& source, double before, double after) const;
    void Fire(LayerRun& run, const AnimatorController::Transition& transition);
    void WarnOnce(std::string text) const;
    void ErrorOnce(std::string text) const;

    const AnimatorController* controller_ = nullptr;
    const Object* context_ = nullptr;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    mutable std::vector<std::string> reported_;  // texts already logged once
};

}  // namespace platform
