#pragma once

#include <string>

#include "platform/core/component.h"

namespace platform {

class TypeBuilder;

// A full-screen post-processing effect (bloom, colour grading, ...) on a
// camera; its enabled flag switches it. The runtime draws no pixels: each time
// it goes on or off (enabled, disabled, its entity activated or deactivated,
// created on an active entity, destroyed) the world's EffectsRecorder records
// it with the effect's name, and pictures list the effects that are on.
class PostProcessingEffect : public Component {
  public:
    std::string effect = "Bloom";

    static void Describe(TypeBuilder& t);

    bool IsOn() const { return IsActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
