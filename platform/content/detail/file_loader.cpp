/*
 * Builds entities from one parsed content document, as a scene or as a template, in two passes.
 * The first walks the entity nodes depth first: it makes or copies entities, applies their keys,
 * attaches components and records ids, but only queues component fields in pending_. The second
 * reads the queued fields once the file's entities and ids exist, so a reference may point forward
 * in the file. References are looked up in ids_ or through the library. Past the top-level check,
 * a bad value is reported and skipped, and the rest still loads.
 */
#include "platform/content/detail/file_loader.h"

#include <string_view>
#include <utility>

#include "platform/content/content_library.h"
#include "platform/core/entity.h"
#include "platform/core/name_suggestion.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/json/json_document.h"
#include "platform/ui/ui_rect.h"

namespace platform::detail {
namespace {

// Component types whose names changed; content written for the old name is
// told which name replaced it.
const char* RenamedComponentType(std::string_view name) {
    static constexpr std::pair<std::string_view, const char*> RENAMED[] = {
        {"Rigidbody", "RigidBody"},
        {"Rigidbody2D", "RigidBody2D"},
    };
    for (const auto& [old, current] : RENAMED)
        if (old == name) return current;
    // Null sends ComponentType() on to suggest the nearest registered name instead.
    return nullptr;
}

constexpr std::string_view DEFAULT_ENTITY_NAME = "Entity";
constexpr std::string_view REFERENCE_FORMS =
    "expected a reference: {\"entity\": id}, {\"template\": file}, {\"asset\": name} or null";

std::string Quoted(std::string_view text) {
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

}  // namespace

FileLoader::FileLoader(ContentLibrary& library, std::string file, const JsonDocument& document)
    : library_(library), world_(library.GetWorld()), file_(std::move(file)), document_(document) {}

void FileLoader::Error(const JsonNode& where, std::string_view reason) {
    library_.report_.Add(file_, where, reason);
}

// ApplyEntityKeys() takes a negative result as an unknown layer name.
int FileLoader::LayerByName(std::string_view name) const {
    return world_.GetLayers().NameToLayer(name);
}

// False means there is nothing to build: the root is no object or has no "entities" array. Unknown
// keys beside "entities" are reported but don't make it fail.
bool FileLoader::CheckTopLevel(const JsonNode& root) {
    if (!root.IsObject()) {
        Error(root, "expected an object with the file's \"entities\"");
        return false;
    }
    for (std::size_t i = 0; i < root.Size(); ++i)
        if (root.MemberName(i) != "entities")
            Error(root.MemberValue(i), "unknown key " + Quoted(root.MemberName(i)));
    const JsonNode entities = root["entities"];
    if (!entities.IsArray()) {
        Error(entities, "expected \"entities\" as an array of entities");
        return false;
    }
    return true;
}

void FileLoader::BuildScene() {
    const JsonNode root = document_.Root();
    if (!CheckTopLevel(root)) return;
    const JsonNode entities = root["entities"];
    // Counts the top-level entities only; ids on nested children come on top of this.
    ids_.Reserve(entities.Size());
    for (std::size_t i = 0; i < entities.Size(); ++i)
        BuildEntity(entities.At(i), nullptr, false);
    // Has to follow the whole loop: a field of the first entity may name the id of the last one,
    // which is registered only when that entity is built.
    ReadPendingFields();
}

// Returns null if the file has no usable root entity. Extra roots are reported one by one, and the
// first is still built.
Entity* FileLoader::BuildTemplate() {
    const JsonNode root = document_.Root();
    if (!CheckTopLevel(root)) return nullptr;
    const JsonNode entities = root["entities"];
    if (entities.Size() == 0) {
        Error(entities, "a template has one root entity; this one has none");
        return nullptr;
    }
    for (std::size_t i = 1; i < entities.Size(); ++i)
        Error(entities.At(i), "a template has one root entity; this one is skipped");
    Entity* entity = BuildEntity(entities.At(0), nullptr, true);
    ReadPendingFields();
    return entity;
}

// For an object that is not a component in this document's entities. Its fields are read at once,
// not queued, so an {"entity": id} in them can only find ids this loader has registered by then.
void FileLoader::ReadObjectFields(Object& object, const TypeInfo& type, const JsonNode& fields) {
    ReadFields(type, object, fields, *this);
}

// Null means the node gave no entity, and its components and children are dropped with it.
// BuildScene() and BuildChildren() ignore the result, so the node's siblings are still built.
Entity* FileLoader::BuildEntity(const JsonNode& node, Transform* parent, bool templateRoot) {
    if (!node.IsObject()) {
        Error(node, "expected an entity (an object)");
        return nullptr;
    }
    if (const JsonNode templateName = node["template"]; templateName.Exists()) {
        // Only the root is refused: BuildChildren() passes false for templateRoot, so entities
        // below a template's root may be copies of other templates.
        if (templateRoot) {
            Error(templateName, "a template's root entity can't be a copy of another template");
            return nullptr;
        }
        return BuildCopy(node, templateName, parent);
    }
    // A name that is not a string is reported, and the entity keeps this default.
    std::string name(DEFAULT_ENTITY_NAME);
    if (const JsonNode nameNode = node["name"]; nameNode.Exists()) {
        if (const auto text = nameNode.AsString()) {
            name = std::string(*text);
        } else {
            Error(nameNode, "expected the entity's name as a string");
        }
    }
    // An entity with a "rect" is made with a UI rectangle as its transform.
    const bool rect = node["rect"].Exists();
    // The kind of transform is settled here, at creation; ApplyEntityKeys() later fills in a
    // UiRect but never turns a plain transform into one.
    Entity& entity = templateRoot ? (rect ? world_.CreateTemplate<UiRect>(std::move(name))
                                          : world_.CreateTemplate(std::move(name)))
                                  : (rect ? world_.CreateEntity<UiRect>(std::move(name))
                                          : world_.CreateEntity(std::move(name)));
    // Parented before anything is attached, so that nothing of a template
    // entity counts as part of the running scene even for a moment.
    if (parent != nullptr) entity.GetTransform().SetParent(parent, false);
    // Recorded before the entity's keys are applied, and so before its children are built or
    // fields read: whatever loads in the meantime already finds this root under the file's name.
    if (templateRoot) library_.templates_[file_].root = Ref<Entity>(entity);
    ApplyEntityKeys(entity, node, false);
    return &entity;
}

// Copies the template's root under the parent, then applies the node's own keys on top as
// overrides. Keys the node leaves out keep what the template gave them.
Entity* FileLoader::BuildCopy(const JsonNode& node, const JsonNode& templateName,
                              Transform* parent) {
    const auto name = templateName.AsString();
    if (!name) {
        Error(templateName, "expected the template's file name as a string");
        return nullptr;
    }
    Entity* source = library_.LoadTemplateImpl(ContentLibrary::NormalizeName(*name), nullptr, file_,
                                               &templateName, true);
    // The whole node is dropped here, its children and ids included, so references to those ids
    // are later reported as having no entity.
    if (source == nullptr) return nullptr;
    Entity& copy = world_.Copy(*source, parent);
    ApplyEntityKeys(copy, node, true);
    return &copy;
}

// Simple keys are applied in the order the file has them. "rect", "components" and "children" are
// only remembered in the loop and handled after it in a fixed order, so their place in the file
// makes no difference.
void FileLoader::ApplyEntityKeys(Entity& entity, const JsonNode& node, bool isCopy) {
    JsonNode components;
    JsonNode children;
    JsonNode rect;
    Transform& transform = entity.GetTransform();
    for (std::size_t i = 0; i < node.Size(); ++i) {
        const std::string_view key = node.MemberName(i);
        const JsonNode value = node.MemberValue(i);
        if (key == "id") {
            RegisterId(value, entity);
        } else if (key == "name") {
            // For an entity that is no copy, BuildEntity() has already read the name; reading it
            // again would report a bad one twice.
            if (isCopy) {
                if (const auto text = value.AsString()) {
                    entity.SetName(std::string(*text));
                } else {
                    Error(value, "expected the entity's name as a string");
                }
            }
        } else if (key == "template") {
            // handled by BuildEntity
        } else if (key == "tag") {
            const auto tag = value.AsString();
            if (!tag) {
                Error(value, "expected the tag as a string");
            } else if (!library_.IsKnownTag(*tag)) {
                Error(value, "unknown tag " + Quoted(*tag));
            } else {
                entity.SetTag(std::string(*tag));
            }
        } else if (key == "layer") {
            // A string is looked up as a name, even if it looks like a number: "layer": 3 sets
            // layer 3, while "layer": "3" needs a layer named 3. The number 32 is out of range and
            // is reported.
            if (const auto layerName = value.AsString()) {
                const int layer = LayerByName(*layerName);
                if (layer < 0) {
                    Error(value, "unknown layer " + Quoted(*layerName));
                } else {
                    entity.SetLayer(layer);
                }
            } else if (const auto number = value.AsInt(); number && *number >= 0 && *number < 32) {
                entity.SetLayer(*number);
            } else {
                Error(value, "expected a layer name or a layer number from 0 to 31");
            }
        } else if (key == "active") {
            if (const auto active = value.AsBool()) {
                entity.SetActive(*active);
            } else {
                Error(value, "expected true or false");
            }
        } else if (key == "position") {
            Vector3 position;
            // If the value can't be read, the position stays as it was, which for a copy is the
            // template's. Rotation and scale work the same way.
            if (CodecFor<Vector3>().Read(&position, value, *this))
                transform.SetLocalPosition(position);
        } else if (key == "rotation") {
            Quaternion rotation;
            if (CodecFor<Quaternion>().Read(&rotation, value, *this))
                transform.SetLocalRotation(rotation);
        } else if (key == "scale") {
            Vector3 scale;
            if (CodecFor<Vector3>().Read(&scale, value, *this)) transform.SetLocalScale(scale);
        } else if (key == "rect") {
            rect = value;
        } else if (key == "components") {
            components = value;
        } else if (key == "children") {
            children = value;
        } else {
            Error(value, "unknown key " + Quoted(key) + " of an entity");
        }
    }
    // After "position", whose z it keeps; before the children, which lay
    // themselves out in it.
    if (rect.Exists()) {
        // Null happens only for a copy: an entity made from a node with "rect" got a UiRect in
        // BuildEntity(), but a copy has the kind of transform its template's root has.
        if (UiRect* uiRect = UiRect::Of(transform)) {
            uiRect->ReadContent(rect, *this);
        } else {
            Error(rect, "a copy of a template whose root has no \"rect\" can't be given one");
        }
    }
    // Before the children, so a "child" path in a copy's components is searched among what came
    // from the template, not among the children this node adds.
    if (components.Exists()) BuildComponents(entity, components, isCopy);
    if (children.Exists()) BuildChildren(entity, children);
}

// Returns null after reporting why. A type that content can't create still passes, because a copy
// may already have a component of it to override; AddComponent() refuses it when a new one is
// needed.
const TypeInfo* FileLoader::ComponentType(const JsonNode& typeNode) {
    const auto typeName = typeNode.AsString();
    if (!typeName) {
        Error(typeNode, "expected the component's \"type\" (a class name)");
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Find(*typeName);
    if (type == nullptr) {
        std::string message = "unknown component type " + Quoted(*typeName);
        // Asked only once the registry has failed, and ahead of the spelling guess. "Rigidbody2D",
        // when not registered, gives: unknown component type 'Rigidbody2D' (renamed to
        // 'RigidBody2D').
        if (const char* renamed = RenamedComponentType(*typeName)) {
            message += " (renamed to " + Quoted(renamed) + ")";
        } else {
            std::vector<std::string_view> names;
            // Suggests only types that content can create, so following the hint doesn't lead
            // straight to the next error.
            for (const TypeInfo* known : TypeRegistry::All())
                if (known->isComponent && known->create) names.push_back(known->name);
            const std::string nearest = NearestName(*typeName, names);
            if (!nearest.empty()) message += " (did you mean " + Quoted(nearest) + "?)";
        }
        Error(typeNode, message);
        return nullptr;
    }
    // Compares with exactly these two types, and keeps a component list from attaching a second
    // transform to an entity.
    if (type == TypeInfoFor<Transform>() || type == TypeInfoFor<UiRect>()) {
        Error(typeNode,
              "the Transform is part of every entity: set its \"position\", \"rotation\" and "
              "\"scale\" on the entity");
        return nullptr;
    }
    if (!type->isComponent) {
        Error(typeNode, Quoted(*typeName) + " is not a component type");
        return nullptr;
    }
    return type;
}

// Handles each item on its own: one that fails is reported and skipped, and the next goes on.
// Components are attached and enabled or disabled here, but their fields wait for
// ReadPendingFields().
void FileLoader::BuildComponents(Entity& entity, const JsonNode& list, bool isCopy) {
    if (!list.IsArray()) {
        Error(list, "expected \"components\" as an array of components");
        return;
    }
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonNode item = list.At(i);
        if (!item.IsObject()) {
            Error(item, "expected a component (an object)");
            continue;
        }
        // An unknown key is reported; the component still loads.
        for (std::size_t k = 0; k < item.Size(); ++k) {
            const std::string_view key = item.MemberName(k);
            if (key == "type" || key == "enabled" || key == "fields" || (isCopy && key == "child"))
                continue;
            Error(item.MemberValue(k), "unknown key " + Quoted(key) + " of a component");
        }
        const TypeInfo* type = ComponentType(item["type"]);
        if (type == nullptr) continue;
        Entity* target = &entity;
        if (const JsonNode child = item["child"]; child.Exists()) {
            const auto path = child.AsString();
            // The path starts at the entity that owns the list. From here on, both the search for
            // an existing component and a new attachment use the child it leads to.
            Transform* found = path ? entity.GetTransform().Find(*path) : nullptr;
            if (found == nullptr) {
                Error(child, path ? Quoted(entity.Name()) + " has no child " + Quoted(*path)
                                  : std::string("expected a child path as a string"));
                continue;
            }
            target = &found->GetEntity();
        }
        Component* component = nullptr;
        // Only a copy looks for an existing component. On a plain entity, two items of the same
        // type attach two components.
        if (isCopy) {
            // A copy's component of that exact type takes the overrides.
            for (std::size_t c = 0; c < target->ComponentCount(); ++c) {
                Component& existing = target->ComponentAt(c);
                // The type must be the same, not a derived one, and the first live match wins; if
                // the template has two of a type, overrides go to the first.
                if (existing.Type() == type && !existing.Destroying()) {
                    component = &existing;
                    break;
                }
            }
        }
        if (component == nullptr) {
            component = AddComponent(*target, *type, item["type"]);
            if (component == nullptr) continue;
        }
        // Applied at once, before the component's fields are read. Without the key, the component
        // keeps the state it has.
        if (const JsonNode enabled = item["enabled"]; enabled.Exists()) {
            if (const auto on = enabled.AsBool()) {
                component->SetEnabled(*on);
            } else {
                Error(enabled, "expected true or false");
            }
        }
        if (const JsonNode fields = item["fields"]; fields.Exists()) {
            if (fields.IsObject()) {
                // The component must still exist when ReadPendingFields() runs, as the entry is
                // used there without a check. Entries keep file order, which is also the order the
                // fields are read in.
                pending_.push_back({component, fields});
            } else {
                Error(fields, "expected \"fields\" as an object of field values by name");
            }
        }
    }
}

// Null only when the type has no create function. The node passed as item serves just to place the
// error; BuildComponents() gives the "type" value.
Component* FileLoader::AddComponent(Entity& entity, const TypeInfo& type, const JsonNode& item) {
    if (!type.create) {
        Error(item, Quoted(type.name) +
                        " can't be created from content: it is abstract or has no default "
                        "constructor");
        return nullptr;
    }
    return &entity.AttachComponent(type.create(), type.typeKey, type.hooks, &type);
}

// Recursion goes through BuildEntity(), with this entity's transform as the parent, so a child can
// have children of its own or be a copy.
void FileLoader::BuildChildren(Entity& entity, const JsonNode& list) {
    if (!list.IsArray()) {
        Error(list, "expected \"children\" as an array of entities");
        return;
    }
    for (std::size_t i = 0; i < list.Size(); ++i)
        BuildEntity(list.At(i), &entity.GetTransform(), false);
}

// Turns an id into the text that ids_ is keyed by, for both registering and looking up. The number
// 7 becomes 7, and the string "7" becomes "7 with just the leading quote, so the two stay
// different ids. Use the key only when this returns true.
bool FileLoader::IdKey(const JsonNode& id, std::string& key) {
    if (id.IsNumber()) {
        // A number must both fit 64 bits and be written as an integer; otherwise control falls
        // through to the error below.
        if (const auto n = id.AsInt64(); n && id.IsIntegerLiteral()) {
            key = std::to_string(*n);
            return true;
        }
    } else if (const auto text = id.AsString()) {
        key.clear();
        key.push_back('"');  // string ids never meet number ids
        key.append(*text);
        return true;
    }
    Error(id, "expected an id as a whole number or a string");
    return false;
}

void FileLoader::RegisterId(const JsonNode& id, Entity& entity) {
    std::string key;
    if (!IdKey(id, key)) return;
    // Insert() hands back the entity that already has the id, or null if it was free. A duplicate
    // is an error of the id alone: the entity itself stays in the scene.
    if (const Entity* used = ids_.Insert(key, entity))
        Error(id, "the id " + id.ToCompactText() + " is already used by " + Quoted(used->Name()) +
                      " in this file");
}

void FileLoader::ReadPendingFields() {
    // Reading a reference to a template may load it, which runs a loader of its
    // own; this file's list is not touched by it.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Component& component = *pending_[i].component;
        ReadFields(*component.Type(), component, pending_[i].fields, *this);
        // Runs right after this component's own fields, so components further down the queue don't
        // have their field values yet when the hook is called.
        if (library_.RunHooks())
            World::Guarded(component, [&component] { component.OnValueChanged(); });
    }
    // Leaves nothing behind that a later call would read a second time.
    pending_.clear();
}

// Returns the object a reference names, or null once the reason is reported. A JSON null is no
// object and would be reported as well, so the caller has to deal with it first.
Object* FileLoader::ResolveReference(const JsonNode& value, const FieldCodec& codec) {
    if (!value.IsObject()) {
        Error(value, REFERENCE_FORMS);
        return nullptr;
    }
    int forms = 0;
    for (std::size_t i = 0; i < value.Size(); ++i) {
        const std::string_view key = value.MemberName(i);
        if (key == "entity" || key == "template" || key == "asset") {
            ++forms;
        } else if (key != "child" && key != "component") {
            Error(value.MemberValue(i), "unknown key " + Quoted(key) + " of a reference");
            return nullptr;
        }
    }
    // Exactly one form must be given: {"entity": 3, "asset": "a"} counts two and {"child": "a"}
    // counts none, and both are reported.
    if (forms != 1) {
        Error(value, REFERENCE_FORMS);
        return nullptr;
    }
    if (const JsonNode asset = value["asset"]; asset.Exists()) {
        const auto name = asset.AsString();
        if (!name) {
            Error(asset, "expected the asset's name as a string");
            return nullptr;
        }
        // An asset has no entity to search in, so these keys could have no effect; they are
        // reported, not ignored.
        if (value.HasMember("child") || value.HasMember("component")) {
            Error(value, "an asset reference takes only the asset's name");
            return nullptr;
        }
        Object* found = library_.FindAsset(*name);
        if (found == nullptr) Error(asset, "no named asset " + Quoted(*name));
        return found;
    }
    Entity* entity = nullptr;
    if (const JsonNode id = value["entity"]; id.Exists()) {
        std::string key;
        // The same key function as in RegisterId(), so number 7 and string "7" stay apart here
        // too.
        if (!IdKey(id, key)) return nullptr;
        entity = ids_.Find(key);
        if (entity == nullptr) {
            Error(id, "no entity with the id " + id.ToCompactText() + " in this file");
            return nullptr;
        }
    } else {
        const JsonNode templateName = value["template"];
        const auto name = templateName.AsString();
        if (!name) {
            Error(templateName, "expected the template's file name as a string");
            return nullptr;
        }
        // The reference gets the loaded template's own root, or something on or below it, where
        // BuildCopy() would make a new entity from it.
        entity = library_.LoadTemplateImpl(ContentLibrary::NormalizeName(*name), nullptr, file_,
                                           &templateName, false);
        if (entity == nullptr) return nullptr;
    }
    if (const JsonNode child = value["child"]; child.Exists()) {
        const auto path = child.AsString();
        Transform* found = path ? entity->GetTransform().Find(*path) : nullptr;
        if (found == nullptr) {
            Error(child, path ? Quoted(entity->Name()) + " has no child " + Quoted(*path)
                              : std::string("expected a child path as a string"));
            return nullptr;
        }
        // From here on the child stands in for the entity, so "component" is looked for on the
        // child alone.
        entity = &found->GetEntity();
    }
    return PickTarget(*entity, value, codec);
}

// Chooses what the field will hold. A "component" key decides by name; without one, the entity
// itself comes first, then its components in order.
Object* FileLoader::PickTarget(Entity& entity, const JsonNode& reference, const FieldCodec& codec) {
    if (const JsonNode componentNode = reference["component"]; componentNode.Exists()) {
        const auto typeName = componentNode.AsString();
        if (!typeName) {
            Error(componentNode, "expected the component's type name as a string");
            return nullptr;
        }
        const TypeInfo* type = TypeRegistry::Find(*typeName);
        for (std::size_t i = 0; i < entity.ComponentCount(); ++i) {
            Component& c = entity.ComponentAt(i);
            if (c.Destroying()) continue;
            // A registered type also matches components derived from it. A name the registry
            // doesn't know is compared with each component's own type name, so such a component
            // can still be found, but only by its exact name.
            if (type != nullptr ? type->isInstance(c) : c.TypeName() == *typeName) return &c;
        }
        Error(componentNode, Quoted(entity.Name()) + " has no component " + Quoted(*typeName));
        return nullptr;
    }
    if (codec.ReferenceAccepts(entity)) return &entity;
    // Lets a reference leave out "component": for a field that takes a RigidBody, {"entity": 4}
    // gives the first live component of entity 4 that the codec accepts. To reach another one that
    // also fits, the file has to name its type.
    for (std::size_t i = 0; i < entity.ComponentCount(); ++i) {
        Component& c = entity.ComponentAt(i);
        if (!c.Destroying() && codec.ReferenceAccepts(c)) return &c;
    }
    Error(reference,
          Quoted(entity.Name()) + " has nothing that a " + codec.TypeLabel() + " can hold");
    return nullptr;
}

}  // namespace platform::detail
