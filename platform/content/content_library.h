#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/core/object.h"

namespace platform {

class Entity;
class JsonNode;
class Object;
class World;

namespace detail {
class FileLoader;
}

// A world's content: it builds scene files into the world, loads each template
// file once (as a template entity of the world), and holds the named assets
// that references may name. File names are relative to the content root (the
// project file's folder) and written with '/'.
//
// Scene and template files:
//   {"entities": [
//      {"id": 1, "name": "Turret", "tag": "Untagged", "layer": "Default" | 8,
//       "active": true, "position": [x, y, z], "rotation": [x, y, z] (Euler
//       degrees, or a quaternion [x, y, z, w]), "scale": [x, y, z],
//       "components": [{"type": "SuperTurret", "enabled": true,
//                       "fields": {"attackAreaRadius": 12, ...}}],
//       "children": [ ...entities... ]},
//      {"id": 2, "template": "templates/enemy.json", "name": "Enemy A",
//       "position": [...], "rotation": [...],
//       "components": [{"child": "Body/Gun", "type": "Cannon", "fields": {...}}],
//       "children": [ ... ]}
//   ]}
// A template file has exactly one root entity. An entity with "template" is a
// copy of that template; its other keys override the copy's (its components
// set fields on the copy's component of that type, on the root or on the
// "child" path, or add the component when there is none).
//
// Field values are read through reflection; references are
//   {"entity": id, "child": "a/b", "component": "Type"}  an entity of this file
//   {"template": "file", "child": ..., "component": ...} a template's entity
//   {"asset": "name"}                                    a named asset
//   null                                                 none
// Without "component", an entity itself is taken when the field can hold it,
// else its first component that the field can hold.
//
// Every problem is reported to the Report() with its file, JSON path, line and
// column; what is wrong is skipped and the rest still loads.
class ContentLibrary {
  public:
    explicit ContentLibrary(World& world);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // The world's library (made on first use).
    static ContentLibrary& Of(World& world);

    World& GetWorld() const { return world_; }

    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& Root() const { return root_; }

    ContentReport& Report() { return report_; }
    const ContentReport& Report() const { return report_; }

    // Tags that entities may carry besides "Untagged"; with none given, any
    // tag is taken.
    void SetKnownTags(std::vector<std::string> tags) { knownTags_ = std::move(tags); }
    bool IsKnownTag(std::string_view tag) const;

    // Without hooks, content only builds objects: no value-changed hooks after
    // fields are read (checking content runs no game code).
    void SetRunHooks(bool run) { runHooks_ = run; }
    bool RunHooks() const { return runHooks_; }

    // Builds the scene file's entities into the world now: into the scene
    // being loaded when called from a scene builder. Creation and enable hooks
    // run once the whole file is built. False when the file could not be read
    // or parsed (reported); otherwise true, even when parts were skipped.
    bool BuildScene(std::string_view file);
    // The same from text, reported under the name `file`.
    bool BuildSceneFromText(std::string_view file, std::string_view text);

    // The root entity of a template file, loaded on first use and kept for the
    // world's life; null (reported) when it can't be loaded.
    Entity* LoadTemplate(std::string_view file);
    // Loads a template from text under the name `file` (tests and tools).
    Entity* LoadTemplateFromText(std::string_view file, std::string_view text);
    // File names of every template loaded so far, sorted.
    std::vector<std::string> LoadedTemplates() const;

    void AddAsset(std::string name, std::shared_ptr<Object> asset);
    // An asset added here, else one of the process's named assets (Assets).
    Object* FindAsset(std::string_view name) const;

    // A file name as the library keys it: relative to the root, '/'-separated,
    // without "." steps.
    static std::string NormalizeName(std::string_view file);

  private:
    friend class detail::FileLoader;

    struct TemplateEntry {
        Ref<Entity> root;  // none after a failed load
        bool failed = false;
    };

    // Reads a content file; on failure reports it at `from` (the referencing
    // value) or, without one, against the file itself.
    bool ReadFile(const std::string& file, std::string& text, std::string_view fromFile,
                  const JsonNode* from);
    Entity* LoadTemplateImpl(const std::string& file, const std::string* text,
                             std::string_view fromFile, const JsonNode* from, bool forInstance);
    bool BuildSceneImpl(const std::string& file, std::string_view text);

    World& world_;
    std::filesystem::path root_{"."};
    ContentReport report_;
    std::vector<std::string> knownTags_;
    bool runHooks_ = true;
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::vector<std::string> loading_;  // template files being built, outermost first
    std::map<std::string, std::shared_ptr<Object>, std::less<>> assets_;
};

}  // namespace platform
