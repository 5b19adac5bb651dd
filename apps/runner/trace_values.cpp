/*
 * Names objects in the trace by display names: EntityPath climbs the transform parents, and
 * WriteReference puts that path, or an asset's name, into a small JSON object.
 */
#include "apps/runner/trace_values.h"

#include <vector>

#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/json/json_writer.h"

using namespace platform;

namespace runner {

std::string EntityPath(const Entity& entity) {
    std::vector<const Entity*> chain;
    // Collects from the entity up to its root, so the chain is read backwards below: Gun, Base,
    // Turret gives Turret/Base/Gun.
    for (const Transform* t = &entity.GetTransform(); t != nullptr; t = t->Parent())
        chain.push_back(&t->GetEntity());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->DisplayName();
    }
    return path;
}

void TraceReferenceWriter::WriteReference(JsonWriter& w, const Object* object) const {
    if (object == nullptr) {
        w.Null();
        return;
    }
    const auto* component = dynamic_cast<const Component*>(object);
    const auto* entity =
        component != nullptr ? &component->GetEntity() : dynamic_cast<const Entity*>(object);
    w.StartObject();
    // What is neither a component nor an entity is written as an asset.
    if (entity == nullptr) {
        w.Key("asset");
        w.String(object->Name());
    } else {
        w.Key("entity");
        w.String(EntityPath(*entity));
        if (component != nullptr) {
            w.Key("component");
            w.String(component->TypeName());
        }
    }
    w.EndObject();
}

}  // namespace runner
