#pragma once

#include "platform/core/component.h"

namespace platform {

class Entity;
class TypeBuilder;

// A group over a part of the UI hierarchy: its alpha multiplies the alpha of
// every graphic below (groups multiply down the hierarchy, up to one that
// ignores the groups above it); graphics below a group that does not block
// pointer hits are not hit (the pointer reaches what lies under them); below a
// group that is not interactable, graphics still catch the pointer but no
// pointer event reaches anything. A disabled group has no effect.
class UiGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the enabled groups' alphas on the entity and above
    // (each clamped to 0..1; a non-finite alpha counts as 1).
    static float AlphaAt(const Entity& entity);
    // Whether the groups on the entity and above let it catch the pointer.
    static bool BlocksRaycastsAt(const Entity& entity);
    static bool InteractableAt(const Entity& entity);

    // Content: an alpha outside 0..1 or not finite is reported and clamped.
    void OnValueChanged() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace platform
