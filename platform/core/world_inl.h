/*
 * Template bodies of World: guarded hook calls, typed entity creation, per-type services and
 * component searches. A service is held twice: services_ owns it, while serviceByIndex_ keeps a
 * raw pointer in a slot numbered by type, so a lookup needs no search. The searches walk entities_
 * front to back, which yields creation order, and must skip the null holes that destruction leaves
 * there.
 */
#pragma once
// Template members of World; included by world.h.

#include <exception>
#include <typeinfo>

#include "platform/core/log.h"

namespace platform {

template <class F>
void World::Guarded(Component& context, F&& fn) {
    // Both handlers swallow the error after logging it, so the caller goes on as if fn had
    // returned normally.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(e.what(), &context);
    } catch (...) {
        Log::Error("A hook raised an error that is not an exception.", &context);
    }
}

namespace detail {
// Numbers the service types as they are first asked for, from 0.
std::size_t NextServiceIndex();
template <class T>
std::size_t ServiceIndexOf() {
    // The initialiser runs once per T, at the first call, so a type keeps its number and all
    // worlds share the numbering.
    static const std::size_t index = NextServiceIndex();
    return index;
}
}  // namespace detail

template <class T>
T* World::FindService() const {
    const std::size_t index = detail::ServiceIndexOf<T>();
    // The number may come from another world's use of T and lie beyond this world's table: index 5
    // with 3 slots gives null. The cast is valid because GetService stores a T* under the same
    // number.
    return index < serviceByIndex_.size() ? static_cast<T*>(serviceByIndex_[index]) : nullptr;
}

template <class Kind>
Entity& World::CreateEntity(std::string name) {
    static_assert(std::is_base_of_v<Transform, Kind>, "an entity's transform kind is a Transform");
    entities_.push_back(std::make_unique<Entity>(*this, std::move(name), activeScene_.id,
                                                 std::make_unique<Kind>(),
                                                 detail::TypeKeyOf<Kind>(), TypeInfoFor<Kind>()));
    return *entities_.back();
}

template <class Kind>
Entity& World::CreateTemplate(std::string name) {
    static_assert(std::is_base_of_v<Transform, Kind>, "an entity's transform kind is a Transform");
    entities_.push_back(std::make_unique<Entity>(*this, std::move(name), templateScene_.id,
                                                 std::make_unique<Kind>(),
                                                 detail::TypeKeyOf<Kind>(), TypeInfoFor<Kind>()));
    Entity& e = *entities_.back();
    // The searches below test this flag, so clearing it keeps templates out of their results.
    e.activeInHierarchy_ = false;
    return e;
}

template <class T>
T& World::GetService() {
    if (T* existing = FindService<T>()) return *existing;
    auto service = std::make_shared<T>(*this);
    T& ref = *service;
    const std::size_t index = detail::ServiceIndexOf<T>();
    // With index 4 and 2 slots the table grows to 5, and slots 2 and 3 stay null, meaning no such
    // service here.
    if (index >= serviceByIndex_.size()) serviceByIndex_.resize(index + 1, nullptr);
    serviceByIndex_[index] = &ref;
    // The shared_ptr<void> keeps the deleter made for T, so the service is destroyed as a T
    // although its type is erased.
    services_.push_back({index, std::move(service)});
    if constexpr (std::is_base_of_v<WorldSystem, T>) AddSystem(&ref);
    return ref;
}

template <class T>
std::vector<T*> World::FindAll() const {
    std::vector<T*> out;
    for (const auto& e : entities_) {
        // A null entry is a hole, and an entity marked as being destroyed is passed over although
        // its entry still exists.
        if (!e || e->destroying_ || !e->activeInHierarchy_) continue;
        for (const auto& c : e->components_)
            if (T* match = Entity::Match<T>(c.get())) out.push_back(match);
    }
    return out;
}

template <class T>
T* World::FindFirst() const {
    for (const auto& e : entities_) {
        if (!e || e->destroying_ || !e->activeInHierarchy_) continue;
        if (T* match = e->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T& World::Copy(const T& originalComponent, const Vector3& position, const Quaternion& rotation) {
    Entity& copy = Copy(originalComponent.GetEntity(), position, rotation);
    // The counterpart is the component at the same index on the copied entity.
    const Entity& source = originalComponent.GetEntity();
    // Comparing addresses rather than types tells apart several components of one type on the same
    // entity.
    for (std::size_t i = 0; i < source.ComponentCount(); ++i)
        if (&source.ComponentAt(i) == &originalComponent)
            return static_cast<T&>(copy.ComponentAt(i));
    if (T* found = copy.GetComponent<T>()) return *found;
    // Not reached: the original is one of its entity's components.
    ThrowMissingReference(DemangledTypeName(typeid(T)));
}

}  // namespace platform
