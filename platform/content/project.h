#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/content_settings.h"
#include "platform/core/application.h"
#include "platform/input/key_code.h"
#include "platform/json/json_document.h"

namespace platform {

class World;

// A game's project file: what a game ships besides its scenes.
//
//   {"productName": "Turret Battles",
//    "scenes": ["scenes/battle.json", {"name": "Menu", "file": "scenes/menu.json"}],
//    "templates": ["templates/enemy.json"],          (checked even when unused)
//    "layers": {"Enemies": 8, "Walls": 9},
//    "tags": ["Enemy", "Player"],
//    "qualityLevels": ["Low", "Medium", "High"],
//    "assets": [{"name": "Active Languages", "type": "ActiveLanguagesSet",
//                "fields": {"activeLanguagesList": ["English", "Russian"]}},
//               {"name": "Turret deploy", "type": "AnimatorController",
//                "file": "animations/turret.json"}],   (or "definition": {...})
//    "shippedData": {"folder": "data"} | {"package": "game.zip", "inside": "assets"},
//    "inputAxes": [{"name": "Turn", "negative": ["A"], "positive": ["D"]}],
//    "screen": [1280, 720],
//    "dataFileLimit": 33554432,                        (bytes; ReadLimits' default when absent)
//    "systemLanguage": "English"}
//
// The build list is the order of "scenes"; a scene's name is its file's stem
// unless given. File names are relative to the project file's folder.
class Project {
  public:
    struct SceneEntry {
        std::string name;
        std::string file;
    };
    struct InputAxis {
        std::string name;
        std::vector<KeyCode> negative;
        std::vector<KeyCode> positive;
    };
    struct AssetEntry {
        std::string name;
        std::string type;
        JsonNode fields;  // a placeholder when the asset sets none
        // Assets made from a definition of their own (an animator controller):
        // the definition's file, or the definition given in place.
        std::string file;
        JsonNode definition;
    };

    // Reads a project file. Null when the file can't be read or is not JSON;
    // otherwise every bad part is reported and left out.
    static std::unique_ptr<Project> Load(const std::filesystem::path& file, ContentReport& report);
    // The same from text, for a project file at `file` (tests).
    static std::unique_ptr<Project> FromText(const std::filesystem::path& file,
                                             std::string_view text, ContentReport& report);

    const std::filesystem::path& Folder() const { return folder_; }
    // The project file's name as errors name it.
    const std::string& FileName() const { return fileName_; }

    const std::string& ProductName() const { return productName_; }
    const std::vector<SceneEntry>& Scenes() const { return scenes_; }
    const std::vector<std::string>& Templates() const { return templates_; }
    const std::vector<std::pair<int, std::string>>& Layers() const { return layers_; }
    const std::vector<std::string>& Tags() const { return tags_; }
    const std::vector<std::string>& QualityLevels() const { return qualityLevels_; }
    const std::vector<AssetEntry>& Assets() const { return assets_; }
    const std::vector<InputAxis>& InputAxes() const { return inputAxes_; }
    const std::optional<ShippedDataSource>& ShippedData() const { return shippedData_; }
    const std::optional<std::pair<int, int>>& ScreenSize() const { return screen_; }
    const std::optional<PlatformLanguage>& Language() const { return language_; }
    const std::optional<std::uint64_t>& DataFileLimit() const { return dataFileLimit_; }

    // The build index of a scene given by index or name ("2", "Menu"); empty
    // when there is no such scene.
    std::optional<int> FindScene(std::string_view indexOrName) const;

    // Sets up a world (and the application) for the project: product name, the
    // data file read limit,
    // shipped data, system language, layer names and known tags, input axes, the build
    // list (each scene builds from its file when loaded), the named assets
    // (registered with Assets too),
    // and the settings for whoever took the ContentSettings slots. Errors go
    // to the world's ContentLibrary report.
    void Apply(World& world) const;

  private:
    Project() = default;
    void Read(ContentReport& report);
    void ReadScenes(const JsonNode& node, ContentReport& report);
    void ReadAssets(const JsonNode& node, ContentReport& report);
    void ReadInputAxes(const JsonNode& node, ContentReport& report);
    void MakeAssets(World& world) const;
    std::shared_ptr<Object> MakeDefinedAsset(const AssetEntry& entry, ContentReport& report) const;

    std::filesystem::path folder_;
    std::string fileName_;
    JsonDocument document_;
    std::string productName_;
    std::vector<SceneEntry> scenes_;
    std::vector<std::string> templates_;
    std::vector<std::pair<int, std::string>> layers_;
    std::vector<std::string> tags_;
    std::vector<std::string> qualityLevels_;
    std::vector<AssetEntry> assets_;
    std::vector<InputAxis> inputAxes_;
    std::optional<ShippedDataSource> shippedData_;
    std::optional<std::pair<int, int>> screen_;
    std::optional<PlatformLanguage> language_;
    std::optional<std::uint64_t> dataFileLimit_;
};

}  // namespace platform
