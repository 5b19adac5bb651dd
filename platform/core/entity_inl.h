/*
 * Attaches components to an entity and finds them by type, on the entity itself, up its chain of
 * parents or down its subtree. The Entity templates do the searching, over components_ or along
 * the Transform hierarchy, and the Component versions forward to the entity that holds them, so a
 * search started from a component can return that same component. Searches for one result give
 * null when nothing matches, those for several an empty vector.
 */
#pragma once
// Template members of Entity and Component; included by entity.h.

#include "platform/core/reflection.h"
#include "platform/core/transform.h"

namespace platform {

template <class T, class... Args>
T& Entity::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(!std::is_base_of_v<Transform, T>,
                  "an entity has exactly one Transform, made with it (CreateEntity<Kind>)");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the pointer is handed over; moving a unique_ptr leaves the object at its
    // address.
    T& ref = *component;
    AttachComponent(std::move(component), detail::TypeKeyOf<T>(), Component::HooksOf<T>(),
                    TypeInfoFor<T>());
    return ref;
}

template <class T>
T* Entity::GetComponent() const {
    return FindComponent<T>();
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (T* match = Match<T>(c.get())) out.push_back(match);
    return out;
}

template <class T>
T* Entity::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t != nullptr; t = t->Parent()) {
        const Entity& e = t->GetEntity();
        // An inactive entity is stepped over, not a stop: the walk goes on to its parents.
        if (!includeInactive && !e.activeInHierarchy_) continue;
        if (T* match = e.GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* Entity::FindInChildren(bool includeInactive) const {
    // Here an inactive entity cuts off its whole subtree, unlike in GetComponentInParent.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* match = GetComponent<T>()) return match;
    // Depth first: with children A and B, a match deep below A wins over one on B itself.
    for (const Transform* child : transform_->Children())
        if (T* match = child->GetEntity().FindInChildren<T>(includeInactive)) return match;
    return nullptr;
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(includeInactive);
}

template <class T>
void Entity::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (T* match = Match<T>(c.get())) out.push_back(match);
    // The same vector goes down the recursion, so an entity's matches come before those of its
    // children.
    for (const Transform* child : transform_->Children())
        child->GetEntity().CollectInChildren<T>(out, includeInactive);
}

template <class T>
std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return entity_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return entity_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return entity_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return entity_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return entity_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
