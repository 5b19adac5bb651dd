#pragma once

#include <cstdint>
#include <string_view>

#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_hash.h"
#include "platform/animation/animator_state_machine.h"
#include "platform/core/component.h"

namespace platform {

class TypeBuilder;

// The animation state machine of an entity: a running instance of a shared
// AnimatorController (see AnimatorStateMachine for how it steps and what it logs).
//
// It advances once per frame by the world's frame time in the after-frame phase, so
// that every per-frame step and task of a frame sees the machine as the previous frame
// left it, whatever the order of the components, and every parameter written during
// the frame takes effect in the same frame. A disabled Animator (or one on an inactive
// entity) does not advance and keeps its state; its parameters and Play still work.
//
// The machine binds to `controller` on first use and starts over whenever the field
// names another controller; copies of a template share the original's controller and
// start in its default states.
class Animator : public Component {
  public:
    // The shared definition; the owner of the asset keeps it alive.
    Ref<const AnimatorController> controller;

    static void Describe(TypeBuilder& t);

    // The identifier of a state path, state, layer or parameter name (AnimatorHash).
    static constexpr std::int32_t StringToHash(std::string_view text) { return AnimatorHash(text); }

    void SetFloat(std::string_view name, float value) { Machine().SetFloat(name, value); }
    float GetFloat(std::string_view name) const { return Machine().GetFloat(name); }
    void SetBool(std::string_view name, bool value) { Machine().SetBool(name, value); }
    bool GetBool(std::string_view name) const { return Machine().GetBool(name); }
    void SetTrigger(std::string_view name) { Machine().SetTrigger(name); }
    void ResetTrigger(std::string_view name) { Machine().ResetTrigger(name); }
    bool GetTrigger(std::string_view name) const { return Machine().GetTrigger(name); }

    int LayerCount() const { return Machine().LayerCount(); }
    std::string_view GetLayerName(int layer) const { return Machine().GetLayerName(layer); }
    int GetLayerIndex(std::string_view name) const { return Machine().GetLayerIndex(name); }
    AnimatorStateInfo GetCurrentStateInfo(int layer) const {
        return Machine().GetCurrentStateInfo(layer);
    }
    AnimatorStateInfo GetNextStateInfo(int layer) const {
        return Machine().GetNextStateInfo(layer);
    }
    bool IsInTransition(int layer) const { return Machine().IsInTransition(layer); }

    void Play(std::int32_t hash, int layer = -1, float normalizedTime = 0.0f) {
        Machine().Play(hash, layer, normalizedTime);
    }
    void Play(std::string_view nameOrPath, int layer = -1, float normalizedTime = 0.0f) {
        Machine().Play(nameOrPath, layer, normalizedTime);
    }

    // Steps the machine by `deltaTime` now, whether enabled or not (tools, sampling).
    void Advance(float deltaTime) { Machine().Advance(deltaTime); }

    // The running machine, bound to `controller`.
    AnimatorStateMachine& Machine() const;

    void OnAfterUpdate() override;

  private:
    mutable AnimatorStateMachine machine_;
    mutable ObjectId boundId_;
};

}  // namespace platform
