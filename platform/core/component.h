#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class Entity;
class Transform;
class World;
class Task;
struct TaskHandle;
struct TypeInfo;

// Physics notification payloads; defined by the physics runtime.
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;

// The hooks a component type overrides, found at compile time so that the frame
// loop walks only the components that have a per-frame, after-frame or GUI step.
enum ComponentHook : std::uint8_t {
    HOOK_UPDATE = 1u << 0,
    HOOK_AFTER_UPDATE = 1u << 1,
    HOOK_GUI = 1u << 2,
};

// Base of every behaviour attached to an Entity. The runtime calls the hooks at
// the moments of the frame described in the engine conventions; a component
// overrides only those it needs. The hooks are public so that the runtime can
// find which ones a type overrides; nothing but the runtime calls them.
//
// A component belongs to its entity, which belongs to the World. Other objects
// refer to it through Ref<T>, never by owning pointer.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    const std::string& Name() const override;
    void SetName(std::string name) override;
    std::string_view TypeName() const override;

    Entity& GetEntity() const { return *entity_; }
    Transform& GetTransform() const { return *transform_; }
    World& GetWorld() const { return *world_; }

    // The component's own switch. Disabling stops its per-frame steps, not its tasks.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, created and on an entity that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return active_; }
    bool Started() const { return started_; }
    // Destroyed, or being destroyed: no longer found by lookups.
    bool Destroying() const { return destroying_; }
    // The key of the component's complete type (detail::TypeKeyOf); null until
    // it is attached to an entity.
    const void* TypeKey() const { return typeKey_; }

    // Tasks owned by this component: ended when it is destroyed or its entity is
    // deactivated. Starting runs the task at once up to its first wait.
    TaskHandle StartTask(Task task);
    void StopTask(const TaskHandle& handle);
    void StopAllTasks();

    // Sibling and hierarchy lookups, forwarded to the entity.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    bool CompareTag(std::string_view tag) const;

    const TypeInfo* Type() const { return type_; }

    // ---- hooks (called by the runtime only) ----
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnAfterUpdate() {}
    virtual void OnGui() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerLeave(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerLeave2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnDrawGizmos() {}
    virtual void OnDrawGizmosSelected() {}
    // A designer changed a value in a tool; also run after content set the fields.
    virtual void OnValueChanged() {}
    // The entity's UI rectangle changed its dimensions (its own fields or its
    // parent's size); once per change, after every rectangle of the change is
    // up to date, the changed rectangle's entity first, then its descendants.
    virtual void OnDimensionsChanged() {}

    template <class T>
    static constexpr std::uint8_t HooksOf();

  private:
    friend class Entity;
    friend class World;

    // What the frame loop and a hook read first lies in the object's first
    // cache line, beside its type.
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool active_ = false;       // created, enabled and its entity active in the hierarchy
    bool startQueued_ = false;  // waiting in the world's start list
    bool destroying_ = false;
    Entity* entity_ = nullptr;
    Transform* transform_ = nullptr;  // the entity's, fixed for its life
    World* world_ = nullptr;
    const TypeInfo* type_ = nullptr;
    const void* typeKey_ = nullptr;
    // Where the world's per-frame, after-frame and GUI lists hold it (NO_SLOT
    // when not listed), so that its destruction clears its entries in place.
    static constexpr std::uint32_t NO_SLOT = ~std::uint32_t{0};
    std::uint32_t passSlots_[3] = {NO_SLOT, NO_SLOT, NO_SLOT};
};

template <class T>
constexpr std::uint8_t Component::HooksOf() {
    std::uint8_t mask = 0;
    if (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) mask |= HOOK_UPDATE;
    if (!std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>)
        mask |= HOOK_AFTER_UPDATE;
    if (!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>) mask |= HOOK_GUI;
    return mask;
}

}  // namespace platform
