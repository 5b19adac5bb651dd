#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"

namespace platform {

// One problem found in a controller description. The path names the item in the
// shape of the content format, with indices in the order of addition:
// "layers[0].transitions[2].conditions[0].parameter".
struct AnimatorControllerError {
    std::string path;
    std::string reason;

    // "<path>: <reason>"
    std::string ToString() const;
    friend bool operator==(const AnimatorControllerError&,
                           const AnimatorControllerError&) = default;
};

// A built controller, or every problem that kept it from being built (never both).
struct AnimatorControllerResult {
    std::unique_ptr<AnimatorController> controller;
    std::vector<AnimatorControllerError> errors;

    bool Ok() const { return controller != nullptr; }
    // All errors, one "<path>: <reason>" per line; for logging by the caller.
    std::string ErrorText() const;
};

// Describes a controller in code; content loading fills the same builder. States and
// parameters are named by text and resolved by Build, so the description may be
// given in any order. Build checks everything and reports all problems at once.
//
//   AnimatorControllerBuilder b("Turret");
//   b.AddTrigger("deploy").AddFloat("deploySpeed", 1.0f);
//   auto layer = b.AddLayer("Base Layer");
//   layer.AddState("Idle").Loop(true);
//   layer.AddState("Unfold").Length(1.5f).SpeedParameter("deploySpeed");
//   layer.AddState("Deployed").Loop(true);
//   layer.AddTransition("Idle", "Unfold").When("deploy", AnimatorConditionMode::True);
//   layer.AddTransition("Unfold", "Deployed").ExitTime(1.0f);
//   AnimatorControllerResult built = b.Build();
//
// The handles returned by AddLayer, AddState and AddTransition stay valid while the
// builder lives, however many items are added after them.
class AnimatorControllerBuilder {
  public:
    class StateBuilder;
    class TransitionBuilder;
    class LayerBuilder;

    explicit AnimatorControllerBuilder(std::string name = "AnimatorController");

    AnimatorControllerBuilder& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorControllerBuilder& AddBool(std::string name, bool defaultValue = false);
    AnimatorControllerBuilder& AddTrigger(std::string name);
    LayerBuilder AddLayer(std::string name);

    AnimatorControllerResult Build() const;

    // ---- the description, as it was given ----
    struct ConditionDesc {
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::True;
        float threshold = 0.0f;
    };
    struct TransitionDesc {
        std::string from;  // empty for an any-state transition
        std::string to;
        std::vector<ConditionDesc> conditions;
        std::optional<float> exitTime;
        float duration = 0.0f;
        float offset = 0.0f;
        bool canTransitionToSelf = false;
    };
    struct StateDesc {
        std::string name;
        float length = 1.0f;
        bool loop = false;
        float speed = 1.0f;
        std::string speedParameter;  // empty: none
    };
    struct LayerDesc {
        std::string name;
        std::vector<StateDesc> states;
        std::string defaultState;  // empty: the first state
        std::vector<TransitionDesc> transitions;
        std::vector<TransitionDesc> anyStateTransitions;
    };
    struct ParameterDesc {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0.0f;
        bool defaultBool = false;
    };

    class StateBuilder {
      public:
        // Seconds at speed 1; must be above 0.
        StateBuilder& Length(float seconds);
        StateBuilder& Loop(bool loop);
        StateBuilder& Speed(float speed);
        // A float parameter that multiplies the state's speed.
        StateBuilder& SpeedParameter(std::string parameter);

      private:
        friend class LayerBuilder;
        StateBuilder(AnimatorControllerBuilder& owner, std::size_t layer, std::size_t state)
            : owner_(&owner), layer_(layer), state_(state) {}
        StateDesc& Desc() const;
        AnimatorControllerBuilder* owner_;
        std::size_t layer_;
        std::size_t state_;
    };

    class TransitionBuilder {
      public:
        // All conditions must hold for the transition to fire.
        TransitionBuilder& When(std::string parameter, AnimatorConditionMode mode,
                                float threshold = 0.0f);
        // Normalised time of the source state from which the transition may fire.
        TransitionBuilder& ExitTime(float normalizedTime);
        // Seconds; 0 (the default) switches at once.
        TransitionBuilder& Duration(float seconds);
        // Normalised time at which the destination starts; in [0, 1).
        TransitionBuilder& Offset(float normalizedTime);
        // Any-state transitions only.
        TransitionBuilder& CanTransitionToSelf(bool allowed);

      private:
        friend class LayerBuilder;
        TransitionBuilder(AnimatorControllerBuilder& owner, std::size_t layer, bool anyState,
                          std::size_t transition)
            : owner_(&owner), layer_(layer), anyState_(anyState), transition_(transition) {}
        TransitionDesc& Desc() const;
        AnimatorControllerBuilder* owner_;
        std::size_t layer_;
        bool anyState_;
        std::size_t transition_;
    };

    class LayerBuilder {
      public:
        StateBuilder AddState(std::string name);
        // The state a machine starts in; the first state when not given.
        LayerBuilder& DefaultState(std::string name);
        TransitionBuilder AddTransition(std::string from, std::string to);
        // Tried from whatever state is current, before that state's own transitions.
        TransitionBuilder AddAnyStateTransition(std::string to);

      private:
        friend class AnimatorControllerBuilder;
        LayerBuilder(AnimatorControllerBuilder& owner, std::size_t layer)
            : owner_(&owner), layer_(layer) {}
        LayerDesc& Desc() const;
        AnimatorControllerBuilder* owner_;
        std::size_t layer_;
    };

  private:
    std::string name_;
    std::vector<ParameterDesc> parameters_;
    std::vector<LayerDesc> layers_;
};

}  // namespace platform
