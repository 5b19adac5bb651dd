/*
 * Builds an entity around its transform and passes on changes of layer, activity and components to
 * the transform's watchers or the world. Both constructors go through AttachComponent, which links
 * a component to its entity before the world hears of it.
 */
#include "platform/core/entity.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace platform {
namespace {
constexpr std::string_view BAD_LAYER =
    "A layer must be between 0 and 31; the layer is left unchanged.";
}

Entity::Entity(World& world, std::string name, SceneId scene)
    : Entity(world, std::move(name), scene, std::make_unique<Transform>(),
             detail::TypeKeyOf<Transform>(), TypeInfoFor<Transform>()) {}

Entity::Entity(World& world, std::string name, SceneId scene, std::unique_ptr<Transform> transform,
               const void* transformTypeKey, const TypeInfo* transformType)
    : world_(&world), scene_(scene) {
    Object::SetName(std::move(name));
    // Set before attaching, because AttachComponent copies this pointer into the component, here
    // the transform itself, and the move empties `transform`.
    transform_ = transform.get();
    AttachComponent(std::move(transform), transformTypeKey, 0, transformType);
}

Entity::~Entity() = default;

void Entity::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::COUNT) {
        Log::Error(BAD_LAYER, this);
        return;
    }
    if (layer_ == layer) return;
    ++layerChangeCount_;
    layer_ = layer;
    // Systems that watch the transform filter by layer too.
    GetTransform().ForEachWatch([](TransformWatch& watch) { watch.Queue(); });
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    world_->RefreshActivity(*this);
}

Component& Entity::AttachComponent(std::unique_ptr<Component> component, const void* typeKey,
                                   std::uint8_t hooks, const TypeInfo* type) {
    Component& c = *component;
    c.entity_ = this;
    c.transform_ = transform_;
    c.world_ = world_;
    c.typeKey_ = typeKey;
    c.hooks_ = hooks;
    c.type_ = type;
    ForgetLookup();  // the new one may come first for a search of a base type
    components_.push_back(std::move(component));
    // Told last, so the world finds the component linked, typed and owned. `c` survives growth of
    // the vector, which moves only the owning pointers.
    world_->OnComponentAttached(c);
    return c;
}

}  // namespace platform
