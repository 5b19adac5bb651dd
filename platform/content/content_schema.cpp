// The content schema. Problem: an editor needs the file forms that the loaders
// accept, with the fields of every registered type. Assumptions: the loaders'
// forms (project.cpp, detail/file_loader.cpp, reflection_json.cpp,
// input_timeline_json.cpp) are the truth; the schema is as strict as they are
// about keys (unknown keys are errors there, so `additionalProperties` is false
// here) and a little looser about values that only the loader can judge (a
// reference's target, a layer name, a key name's case). Algorithm: one
// definition per registered component, asset and record type, chosen in a
// component object by its "type" through if/then, so that an editor reports
// a misspelt field against the right type. Data: written straight to JSON.
#include "platform/content/content_schema.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/input/key_code.h"
#include "platform/json/json_writer.h"

namespace platform {
namespace {

// This dialect lets other members stand beside "$ref". Described relies on that when it adds a
// field's own description to a shared definition.
constexpr std::string_view DIALECT = "https://json-schema.org/draft/2020-12/schema";

// DefName("fields", "Cannon") gives "fields.Cannon". The prefix keeps a type's fields apart from
// its component definition, and both apart from fixed names such as "entity". Writers of
// definitions and of references must both build names here, or the references point at nothing.
std::string DefName(std::string_view prefix, std::string_view type) {
    return std::string(prefix) + "." + std::string(type);
}

// Writes the schema in one forward pass, straight to the output, with no tree in between. The
// helpers come in two kinds. Ref, Simple, Numbers, StringArray, Described and Value write one
// complete value and belong after a key or inside an array. Type, Description, Closed and Names
// write members into an object that the caller has opened and must close. Mixing up the two kinds
// gives malformed JSON.
class SchemaWriter {
  public:
    explicit SchemaWriter(std::string& out) : w_(out, 2) {}

    void Document() {
        // The two lists must be filled before any definition is written: Project reads the assets
        // and Common, through Entity, reads the components. Filled later, the allowed "type" names
        // would come out empty.
        std::vector<const TypeInfo*> types = TypeRegistry::All();
        for (const TypeInfo* t : types) {
            // A component without a create function gets no component definition and is not
            // offered as a "type", though its fields are still defined below. Records land in
            // neither list; they are reached only through the fields that hold them.
            if (t->isComponent && t->create) components_.push_back(t);
            if (!t->isComponent && !t->isRecord && t->createAsset) assets_.push_back(t);
        }
        w_.StartObject();
        w_.Key("$schema");
        w_.String(DIALECT);
        w_.Key("$id");
        // The host ends in a top-level name reserved never to resolve, so this identifies the
        // schema and is not a place to fetch it from.
        w_.String("https://game-logic.invalid/content.schema.json");
        w_.Key("title");
        w_.String("Game content: a project, a scene or template, or an input timeline");
        w_.Key("anyOf");
        w_.StartArray();
        // The three forms exclude each other in practice because each is closed at its top level:
        // a file with "entities" fits only the scene form and one with "events" only the input
        // form. An empty object fits the project form, which requires nothing.
        for (const char* kind : {"project", "scene", "input"})
            Ref(std::string("#/$defs/") + kind);
        w_.EndArray();
        w_.Key("$defs");
        w_.StartObject();
        Project();
        Scene();
        Input();
        Common();
        // Goes over all registered types, not just the two lists, because record fields also refer
        // to a "fields" definition by type name. Component definitions follow separately and refer
        // back to these; the order of definitions does not matter to a reader of the schema.
        for (const TypeInfo* t : types) {
            w_.Key(DefName("fields", t->name));
            Fields(*t);
        }
        for (const TypeInfo* t : components_) {
            w_.Key(DefName("component", t->name));
            Component(*t);
        }
        w_.EndObject();
        w_.EndObject();
    }

  private:
    // Writes a whole object holding nothing but the reference. Use Described where the place needs
    // a description of its own.
    void Ref(std::string_view to) {
        w_.StartObject();
        w_.Key("$ref");
        w_.String(to);
        w_.EndObject();
    }
    void Type(std::string_view type) {
        w_.Key("type");
        w_.String(type);
    }
    void Description(std::string_view text) {
        // Fields without documentation pass an empty text; leaving the member out keeps empty
        // descriptions out of the schema.
        if (text.empty()) return;
        w_.Key("description");
        w_.String(text);
    }
    // Closes the object to keys that are not in the "properties" written beside it. JSON Schema
    // looks only at the same schema object, so keys named in an "allOf" or "then" branch do not
    // count: each closed object has to list every key it accepts itself.
    void Closed() {
        w_.Key("additionalProperties");
        w_.Bool(false);
    }
    void Simple(std::string_view type, std::string_view description = {}) {
        w_.StartObject();
        Type(type);
        Description(description);
        w_.EndObject();
    }
    void Names(const std::vector<std::string_view>& names) {
        w_.Key("enum");
        w_.StartArray();
        for (std::string_view n : names)
            w_.String(n);
        w_.EndArray();
    }
    // An array whose length lies from min to max, both included; equal bounds fix the length. For
    // a rotation, 3 to 4 accepts [0, 90, 0] and [0, 0, 0, 1] but not [0, 90]. The items are
    // checked for being numbers only, so any limits on their values stand in the description.
    void Numbers(std::size_t min, std::size_t max, std::string_view description) {
        w_.StartObject();
        Type("array");
        Description(description);
        w_.Key("items");
        Simple("number");
        w_.Key("minItems");
        w_.Uint64(min);
        w_.Key("maxItems");
        w_.Uint64(max);
        w_.EndObject();
    }
    void StringArray(std::string_view description) {
        w_.StartObject();
        Type("array");
        Description(description);
        w_.Key("items");
        Simple("string");
        w_.EndObject();
    }

    // The definitions every file kind uses.
    void Common() {
        w_.Key("vector2");
        Numbers(2, 2, "[x, y]");
        w_.Key("vector3");
        Numbers(3, 3, "[x, y, z]");
        w_.Key("rotation");
        Numbers(3, 4, "Euler angles [x, y, z] in degrees, or a quaternion [x, y, z, w]");
        w_.Key("color");
        Numbers(3, 4, "[r, g, b] or [r, g, b, a], each from 0 to 1");
        w_.Key("rect");
        Numbers(4, 4, "[x, y, width, height]");
        w_.Key("layer");
        w_.StartObject();
        Description("a layer by name (the project names them) or by number from 0 to 31");
        // A name passes as any string, because the names come from the project file, which a
        // schema for a single file cannot look into. Numbers are checked here: 31 passes, 32 does
        // not.
        w_.Key("anyOf");
        w_.StartArray();
        Simple("string");
        w_.StartObject();
        Type("integer");
        w_.Key("minimum");
        w_.Int64(0);
        w_.Key("maximum");
        w_.Int64(31);
        w_.EndObject();
        w_.EndArray();
        w_.EndObject();
        w_.Key("reference");
        Reference();
        w_.Key("entity");
        Entity();
    }

    void Reference() {
        w_.StartObject();
        Description(
            "a reference: {\"entity\": id} of the same file, {\"template\": file} or {\"asset\": "
            "name}, with \"child\": \"a/b\" for a descendant and \"component\": \"Type\" for a "
            "component; or null");
        w_.Key("anyOf");
        w_.StartArray();
        Simple("null");
        w_.StartObject();
        Type("object");
        w_.Key("properties");
        w_.StartObject();
        w_.Key("entity");
        w_.StartObject();
        // A list of types means either one is accepted. The same pair is used for an entity's
        // "id", so that every identifier that can be given can also be referred to.
        w_.Key("type");
        w_.StartArray();
        w_.String("integer");
        w_.String("string");
        w_.EndArray();
        w_.EndObject();
        for (const char* key : {"template", "asset", "child", "component"}) {
            w_.Key(key);
            Simple("string");
        }
        w_.EndObject();
        Closed();
        // Refuses {}; a field that refers to nothing is written as null, the first alternative.
        w_.Key("minProperties");
        w_.Int64(1);
        w_.EndObject();
        w_.EndArray();
        w_.EndObject();
    }

    void Entity() {
        w_.StartObject();
        Type("object");
        Description("an entity; with \"template\", a copy of that template whose keys override it");
        w_.Key("properties");
        w_.StartObject();
        w_.Key("id");
        w_.StartObject();
        Description("unique in the file; what references name");
        w_.Key("type");
        w_.StartArray();
        w_.String("integer");
        w_.String("string");
        w_.EndArray();
        w_.EndObject();
        w_.Key("name");
        Simple("string");
        w_.Key("template");
        Simple("string", "a template file, relative to the project's folder");
        w_.Key("tag");
        Simple("string", "\"Untagged\" or one of the project's tags");
        w_.Key("layer");
        Ref("#/$defs/layer");
        w_.Key("active");
        Simple("boolean");
        w_.Key("position");
        Ref("#/$defs/vector3");
        w_.Key("rotation");
        Ref("#/$defs/rotation");
        w_.Key("scale");
        Ref("#/$defs/vector3");
        // An entity with a "rect" is made with a UI rectangle as its transform.
        w_.Key("rect");
        w_.StartObject();
        Type("object");
        Description("a UI rectangle: the entity's transform is a UiRect");
        w_.Key("properties");
        w_.StartObject();
        for (const char* key :
             {"anchoredPosition", "sizeDelta", "anchorMin", "anchorMax", "pivot"}) {
            w_.Key(key);
            Ref("#/$defs/vector2");
        }
        w_.EndObject();
        Closed();
        w_.EndObject();
        w_.Key("components");
        w_.StartObject();
        Type("array");
        w_.Key("items");
        // Written in place, as entities are the only users. The choice lists every component, so
        // its length grows with the registry, but it appears once because nested entities come
        // back here by reference.
        ComponentChoice();
        w_.EndObject();
        w_.Key("children");
        w_.StartObject();
        Type("array");
        w_.Key("items");
        // Entities nest to any depth, so the definition refers to itself. Calling Entity() here to
        // write the children in place would never end.
        Ref("#/$defs/entity");
        w_.EndObject();
        w_.EndObject();
        Closed();
        w_.EndObject();
    }

    // A component object: its "type" names a registered component, which
    // chooses the definition of the rest.
    void ComponentChoice() {
        w_.StartObject();
        Type("object");
        // Needed for the choice below as well as for the check itself. A "properties" test passes
        // when the member is absent, so without "type" every "if" would hold and all the component
        // definitions would apply at once.
        w_.Key("required");
        w_.StartArray();
        w_.String("type");
        w_.EndArray();
        w_.Key("properties");
        w_.StartObject();
        w_.Key("type");
        w_.StartObject();
        Description("the component's class");
        std::vector<std::string_view> names;
        for (const TypeInfo* t : components_)
            names.push_back(t->name);
        Names(names);
        w_.EndObject();
        w_.EndObject();
        w_.Key("allOf");
        w_.StartArray();
        // One branch per component. For a "Cannon" only its own branch holds and the others have
        // no effect. A misspelt type matches no branch, so the editor reports just the bad name
        // and not a list of unknown fields besides.
        for (const TypeInfo* t : components_)
            IfTypeThen(t->name, "#/$defs/" + DefName("component", t->name));
        w_.EndArray();
        w_.EndObject();
    }

    // The condition looks at "type" alone. When it holds, the whole component object is checked
    // against the referenced definition, so that definition has to accept "type" too, as Component
    // does.
    void IfTypeThen(std::string_view type, const std::string& ref) {
        w_.StartObject();
        w_.Key("if");
        w_.StartObject();
        w_.Key("properties");
        w_.StartObject();
        w_.Key("type");
        w_.StartObject();
        w_.Key("const");
        w_.String(type);
        w_.EndObject();
        w_.EndObject();
        w_.EndObject();
        w_.Key("then");
        Ref(ref);
        w_.EndObject();
    }

    // Closes the component object on behalf of ComponentChoice, which leaves its own object open.
    // Any key to be allowed on components therefore has to be added here. "child" is accepted on
    // every component entry, since whether the entity is a template copy is not visible from
    // inside the entry.
    void Component(const TypeInfo& t) {
        w_.StartObject();
        Type("object");
        w_.Key("properties");
        w_.StartObject();
        w_.Key("type");
        w_.StartObject();
        w_.Key("const");
        w_.String(t.name);
        w_.EndObject();
        w_.Key("enabled");
        Simple("boolean");
        w_.Key("child");
        Simple("string", "on a template copy: the path of the descendant whose component this is");
        w_.Key("fields");
        Ref("#/$defs/" + DefName("fields", t.name));
        w_.EndObject();
        Closed();
        w_.EndObject();
    }

    // Used for components, data assets and records alike. Nothing is listed as required, so a file
    // may give just the fields it wants to set, and an empty object is valid.
    void Fields(const TypeInfo& t) {
        w_.StartObject();
        Type("object");
        Description("the fields of " + t.name);
        w_.Key("properties");
        w_.StartObject();
        for (const FieldInfo& f : t.fields) {
            w_.Key(f.name);
            const FieldKind kind = f.codec->Kind();
            const bool number =
                kind == FieldKind::Int || kind == FieldKind::Float || kind == FieldKind::Double;
            // Limits are written only for single numbers. An Int field with the range 0 to 10
            // becomes an integer with minimum 0 and maximum 10, both ends included. A range on
            // another kind, such as an array of numbers, is not expressed, and the field is
            // written by its kind alone.
            if (f.range && number) {
                // The valid range (TypeBuilder::Field(...).Range): what the
                // component brings a value outside it back into.
                w_.StartObject();
                Type(kind == FieldKind::Int ? "integer" : "number");
                Description(f.doc);
                w_.Key("minimum");
                w_.Double(f.range->min);
                w_.Key("maximum");
                w_.Double(f.range->max);
                w_.EndObject();
            } else {
                Value(*f.codec, f.doc);
            }
        }
        w_.EndObject();
        Closed();
        w_.EndObject();
    }

    // Chooses the schema form by the field's kind. Each case must write exactly one value, since
    // the caller has already written the key. Kinds with a fixed shape refer to the definitions
    // from Common; arrays come back here for their elements. A new kind needs a case of its own,
    // or the key is left without a value.
    void Value(const FieldCodec& codec, std::string_view doc) {
        switch (codec.Kind()) {
            case FieldKind::Bool:
                return Simple("boolean", doc);
            case FieldKind::Int:
                return Simple("integer", doc);
            case FieldKind::Float:
            case FieldKind::Double:
                return Simple("number", doc);
            case FieldKind::String:
                return Simple("string", doc);
            case FieldKind::Enum: {
                w_.StartObject();
                Description(doc);
                std::vector<std::string_view> names;
                for (const auto& [value, name] : codec.EnumEntries())
                    names.push_back(name);
                // An empty "enum" would accept no value at all, so an enumeration without
                // registered names falls back to any string.
                if (names.empty()) {
                    Type("string");
                } else {
                    Names(names);
                }
                w_.EndObject();
                return;
            }
            case FieldKind::Vector2:
                return Described("#/$defs/vector2", doc);
            case FieldKind::Vector3:
            case FieldKind::Vector4:
                return Described("#/$defs/vector3", doc);
            case FieldKind::Quaternion:
                return Described("#/$defs/rotation", doc);
            case FieldKind::Color:
                return Described("#/$defs/color", doc);
            case FieldKind::ColorBytes: {
                w_.StartObject();
                Type("array");
                // The default text spells out the accepted forms; a field's own documentation
                // replaces it and is not added to it. The layer mask and event cases below do the
                // same.
                Description(doc.empty() ? "[r, g, b] or [r, g, b, a], each from 0 to 255" : doc);
                w_.Key("items");
                w_.StartObject();
                Type("integer");
                w_.Key("minimum");
                w_.Int64(0);
                w_.Key("maximum");
                w_.Int64(255);
                w_.EndObject();
                w_.Key("minItems");
                w_.Int64(3);
                w_.Key("maxItems");
                w_.Int64(4);
                w_.EndObject();
                return;
            }
            case FieldKind::Rect:
                return Described("#/$defs/rect", doc);
            case FieldKind::LayerMask: {
                w_.StartObject();
                Description(doc.empty() ? "a 32-bit mask, or an array of layers" : doc);
                w_.Key("anyOf");
                w_.StartArray();
                w_.StartObject();
                Type("integer");
                w_.Key("minimum");
                w_.Int64(0);
                w_.Key("maximum");
                // All 32 bits set, 4294967295. It has to be written as a 64-bit value, because as
                // a signed 32-bit one it would come out as -1, below the minimum.
                w_.Int64(0xFFFFFFFF);
                w_.EndObject();
                w_.StartObject();
                Type("array");
                w_.Key("items");
                Ref("#/$defs/layer");
                w_.EndObject();
                w_.EndArray();
                w_.EndObject();
                return;
            }
            case FieldKind::Array:
                w_.StartObject();
                Type("array");
                Description(doc);
                // The element is written by the same rules, so arrays of arrays or of records work
                // at any depth. It gets no description, as the documentation belongs to the array.
                // Without element information any items are accepted.
                if (const FieldCodec* element = codec.Element()) {
                    w_.Key("items");
                    Value(*element, {});
                }
                w_.EndObject();
                return;
            case FieldKind::Record:
                // Refers to the record's fields by name instead of writing them in place, which
                // also lets a record contain its own type without endless recursion. The record
                // has to be among the registry's types, because Document writes "fields"
                // definitions for those only.
                if (const TypeInfo* record = codec.Record())
                    return Described("#/$defs/" + DefName("fields", record->name), doc);
                return Simple("object", doc);
            case FieldKind::Reference:
                return Described("#/$defs/reference", doc.empty() ? codec.TypeLabel() : doc);
            case FieldKind::Event:
                w_.StartObject();
                Type("array");
                Description(doc.empty() ? "listeners, each an operation of a component" : doc);
                w_.Key("items");
                w_.StartObject();
                Type("object");
                // Only the operation must be present; the target and the fixed argument may be
                // left out.
                w_.Key("required");
                w_.StartArray();
                w_.String("operation");
                w_.EndArray();
                w_.Key("properties");
                w_.StartObject();
                w_.Key("target");
                Ref("#/$defs/reference");
                w_.Key("operation");
                Simple("string", "an operation of the target's type");
                // At most one fixed argument, which also picks among overloads.
                w_.Key("int");
                Simple("integer", "a fixed argument");
                w_.Key("float");
                Simple("number", "a fixed argument");
                w_.Key("bool");
                Simple("boolean", "a fixed argument");
                w_.Key("string");
                Simple("string", "a fixed argument");
                w_.EndObject();
                Closed();
                w_.EndObject();
                w_.EndObject();
                return;
        }
    }

    // With an empty description this gives the same object as Ref, so callers need not check for
    // missing documentation.
    void Described(const std::string& ref, std::string_view doc) {
        w_.StartObject();
        w_.Key("$ref");
        w_.String(ref);
        Description(doc);
        w_.EndObject();
    }

    void Scene() {
        w_.Key("scene");
        w_.StartObject();
        Type("object");
        Description("a scene or template file (a template has one root entity)");
        // Templates share this form. That a template has exactly one root entity depends on how
        // the file is used, so it appears in the description and not as a limit on the array.
        w_.Key("required");
        w_.StartArray();
        w_.String("entities");
        w_.EndArray();
        w_.Key("properties");
        w_.StartObject();
        w_.Key("entities");
        w_.StartObject();
        Type("array");
        w_.Key("items");
        Ref("#/$defs/entity");
        w_.EndObject();
        w_.EndObject();
        Closed();
        w_.EndObject();
    }

    // No "required" list: every project setting may be left out. The object is closed at the end,
    // so a new project key must be added here before an editor accepts it.
    void Project() {
        w_.Key("project");
        w_.StartObject();
        Type("object");
        Description("a project: the build list, layers, tags, named assets and settings");
        w_.Key("properties");
        w_.StartObject();
        w_.Key("productName");
        Simple("string");
        w_.Key("scenes");
        w_.StartObject();
        Type("array");
        Description("the build list, in build index order");
        w_.Key("items");
        w_.StartObject();
        // A scene is either a plain file name or an object, where "file" is required and "name"
        // may be left out.
        w_.Key("anyOf");
        w_.StartArray();
        Simple("string", "a scene file; its name is the file's stem");
        w_.StartObject();
        Type("object");
        w_.Key("required");
        w_.StartArray();
        w_.String("file");
        w_.EndArray();
        w_.Key("properties");
        w_.StartObject();
        w_.Key("name");
        Simple("string");
        w_.Key("file");
        Simple("string");
        w_.EndObject();
        Closed();
        w_.EndObject();
        w_.EndArray();
        w_.EndObject();
        w_.EndObject();
        w_.Key("templates");
        StringArray("template files to check and load ahead");
        w_.Key("layers");
        w_.StartObject();
        Type("object");
        Description("layer numbers by name (0 and 2 are built in)");
        // Here the member holds a schema and not false: the keys are names chosen by the project,
        // so any key is allowed and its value is checked. {"Enemies": 8} passes and {"Enemies":
        // 32} does not. Closed must not be used in this object, as it would write the same key a
        // second time.
        w_.Key("additionalProperties");
        w_.StartObject();
        Type("integer");
        w_.Key("minimum");
        w_.Int64(0);
        w_.Key("maximum");
        w_.Int64(31);
        w_.EndObject();
        w_.EndObject();
        w_.Key("tags");
        StringArray("the tags content may use besides \"Untagged\"");
        w_.Key("qualityLevels");
        StringArray("quality level names, in order");
        w_.Key("assets");
        Assets();
        w_.Key("inputAxes");
        InputAxes();
        w_.Key("shippedData");
        w_.StartObject();
        Description("{\"folder\": path} or {\"package\": zip file, \"inside\": folder}");
        w_.Key("anyOf");
        w_.StartArray();
        // Each form is closed, so an object with both "folder" and "package" fits neither. In the
        // second form "inside" may be left out, but it is not accepted without "package".
        ClosedStrings({"folder"}, {"folder"});
        ClosedStrings({"package", "inside"}, {"package"});
        w_.EndArray();
        w_.EndObject();
        w_.Key("screen");
        w_.StartObject();
        Type("array");
        Description("[width, height] in pixels");
        w_.Key("items");
        w_.StartObject();
        Type("integer");
        w_.Key("minimum");
        w_.Int64(1);
        w_.EndObject();
        // Equal bounds demand exactly two items, so [1920, 1080] passes and [1920] does not.
        w_.Key("minItems");
        w_.Int64(2);
        w_.Key("maxItems");
        w_.Int64(2);
        w_.EndObject();
        w_.Key("dataFileLimit");
        w_.StartObject();
        Type("integer");
        Description("the largest data file read, in bytes");
        w_.Key("minimum");
        w_.Int64(1);
        w_.EndObject();
        w_.Key("systemLanguage");
        Simple("string", "the device's system language, such as \"English\"");
        w_.EndObject();
        Closed();
        w_.EndObject();
    }

    // An object of string members only. Every required name must also be among the keys; otherwise
    // the closed object would both demand and refuse it, and nothing could match.
    void ClosedStrings(std::initializer_list<const char*> keys,
                       std::initializer_list<const char*> required) {
        w_.StartObject();
        Type("object");
        w_.Key("required");
        w_.StartArray();
        for (const char* k : required)
            w_.String(k);
        w_.EndArray();
        w_.Key("properties");
        w_.StartObject();
        for (const char* k : keys) {
            w_.Key(k);
            Simple("string");
        }
        w_.EndObject();
        Closed();
        w_.EndObject();
    }

    void Assets() {
        w_.StartObject();
        Type("array");
        Description("named assets: data assets by type and fields, animator controllers");
        w_.Key("items");
        w_.StartObject();
        Type("object");
        w_.Key("required");
        w_.StartArray();
        w_.String("name");
        w_.String("type");
        w_.EndArray();
        w_.Key("properties");
        w_.StartObject();
        w_.Key("name");
        Simple("string");
        w_.Key("type");
        w_.StartObject();
        // "AnimatorController" is added by hand because its content comes from "file" or
        // "definition" and not from reflected fields. It has no branch in the "allOf" below
        // either, so those two members are described on the shared object.
        std::vector<std::string_view> names = {"AnimatorController"};
        for (const TypeInfo* t : assets_)
            names.push_back(t->name);
        Names(names);
        w_.EndObject();
        w_.Key("fields");
        // Accepts any object at this level so that the closed asset object knows the key. The
        // branch for the asset's type then narrows it to that type's fields.
        Simple("object");
        w_.Key("file");
        Simple("string", "AnimatorController: its definition file");
        w_.Key("definition");
        Simple("object", "AnimatorController: its definition in place");
        w_.EndObject();
        Closed();
        w_.Key("allOf");
        w_.StartArray();
        // Works like IfTypeThen but applies the definition to the "fields" member, not to the
        // whole object, since the other members are the same for every asset. A missing "type"
        // would satisfy every condition, which is why "type" is required above.
        for (const TypeInfo* t : assets_) {
            w_.StartObject();
            w_.Key("if");
            w_.StartObject();
            w_.Key("properties");
            w_.StartObject();
            w_.Key("type");
            w_.StartObject();
            w_.Key("const");
            w_.String(t->name);
            w_.EndObject();
            w_.EndObject();
            w_.EndObject();
            w_.Key("then");
            w_.StartObject();
            w_.Key("properties");
            w_.StartObject();
            w_.Key("fields");
            Ref("#/$defs/" + DefName("fields", t->name));
            w_.EndObject();
            w_.EndObject();
            w_.EndObject();
        }
        w_.EndArray();
        w_.EndObject();
        w_.EndObject();
    }

    void KeyName() {
        w_.StartObject();
        std::vector<std::string_view> names;
        // None stands for no key, so it is not offered. The list is taken from the enumeration's
        // name table, so a key added there appears here without further work.
        for (const auto& [key, name] : EnumNames<KeyCode>::entries)
            if (key != KeyCode::None) names.push_back(name);
        Names(names);
        w_.EndObject();
    }

    void InputAxes() {
        w_.StartObject();
        Type("array");
        w_.Key("items");
        w_.StartObject();
        Type("object");
        w_.Key("required");
        w_.StartArray();
        w_.String("name");
        w_.EndArray();
        w_.Key("properties");
        w_.StartObject();
        w_.Key("name");
        Simple("string");
        // Both sides are arrays, so several keys can drive one direction, and either side may be
        // left out.
        for (const char* side : {"negative", "positive"}) {
            w_.Key(side);
            w_.StartObject();
            Type("array");
            w_.Key("items");
            KeyName();
            w_.EndObject();
        }
        w_.EndObject();
        Closed();
        w_.EndObject();
        w_.EndObject();
    }

    // One event form: "frame", the member that says what it is, and its others.
    void Event(const char* subject, const std::vector<const char*>& others,
               const std::vector<const char*>& required) {
        w_.StartObject();
        Type("object");
        w_.Key("required");
        w_.StartArray();
        w_.String("frame");
        w_.String(subject);
        for (const char* r : required)
            w_.String(r);
        w_.EndArray();
        w_.Key("properties");
        w_.StartObject();
        w_.Key("frame");
        w_.StartObject();
        Type("integer");
        Description("the frame it happens in, from 1");
        w_.Key("minimum");
        w_.Int64(1);
        w_.EndObject();
        w_.Key(subject);
        // The subject decides the form of its value. Anything not named here is written as an axis
        // name, so a new kind of event needs its own branch unless its subject is a plain axis
        // name.
        const std::string_view s = subject;
        if (s == "key") {
            KeyName();
        } else if (s == "mouse") {
            Described("#/$defs/vector2", "the pointer's position in screen pixels");
        } else if (s == "button" || s == "touch") {
            w_.StartObject();
            Type("integer");
            w_.Key("minimum");
            w_.Int64(0);
            w_.EndObject();
        } else {
            Simple("string", "the axis name");
        }
        // The same holds for the other members: any name without a branch becomes a number from -1
        // to 1, the form of an axis value. Names passed in "required" must be in this list too, as
        // the event object is closed.
        for (const char* o : others) {
            w_.Key(o);
            const std::string_view other = o;
            if (other == "down") {
                Simple("boolean");
            } else if (other == "phase") {
                w_.StartObject();
                Names({"began", "moved", "ended", "canceled"});
                w_.EndObject();
            } else if (other == "position") {
                Ref("#/$defs/vector2");
            } else {
                w_.StartObject();
                Type("number");
                w_.Key("minimum");
                w_.Int64(-1);
                w_.Key("maximum");
                w_.Int64(1);
                w_.EndObject();
            }
        }
        w_.EndObject();
        Closed();
        w_.EndObject();
    }

    void Input() {
        w_.Key("input");
        w_.StartObject();
        Type("object");
        Description("a scripted input timeline");
        w_.Key("required");
        w_.StartArray();
        w_.String("events");
        w_.EndArray();
        w_.Key("properties");
        w_.StartObject();
        w_.Key("events");
        w_.StartObject();
        Type("array");
        w_.Key("items");
        w_.StartObject();
        // Exactly one form may match. Each form requires its own subject and refuses the others',
        // so {"frame": 3, "button": 0, "down": true} fits the button form alone, and an event with
        // both "key" and "mouse" fits none. Something that happens together in one frame is
        // written as several events.
        w_.Key("oneOf");
        w_.StartArray();
        Event("key", {"down"}, {"down"});
        Event("mouse", {}, {});
        Event("button", {"down"}, {"down"});
        // "position" is accepted but not required for a touch; "phase" is.
        Event("touch", {"phase", "position"}, {"phase"});
        Event("axis", {"value"}, {"value"});
        w_.EndArray();
        w_.EndObject();
        w_.EndObject();
        w_.EndObject();
        Closed();
        w_.EndObject();
    }

    // Shared by all the methods, which write at its current place; the order of calls is therefore
    // the order of the output.
    JsonWriter w_;
    // Both lists hold pointers to the registry's type descriptions and keep the registry's order,
    // which is also the order of the names and branches written from them.
    std::vector<const TypeInfo*> components_;
    std::vector<const TypeInfo*> assets_;
};

}  // namespace

std::string ContentSchemaJson() {
    std::string out;
    // The writer is a temporary and is destroyed at the end of this statement, so the final
    // newline is added to the text after the writer is done with it.
    SchemaWriter(out).Document();
    out += '\n';
    return out;
}

}  // namespace platform
