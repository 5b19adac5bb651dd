#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/pool_allocator.h"
#include "platform/core/transform_children.h"
#include "platform/core/transform_watch.h"
#include "platform/math/matrix4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

enum class Space { Self, World };

// Position, rotation and scale of an entity, relative to its parent.
// World matrix = parent's world matrix * T(local position) * R(local rotation) * S(local scale).
// Every entity has exactly one, as its first component; it cannot be removed.
class Transform : public Component {
  public:
    Transform() = default;
    ~Transform() override;

    std::string_view TypeName() const override { return "Transform"; }

    // ---- local values ----
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }

    // ---- world values ----
    // A root's world values are its local ones; only children compose.
    Vector3 Position() const { return parent_ == nullptr ? localPosition_ : ComposedPosition(); }
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const { return parent_ == nullptr ? localRotation_ : ComposedRotation(); }
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
    // The world scale as the product of the scales up the chain (exact without
    // rotated, non-uniformly scaled ancestors).
    Vector3 LossyScale() const;

    // ---- axes ----
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    // These replace the rotation; the previous rotation is not kept.
    void SetRight(const Vector3& direction);
    void SetUp(const Vector3& direction);
    void SetForward(const Vector3& direction);

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    // Points use the full matrix, directions the rotation only, vectors rotation and scale.
    Vector3 PointToWorld(const Vector3& point) const;
    Vector3 PointToLocal(const Vector3& point) const;
    Vector3 DirectionToWorld(const Vector3& direction) const;
    Vector3 DirectionToLocal(const Vector3& direction) const;
    Vector3 VectorToWorld(const Vector3& vector) const;
    Vector3 VectorToLocal(const Vector3& vector) const;

    // ---- movement ----
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAbout(const Vector3& point, const Vector3& axis, float angle);
    // Nothing changes when the target is the position itself.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up());

    // ---- hierarchy ----
    Transform* Parent() const { return parent_; }
    // Keeps the world position, rotation and scale unless asked not to, in which
    // case the local values are kept. A parent in another scene moves the entity
    // into that scene. Making an entity its own ancestor is refused (logged).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    std::size_t ChildCount() const { return children_.size(); }
    Transform& GetChild(std::size_t index) const { return *children_[index]; }
    const TransformChildren& Children() const { return children_; }
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // A descendant by name or by a "child/grandchild" path; null when none.
    Transform* Find(std::string_view path) const;

    // Set when this transform or an ancestor moves; cleared by whoever reads it
    // (the physics runtime re-synchronises only changed colliders).
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool changed) { hasChanged_ = changed; }
    // Grows with every change of any transform in the process and is never
    // cleared, so that any number of readers can tell in one comparison that
    // nothing moved since they last looked.
    static std::uint64_t ChangeCount() { return changeCount_; }
    // Systems that want the moved transforms themselves, rather than a count,
    // watch them: see transform_watch.h.

    // Grows with every change of any parent or sibling order, so that a reader
    // (the UI's pointer hit order) can tell in one comparison that no
    // hierarchy changed since it last looked.
    static std::uint64_t HierarchyChangeCount() { return hierarchyChangeCount_; }

    // ---- kinds ----
    // A transform of a derived kind (the UI rectangle, platform/ui/ui_rect.h)
    // is made with its entity (World::CreateEntity<Kind>) and copied with it.
    bool IsRect() const { return isRect_; }

  protected:
    // Derived kinds: the parent changed (the local values are already those
    // that SetParent leaves).
    virtual void OnParentChanged() {}
    // Derived kinds: copies the kind's own values from a transform of the
    // same kind (template copies); the parent is already set.
    virtual void CopyKindFrom(const Transform& /*source*/) {}

    bool isRect_ = false;

  private:
    friend class World;
    friend class Entity;
    friend class TransformWatch;

    void MarkChanged();
    void AddWatch(TransformWatch& watch);
    void RemoveWatch(TransformWatch& watch);
    template <class F>
    void ForEachWatch(F&& each) const {
        if (firstWatch_ == nullptr) return;
        each(*firstWatch_);
        if (hasMoreWatches_)
            for (TransformWatch* watch : *moreWatches_)
                each(*watch);
    }
    void AddChild(std::size_t index, Transform& child);
    void RemoveChild(const Transform& child);
    // Translate's path for a child, kept out of the root's.
    [[gnu::noinline]] void TranslateChild(const Vector3& translation, Space relativeTo);
    Vector3 ComposedPosition() const;
    Quaternion ComposedRotation() const;
    void DetachFromParent();

    // Read only when the hierarchy or the watches change (and by the walks
    // over the children, hasChildren_ first): the transform's second line.
    using WatchList = std::vector<TransformWatch*, detail::PoolAllocator<TransformWatch*>>;
    std::unique_ptr<WatchList> moreWatches_;  // the watches after the first
    TransformChildren children_;
    std::byte padding_[8] = {};  // so that what follows starts the third line
    // What a move and the physics sync read of the transform, all in its third
    // cache line (192 bytes in all, a pool class whose blocks start lines):
    // the local values, the parent, and the first of the watches that
    // a change queues, in the order they came (a transform seldom has more
    // than one; the others in moreWatches_, made for the second, and no later
    // ones without a first).
    Vector3 localPosition_{0.0f, 0.0f, 0.0f};
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    Transform* parent_ = nullptr;
    TransformWatch* firstWatch_ = nullptr;
    bool hasChanged_ = true;
    bool hasMoreWatches_ = false;  // moreWatches_ != nullptr
    bool hasChildren_ = false;     // !children_.empty()
    inline static std::uint64_t changeCount_ = 0;
    inline static std::uint64_t hierarchyChangeCount_ = 0;
};

}  // namespace platform
