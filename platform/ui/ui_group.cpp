/*
 * Answers questions about an entity by walking from it up through the groups of its ancestors.
 * ForGroups picks the groups that count and the static queries combine them; nothing is cached, so
 * a changed group shows in the next query. Alpha is clamped when content writes it and again when
 * it is read, because the public field can also be set directly.
 */
#include "platform/ui/ui_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace platform {
namespace {

constexpr std::string_view BAD_ALPHA =
    "A UiGroup's alpha must be a number from 0 to 1; it is clamped into that range (1 when not a "
    "number).";

float Clamped(float alpha) {
    if (std::isnan(alpha)) return 1.0f;
    return std::clamp(alpha, 0.0f, 1.0f);
}

// Calls fn for each enabled group on the entity and its ancestors, nearest
// first, until one ignores the groups above it or fn returns false.
template <class F>
void ForGroups(const Entity& entity, F&& fn) {
    for (const Transform* t = &entity.GetTransform(); t != nullptr; t = t->Parent()) {
        // One group per entity counts (the first).
        const UiGroup* group = t->GetEntity().GetComponent<UiGroup>();
        // A disabled group is skipped along with its ignoreParentGroups, so the walk continues
        // past it.
        if (group == nullptr || !group->Enabled()) continue;
        if (!fn(*group)) return;
        if (group->ignoreParentGroups) return;
    }
}

}  // namespace

float UiGroup::AlphaAt(const Entity& entity) {
    float alpha = 1.0f;
    // Alphas of 0.5 and 0.8 on the way up give 0.4.
    ForGroups(entity, [&alpha](const UiGroup& g) {
        alpha *= Clamped(g.alpha);
        return true;
    });
    return alpha;
}

bool UiGroup::BlocksRaycastsAt(const Entity& entity) {
    bool blocks = true;
    // The first group that says no ends the walk, so every group visited must agree.
    ForGroups(entity, [&blocks](const UiGroup& g) {
        blocks = g.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

bool UiGroup::InteractableAt(const Entity& entity) {
    bool interactable = true;
    ForGroups(entity, [&interactable](const UiGroup& g) {
        interactable = g.interactable;
        return interactable;
    });
    return interactable;
}

void UiGroup::OnValueChanged() {
    // NaN is caught too, since it compares unequal to the 1 that replaces it.
    if (Clamped(alpha) != alpha) {
        Log::Error(BAD_ALPHA, this);
        alpha = Clamped(alpha);
    }
}

void UiGroup::Describe(TypeBuilder& t) {
    t.Field("alpha", &UiGroup::alpha)
        .Field("interactable", &UiGroup::interactable)
        .Field("blocksRaycasts", &UiGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &UiGroup::ignoreParentGroups);
}

}  // namespace platform
