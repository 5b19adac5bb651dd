#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/pool_allocator.h"
#include "platform/core/type_info.h"

namespace platform {

using SceneId = int;  // a loaded scene's handle; see World

inline constexpr std::string_view UNTAGGED = "Untagged";

namespace detail {
// How components convert to a base class or interface T, learnt once per
// component type: a component's type key names its complete type, and an
// object of one complete type always has its T part (or none) at the same
// offset. The first component of each type is cast with dynamic_cast; the
// rest are a lookup in a short list. The runtime is single-threaded.
template <class T>
class BaseCast {
  public:
    static T* Of(Component* c) {
        const void* key = c->TypeKey();
        for (const Entry& e : entries_)
            if (e.key == key) return e.derives ? At(c, e.offset) : nullptr;
        T* match = dynamic_cast<T*>(c);
        if (key != nullptr)
            entries_.push_back({key, match != nullptr ? Offset(c, match) : 0, match != nullptr});
        return match;
    }

  private:
    struct Entry {
        const void* key;
        std::ptrdiff_t offset;
        bool derives;
    };
    static std::ptrdiff_t Offset(Component* c, T* part) {
        return reinterpret_cast<char*>(part) - reinterpret_cast<char*>(c);
    }
    static T* At(Component* c, std::ptrdiff_t offset) {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    inline static std::vector<Entry> entries_;
};
}  // namespace detail

// An object in the scene: name, tag, layer, active flag, one Transform (always
// its first component) and the components it owns. Created and destroyed through
// the World.
class Entity final : public Object {
  public:
    Entity(World& world, std::string name, SceneId scene);
    // An entity whose transform is of a derived kind (a UI rectangle): `transform`
    // is attached as its first component under the given type key and description.
    Entity(World& world, std::string name, SceneId scene, std::unique_ptr<Transform> transform,
           const void* transformTypeKey, const TypeInfo* transformType);
    ~Entity() override;

    std::string_view TypeName() const override { return "Entity"; }

    World& GetWorld() const { return *world_; }

    // The name that tools show (traces, pictures): the name, and for a copy
    // (World::Copy) that still bears the name it was made with, "#n" after it,
    // n counting the copies of that name made in this world (the third enemy
    // spawned from "Enemy" is "Enemy#3"). The object's own name is untouched.
    std::string DisplayName() const {
        return copySerial_ == 0 ? Name() : Name() + "#" + std::to_string(copySerial_);
    }
    // A new name ends the copy's numbering.
    void SetName(std::string name) override {
        copySerial_ = 0;
        Object::SetName(std::move(name));
    }
    Transform& GetTransform() const { return *transform_; }
    SceneId Scene() const { return scene_; }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    int Layer() const { return layer_; }
    // 0 to 31; anything else is refused with a logged error.
    void SetLayer(int layer);
    // Grows with every change of any entity's layer and is never cleared, so
    // that a reader (the physics queries filter by layer) can tell in one
    // comparison that no layer changed since it last looked.
    static std::uint64_t LayerChangeCount() { return layerChangeCount_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Creates a component of type T on this entity. On an active entity its
    // creation and enable hooks run before this returns (or when the scene being
    // built or the copy being made is complete).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This entity first, then its ancestors. Inactive entities are skipped unless asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This entity first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_[index]; }

    bool Destroying() const { return destroying_; }

    // Used by the runtime and the type registry to attach a component made by a factory.
    Component& AttachComponent(std::unique_ptr<Component> component, const void* typeKey,
                               std::uint8_t hooks, const TypeInfo* type);

  private:
    friend class World;
    friend class Transform;
    friend class Component;

    // An interface that is not a Component is never a component's complete
    // type: it is found by cast only.
    template <class T>
    static T* Match(Component* c) {
        if (c->destroying_) return nullptr;
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>)
            if (c->typeKey_ == detail::TypeKeyOf<T>()) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>) {
            return nullptr;
        } else {
            return detail::BaseCast<T>::Of(c);
        }
    }
    // The exact type is the common query: a pass of pointer comparisons first,
    // then a pass of casts for a base class or an interface. No component's
    // complete type is abstract: an abstract base is found by cast alone.
    //
    // The last search that found something is remembered (the type asked for
    // and the component found): an entity is mostly asked for the same type
    // again (the targeting asks each target for its enemy component several
    // times a frame), and the answer then takes no walk of the list. It holds
    // until a component is attached (which could come first for a base type's
    // search) or removed, and never for a component that is being destroyed.
    template <class T>
    T* FindComponent() const {
        const void* key = detail::TypeKeyOf<T>();
        // (Match answers null for a component being destroyed: then the list is walked.)
        if (lookupKey_ == key)
            if (T* match = Match<T>(lookupFound_)) return match;
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
            for (const auto& c : components_)
                if (c->typeKey_ == key && !c->destroying_)
                    return Remember<T>(key, c.get(), static_cast<T*>(c.get()));
        }
        if constexpr (!std::is_final_v<T>) {
            for (const auto& c : components_)
                if (!c->destroying_)
                    if (T* match = detail::BaseCast<T>::Of(c.get()))
                        return Remember<T>(key, c.get(), match);
        }
        return nullptr;
    }
    template <class T>
    T* Remember(const void* key, Component* found, T* match) const {
        lookupKey_ = key;
        lookupFound_ = found;
        return match;
    }
    void ForgetLookup() { lookupKey_ = nullptr; }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <class T>
    T* FindInChildren(bool includeInactive) const;

    // Laid out by use: a repeated search and a look at the transform read only
    // the entity's first 64 bytes (its identity, the transform and the
    // remembered search); the list of components, which a search that walks
    // it reads, comes next.
    Transform* transform_ = nullptr;
    mutable const void* lookupKey_ = nullptr;  // null: nothing remembered
    mutable Component* lookupFound_ = nullptr;
    std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>>
        components_;
    World* world_;
    std::string tag_{UNTAGGED};
    int layer_ = 0;
    SceneId scene_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    std::uint32_t worldSlot_ = 0;   // in the world's entity list
    std::uint32_t copySerial_ = 0;  // see DisplayName
    inline static std::uint64_t layerChangeCount_ = 0;
};

}  // namespace platform

#include "platform/core/entity_inl.h"
