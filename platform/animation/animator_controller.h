#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace platform {

enum class AnimatorParameterType : std::uint8_t { Float, Bool, Trigger };

// How a transition condition tests its parameter. Greater and Less compare a float
// strictly with the threshold; True holds for a bool that is true or a trigger that
// is set; False holds for a bool that is false (a trigger can only be tested as set).
enum class AnimatorConditionMode : std::uint8_t { Greater, Less, True, False };

std::string_view AnimatorParameterTypeName(AnimatorParameterType type);
std::string_view AnimatorConditionModeName(AnimatorConditionMode mode);

// The shared, immutable definition of an animation state machine: its parameters,
// and its layers of states and transitions. Built once (AnimatorControllerBuilder, or
// content through the same builder) and referred to by any number of Animator
// components, which keep their own parameter values and current states; copies of a
// template share the definition of the original.
//
// Everything is resolved to indices when it is built, so stepping a machine does no
// name lookups. The owner keeps the controller alive while animators use it; an
// animator whose controller is gone logs it and stops.
class AnimatorController final : public Object {
  public:
    struct Parameter {
        std::string name;
        std::int32_t nameHash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0.0f;
        bool defaultBool = false;
    };

    struct Condition {
        int parameter = 0;  // index into Parameters()
        AnimatorConditionMode mode = AnimatorConditionMode::True;
        float threshold = 0.0f;
    };

    struct Transition {
        int destination = 0;  // state index in the same layer
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        // Normalised time of the source state from which the transition may fire.
        float exitTime = 0.0f;
        // Seconds of frame time from the start of the transition to its end; 0 switches at once.
        float duration = 0.0f;
        // Normalised time at which the destination starts.
        float offset = 0.0f;
        // Any-state transitions only: whether it may fire while its destination is current.
        bool canTransitionToSelf = false;
    };

    struct State {
        std::string name;
        std::int32_t fullPathHash = 0;   // AnimatorHash("<layer>.<state>")
        std::int32_t shortNameHash = 0;  // AnimatorHash("<state>")
        float length = 1.0f;             // seconds at speed 1
        bool loop = false;
        float speed = 1.0f;
        int speedParameter = -1;  // float parameter that multiplies the speed, or -1
        std::vector<Transition> transitions;
    };

    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = 0;
        // Tried before the current state's own transitions.
        std::vector<Transition> anyStateTransitions;
    };

    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<Layer>& Layers() const { return layers_; }

    // -1 when there is none.
    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    // A state of the layer by its full-path or short-name identifier; -1 when none.
    int FindState(int layer, std::int32_t hash) const;

  private:
    friend class AnimatorControllerBuilder;
    AnimatorController() = default;

    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
};

}  // namespace platform
