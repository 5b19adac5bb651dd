/*
 * Stores each transform's position, rotation and scale relative to its parent and derives world
 * values on demand by walking up the parent chain. World setters convert into the parent's space
 * and store the local result. Changes to these values end in MarkChanged, which raises the shared
 * change count and queues the watches for the transform and its descendants. Parent and sibling
 * changes go through AddChild and RemoveChild, which keep hasChildren_ in step with the list, and
 * raise a separate hierarchy count.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {
namespace {

constexpr std::string_view CYCLIC_PARENT =
    "An entity can't become a child of itself or of one of its descendants; the parent is left "
    "unchanged.";

// A zero divisor gives 0, so an axis flattened by the parent yields a local scale of 0 instead of
// infinity or NaN.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

}  // namespace

// Clears each watch's pointer back here, so that a watch outliving the transform is not left with
// a dangling one.
Transform::~Transform() {
    ForEachWatch([](TransformWatch& watch) { watch.transform_ = nullptr; });
}

// See the fields: a transform fills a pool class of three whole lines, the
// third holding what a move reads (the padding before it is sized for 64-bit
// builds; the transform test checks where the fields lie).
static_assert(sizeof(void*) != 8 || sizeof(Transform) == 192);

// Recurses through the whole subtree, since a move shifts the world values of each descendant. The
// count rises once per transform: moving a parent with two leaf children adds 3.
void Transform::MarkChanged() {
    ++changeCount_;
    hasChanged_ = true;
    ForEachWatch([](TransformWatch& watch) { watch.Queue(); });
    if (hasChildren_)
        for (Transform* child : children_)
            child->MarkChanged();
}

void Transform::AddWatch(TransformWatch& watch) {
    if (firstWatch_ == nullptr) {
        firstWatch_ = &watch;
        return;
    }
    if (moreWatches_ == nullptr) moreWatches_ = std::make_unique<WatchList>();
    moreWatches_->push_back(&watch);
    hasMoreWatches_ = true;
}

// The list of further watches is never left empty: it goes with its last one.
void Transform::RemoveWatch(TransformWatch& watch) {
    // Without a list only the first watch can match; a watch that is not registered is ignored.
    if (moreWatches_ == nullptr) {
        if (firstWatch_ == &watch) firstWatch_ = nullptr;
        return;
    }
    // With A first and B, C in the list, removing A leaves B first and C in the list, while
    // removing B leaves A first.
    if (firstWatch_ == &watch) {
        // The next in order takes the first place.
        firstWatch_ = moreWatches_->front();
        moreWatches_->erase(moreWatches_->begin());
    } else {
        std::erase(*moreWatches_, &watch);
    }
    // The branch above calls front() without a check, so an empty list must not remain.
    if (moreWatches_->empty()) {
        moreWatches_.reset();
        hasMoreWatches_ = false;
    }
}

void Transform::AddChild(std::size_t index, Transform& child) {
    children_.Insert(index, &child);
    hasChildren_ = true;
}

void Transform::RemoveChild(const Transform& child) {
    children_.Remove(&child);
    hasChildren_ = !children_.empty();
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    MarkChanged();
}

// Normalizing on entry keeps rounding from repeated products, as in Rotate, from building up in
// the quaternion's length.
void Transform::SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = rotation.Normalized();
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    MarkChanged();
}

// Needs a parent; Position() tests for one before calling.
Vector3 Transform::ComposedPosition() const {
    return parent_->PointToWorld(localPosition_);
}

// Under an unrotated parent at (10, 0, 0) with scale 2, the world position (14, 0, 0) is stored as
// (2, 0, 0).
void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ == nullptr ? position : parent_->PointToLocal(position));
}

Quaternion Transform::ComposedRotation() const {
    return parent_->Rotation() * localRotation_;
}

// Solves parent * local = rotation for the local part, hence the parent's inverse on the left.
void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(parent_ == nullptr ? rotation
                                        : Quaternion::Inverse(parent_->Rotation()) * rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // One change for both: the local position depends only on the parent.
    if (parent_ == nullptr) {
        localPosition_ = position;
        localRotation_ = rotation.Normalized();
    } else {
        localPosition_ = parent_->PointToLocal(position);
        localRotation_ = (Quaternion::Inverse(parent_->Rotation()) * rotation).Normalized();
    }
    MarkChanged();
}

Vector3 Transform::LossyScale() const {
    if (parent_ == nullptr) return localScale_;
    return Vector3::Scale(parent_->LossyScale(), localScale_);
}

void Transform::SetRight(const Vector3& direction) {
    SetRotation(Quaternion::FromToRotation(Vector3::Right(), direction));
}
void Transform::SetUp(const Vector3& direction) {
    SetRotation(Quaternion::FromToRotation(Vector3::Up(), direction));
}
void Transform::SetForward(const Vector3& direction) {
    SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
}

// The local matrix stands rightmost, so a point passes through this transform first and then
// through each ancestor. The cost grows with the depth.
Matrix4 Transform::LocalToWorldMatrix() const {
    const Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ == nullptr ? local : parent_->LocalToWorldMatrix() * local;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return LocalToWorldMatrix().Inverse();
}

Vector3 Transform::PointToWorld(const Vector3& point) const {
    return LocalToWorldMatrix().MultiplyPoint3x4(point);
}
Vector3 Transform::PointToLocal(const Vector3& point) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(point);
}
Vector3 Transform::DirectionToWorld(const Vector3& direction) const {
    return Rotation() * direction;
}
Vector3 Transform::DirectionToLocal(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}
Vector3 Transform::VectorToWorld(const Vector3& vector) const {
    return LocalToWorldMatrix().MultiplyVector(vector);
}
Vector3 Transform::VectorToLocal(const Vector3& vector) const {
    return WorldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (parent_ != nullptr) {
        TranslateChild(translation, relativeTo);
        return;
    }
    // A root's world values are its local ones (the moves of every walker).
    localPosition_ =
        localPosition_ + (relativeTo == Space::Self ? localRotation_ * translation : translation);
    MarkChanged();
}

// Works in world units and lets SetPosition convert back: under a parent of scale 2, a step of 1
// changes the local position by 0.5.
void Transform::TranslateChild(const Vector3& translation, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? Rotation() * translation : translation));
}

void Transform::Rotate(const Vector3& eulerAngles, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self) {
        // A turn multiplied on the right acts about the transform's own axes; on the left, as
        // below, about the world's.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
    }
}

void Transform::RotateAbout(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the pivot: half a turn about the y axis through (1, 0, 0) takes (3, 0,
    // 0) to (-1, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - Position();
    if (direction == Vector3::Zero()) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.Position(), worldUp);
}

// Only unlinks: the local values stay and MarkChanged is not called, which SetParent does once the
// new link is in place.
void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    ++hierarchyChangeCount_;
    parent_->RemoveChild(*this);
    parent_ = nullptr;
}

// Activity is refreshed and OnParentChanged called last, when the link, the scene and the local
// values are final.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is true for the transform itself, so one test covers both itself and its
    // descendants. A cycle would make the walks up parent_ endless.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error(CYCLIC_PARENT, this);
        return;
    }
    // Read before detaching, because without a parent these would return the local values.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent != nullptr) {
        parent->AddChild(parent->children_.size(), *this);
        // A child lives in its parent's scene.
        const SceneId scene = parent->GetEntity().Scene();
        // Walks the subtree with an explicit stack, so every descendant changes scene too.
        // Becoming a root leaves the scene as it is.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->GetEntity().scene_ = scene;
            stack.insert(stack.end(), t->children_.begin(), t->children_.end());
        }
    }
    if (worldPositionStays) {
        localPosition_ = parent == nullptr ? position : parent->PointToLocal(position);
        localRotation_ =
            parent == nullptr ? rotation : Quaternion::Inverse(parent->Rotation()) * rotation;
        // A world scale of 6 under a parent of world scale 2 becomes a local scale of 3.
        const Vector3 parentScale = parent == nullptr ? Vector3::One() : parent->LossyScale();
        localScale_ =
            Vector3(SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                    SafeDivide(scale.z, parentScale.z));
    }
    // Counted here as well because DetachFromParent counts only when there was an old parent.
    ++hierarchyChangeCount_;
    MarkChanged();
    GetWorld().RefreshActivity(GetEntity());
    OnParentChanged();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                    siblings.begin());
}

// The transform is taken out first, so the index refers to the list without it: in A, B, C, moving
// A to 1 gives B, A, C. No world value changes, so MarkChanged is not needed.
void Transform::SetSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) return;
    parent_->RemoveChild(*this);
    parent_->AddChild(index, *this);
    ++hierarchyChangeCount_;
}

// Matches one path segment per level: "a/b" looks for a child "a" and searches it for "b".
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->GetEntity().Destroying() || child->GetEntity().Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A miss goes on to the next sibling, so with two children named "a" the path "a/b" is
        // found even if only the second has a "b".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace platform
