#pragma once
// Builds the entities of one parsed content file (a scene or a template) in two
// passes: first the whole tree (entities, transforms, components, copies of
// templates), then every component's fields, so that a reference may name any
// entity of the file, before or after it. Hooks are held back by the caller
// until the whole file exists.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/detail/id_table.h"
#include "platform/core/reflection.h"
#include "platform/json/json_node.h"

namespace platform {

class ContentLibrary;
class Entity;
class JsonDocument;
class Transform;
class World;

namespace detail {

class FileLoader final : public FieldReadContext {
  public:
    FileLoader(ContentLibrary& library, std::string file, const JsonDocument& document);

    // Every root entity of a scene file, into the world's current scene.
    void BuildScene();
    // The one root entity of a template file, as a template of the world; the
    // root is entered in the library's cache as soon as it exists, so that
    // references to this template from inside it resolve. Null when the file
    // has no usable root.
    Entity* BuildTemplate();
    // Fields of an object outside any entity tree (a named asset).
    void ReadObjectFields(Object& object, const TypeInfo& type, const JsonNode& fields);

    Object* ResolveReference(const JsonNode& value, const FieldCodec& codec) override;
    int LayerByName(std::string_view name) const override;
    void Error(const JsonNode& where, std::string_view reason) override;

  private:
    struct PendingFields {
        Component* component;
        JsonNode fields;
    };

    bool CheckTopLevel(const JsonNode& root);
    Entity* BuildEntity(const JsonNode& node, Transform* parent, bool templateRoot);
    Entity* BuildCopy(const JsonNode& node, const JsonNode& templateName, Transform* parent);
    void ApplyEntityKeys(Entity& entity, const JsonNode& node, bool isCopy);
    void BuildComponents(Entity& entity, const JsonNode& list, bool isCopy);
    Component* AddComponent(Entity& entity, const TypeInfo& type, const JsonNode& item);
    void BuildChildren(Entity& entity, const JsonNode& list);
    void RegisterId(const JsonNode& id, Entity& entity);
    bool IdKey(const JsonNode& id, std::string& key);
    void ReadPendingFields();
    Object* PickTarget(Entity& entity, const JsonNode& reference, const FieldCodec& codec);
    const TypeInfo* ComponentType(const JsonNode& typeNode);

    ContentLibrary& library_;
    World& world_;
    std::string file_;
    const JsonDocument& document_;
    IdTable ids_;
    std::vector<PendingFields> pending_;
};

}  // namespace detail
}  // namespace platform
