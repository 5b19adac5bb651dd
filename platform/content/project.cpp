/*
 * Reads a project file in JSON and applies it to a world as a separate step. Load fetches the
 * bytes and passes them to FromText, which parses them and has Read check each top-level key,
 * keeping accepted values in the project and reporting the rest. Apply later hands the kept
 * settings to the library, the application and the optional handlers, then makes the assets and
 * adds the scenes. The parsed document stays in the project between the two steps, because asset
 * entries hold nodes taken from it. A bad entry is left out and reported, and reading goes on with
 * the next.
 */
#include "platform/content/project.h"

#include <charconv>

#include "platform/animation/animator_controller_json.h"
#include "platform/content/content_library.h"
#include "platform/content/detail/file_loader.h"
#include "platform/core/assets.h"
#include "platform/core/layers.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/json/json_reader.h"
#include "platform/storage/file_io.h"
#include "platform/storage/packaged_files.h"
#include "platform/storage/read_limits.h"

namespace platform {
namespace {

// Entries of this type bypass the type registry: ReadAssets and MakeAssets both compare against it
// to choose the separate path.
constexpr std::string_view ANIMATOR_CONTROLLER = "AnimatorController";

std::string Quoted(std::string_view text) {
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

// Reads an array of strings; bad elements are reported and left out.
std::vector<std::string> ReadStrings(const JsonNode& node, std::string_view what,
                                     const std::string& file, ContentReport& report) {
    std::vector<std::string> out;
    // A node that doesn't exist gives an empty list without a report; a node of the wrong kind
    // gives an empty list with one.
    if (!node.Exists()) return out;
    if (!node.IsArray()) {
        report.Add(file, node, "expected " + std::string(what) + " as an array of strings");
        return out;
    }
    for (std::size_t i = 0; i < node.Size(); ++i) {
        if (const auto text = node.At(i).AsString()) {
            out.emplace_back(*text);
        } else {
            report.Add(file, node.At(i), "expected a string");
        }
    }
    return out;
}

}  // namespace

// Returns null when the file can't be read, with the reason in the report. The size message quotes
// the limit in force now, before this project's own "dataFileLimit" has been applied.
std::unique_ptr<Project> Project::Load(const std::filesystem::path& file, ContentReport& report) {
    FileReadResult read = file_io::ReadAll(file.string());
    if (!read) {
        ContentError error;
        error.file = file.generic_string();
        switch (read.FailureKind()) {
            case FileReadFailure::Missing:
                error.message = "the project file does not exist";
                break;
            case FileReadFailure::TooLarge:
                error.message = "the project file is larger than the read limit of " +
                                ReadLimits::Describe(ReadLimits::DataFileBytes());
                break;
            default:
                error.message = "the project file can't be read";
                break;
        }
        report.Add(std::move(error));
        return nullptr;
    }
    return FromText(file, read.Bytes(), report);
}

// Returns null just for text that isn't valid JSON. Problems found by Read still give a project,
// holding whatever was accepted, so a caller that wants a faultless file has to look at the report
// as well as the pointer.
std::unique_ptr<Project> Project::FromText(const std::filesystem::path& file, std::string_view text,
                                           ContentReport& report) {
    std::unique_ptr<Project> project(new Project());
    // A bare file name such as "game.json" has an empty parent path, so "." stands in for it.
    // Asset files and shipped data are later resolved against this folder.
    project->folder_ = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    project->fileName_ = file.filename().generic_string();
    JsonParseResult parsed = JsonReader::Parse(text);
    if (!parsed) {
        ContentError error;
        error.file = project->fileName_;
        error.line = parsed.Error().line;
        error.column = parsed.Error().column;
        error.message = "not valid JSON: " + parsed.Error().reason;
        report.Add(std::move(error));
        return nullptr;
    }
    // The document moves into the project before Read runs, so that the nodes copied into asset
    // entries come from the document that MakeAssets later gives to the loader.
    project->document_ = std::move(parsed.Document());
    ReportDuplicateMembers(project->fileName_, project->document_, report);
    project->Read(report);
    return project;
}

void Project::Read(ContentReport& report) {
    const JsonNode root = document_.Root();
    const std::string& file = fileName_;
    if (!root.IsObject()) {
        report.Add(file, root, "expected the project as an object");
        return;
    }
    // Walks the members in file order instead of asking for known names, which is how an unknown
    // key gets noticed. Each branch checks its own value, and a failure leaves that setting as it
    // was.
    for (std::size_t i = 0; i < root.Size(); ++i) {
        const std::string_view key = root.MemberName(i);
        const JsonNode value = root.MemberValue(i);
        if (key == "productName") {
            if (const auto text = value.AsString()) {
                productName_ = std::string(*text);
            } else {
                report.Add(file, value, "expected the product name as a string");
            }
        } else if (key == "scenes") {
            ReadScenes(value, report);
        } else if (key == "templates") {
            for (std::string& name : ReadStrings(value, "the templates", file, report))
                templates_.push_back(ContentLibrary::NormalizeName(name));
        } else if (key == "layers") {
            if (!value.IsObject()) {
                report.Add(file, value,
                           "expected the layers as an object of layer numbers by name");
                continue;
            }
            for (std::size_t l = 0; l < value.Size(); ++l) {
                const auto number = value.MemberValue(l).AsInt();
                // The two built-in layers can't be renamed. A name with number 8 is kept, while
                // -1, 2 or a value that isn't a whole number is reported and skipped, and the
                // other layers are still read.
                if (!number || *number < 0 || *number >= Layers::COUNT ||
                    *number == Layers::DEFAULT || *number == Layers::IGNORE_RAYCAST) {
                    report.Add(file, value.MemberValue(l),
                               "expected a layer number from 0 to 31 other than the built-in 0 "
                               "and 2");
                    continue;
                }
                layers_.emplace_back(*number, std::string(value.MemberName(l)));
            }
        } else if (key == "tags") {
            tags_ = ReadStrings(value, "the tags", file, report);
        } else if (key == "qualityLevels") {
            qualityLevels_ = ReadStrings(value, "the quality level names", file, report);
        } else if (key == "assets") {
            ReadAssets(value, report);
        } else if (key == "inputAxes") {
            ReadInputAxes(value, report);
        } else if (key == "shippedData") {
            const auto folder = value["folder"].AsString();
            const auto package = value["package"].AsString();
            const JsonNode inside = value["inside"];
            // Comparing the member count rejects stray keys without listing them. {"package":
            // "a.zip"} has 1 member and passes; adding a string "inside" makes 2 and passes too.
            // {"folder": "data", "inside": "x"} fails both forms, since the folder form allows a
            // single member.
            const bool packageForm = package && !folder &&
                                     value.Size() == (inside.Exists() ? 2u : 1u) &&
                                     (!inside.Exists() || inside.IsString());
            const bool folderForm = folder && value.Size() == 1;
            if (!value.IsObject() || (!packageForm && !folderForm)) {
                report.Add(file, value,
                           "expected {\"folder\": path} or {\"package\": path to a zip file, "
                           "\"inside\": folder in it}");
                continue;
            }
            ShippedDataSource source;
            source.kind =
                folderForm ? ShippedDataSource::Kind::Folder : ShippedDataSource::Kind::Package;
            // A relative path is taken from the project's folder, not from the working directory.
            // By the rules of std::filesystem, an absolute path replaces the folder.
            source.path = (folder_ / std::string(folderForm ? *folder : *package)).generic_string();
            if (const auto in = inside.AsString()) source.folderInPackage = std::string(*in);
            shippedData_ = source;
        } else if (key == "screen") {
            const auto w = value.At(0).AsInt();
            const auto h = value.At(1).AsInt();
            // Needs exactly two whole numbers above zero: [1280, 720] is kept, while [1280] and
            // [0, 720] are reported.
            if (!value.IsArray() || value.Size() != 2 || !w || !h || *w <= 0 || *h <= 0) {
                report.Add(file, value, "expected the screen size as [width, height] in pixels");
                continue;
            }
            screen_ = std::make_pair(*w, *h);
        } else if (key == "dataFileLimit") {
            const auto bytes = value.AsUint64();
            // Zero is refused because Apply uses 0 to stand for a project that sets no limit.
            if (!bytes || *bytes == 0) {
                report.Add(file, value,
                           "expected the data file limit as a whole number of bytes above 0");
                continue;
            }
            dataFileLimit_ = *bytes;
        } else if (key == "systemLanguage") {
            const auto name = value.AsString();
            const PlatformLanguage language =
                name ? SystemLanguageFromName(*name) : PlatformLanguage::Unknown;
            // Unknown is both the result for a name that isn't recognized and a language a project
            // may ask for, so the text itself decides: "Unknown" is accepted, a misspelled name is
            // reported.
            if (!name || (language == PlatformLanguage::Unknown && *name != "Unknown")) {
                report.Add(file, value, "expected a system language name such as \"English\"");
                continue;
            }
            language_ = language;
        } else {
            report.Add(file, value, "unknown key " + Quoted(key) + " of a project");
        }
    }
}

// Fills the build list in file order. A scene's position in scenes_ is the index that FindScene
// accepts and returns, and rejected items take no position: if the second of three is refused, the
// third gets index 1.
void Project::ReadScenes(const JsonNode& node, ContentReport& report) {
    if (!node.IsArray()) {
        report.Add(fileName_, node, "expected the scenes as an array");
        return;
    }
    for (std::size_t i = 0; i < node.Size(); ++i) {
        const JsonNode item = node.At(i);
        SceneEntry entry;
        if (const auto file = item.AsString()) {
            entry.file = std::string(*file);
        } else if (const auto named = item["file"].AsString()) {
            entry.file = std::string(*named);
            if (const JsonNode name = item["name"]; name.Exists()) {
                if (const auto text = name.AsString()) {
                    entry.name = std::string(*text);
                } else {
                    report.Add(fileName_, name, "expected the scene's name as a string");
                }
            }
        } else {
            report.Add(fileName_, item,
                       "expected a scene file name or {\"name\": ..., \"file\": ...}");
            continue;
        }
        entry.file = ContentLibrary::NormalizeName(entry.file);
        // An unnamed scene, or one given an empty name, takes its file name without folder and
        // extension: "scenes/level1.json" becomes "level1". This must come before the duplicate
        // check, since a derived name can clash with a written one.
        if (entry.name.empty()) entry.name = std::filesystem::path(entry.file).stem().string();
        bool duplicate = false;
        // Names must be unique because FindScene and the world are given them to tell scenes
        // apart. The earlier entry stays and the later one is reported.
        for (const SceneEntry& existing : scenes_)
            duplicate = duplicate || existing.name == entry.name;
        if (duplicate) {
            report.Add(fileName_, item,
                       "a scene named " + Quoted(entry.name) + " is already in the build list");
            continue;
        }
        scenes_.push_back(std::move(entry));
    }
}

// Checks the entries and stores them without creating an object; MakeAssets does that when the
// project is applied. What is accepted here must therefore satisfy what MakeAssets assumes about
// types and fields.
void Project::ReadAssets(const JsonNode& node, ContentReport& report) {
    if (!node.IsArray()) {
        report.Add(fileName_, node, "expected the assets as an array");
        return;
    }
    for (std::size_t i = 0; i < node.Size(); ++i) {
        const JsonNode item = node.At(i);
        const auto name = item["name"].AsString();
        const auto type = item["type"].AsString();
        if (!item.IsObject() || !name || !type) {
            report.Add(fileName_, item,
                       "expected an asset {\"name\": ..., \"type\": ..., \"fields\": {...}}");
            continue;
        }
        // An unknown key is reported but doesn't cost the asset, unlike the checks that follow.
        for (std::size_t k = 0; k < item.Size(); ++k) {
            const std::string_view key = item.MemberName(k);
            if (key != "name" && key != "type" && key != "fields" && key != "file" &&
                key != "definition")
                report.Add(fileName_, item.MemberValue(k),
                           "unknown key " + Quoted(key) + " of an asset");
        }
        bool duplicate = false;
        // The name is the key under which MakeAssets adds the asset to the library and registers
        // it, so the first entry keeps it.
        for (const AssetEntry& existing : assets_)
            duplicate = duplicate || existing.name == *name;
        if (duplicate) {
            report.Add(fileName_, item["name"],
                       "an asset named " + Quoted(*name) + " already exists");
            continue;
        }
        AssetEntry entry{std::string(*name), std::string(*type), item["fields"], {}, {}};
        if (entry.type == ANIMATOR_CONTROLLER) {
            // Made from its own definition, not from field values.
            const auto file = item["file"].AsString();
            const JsonNode definition = item["definition"];
            // Equal answers mean that both sources are there or neither is, and exactly one is
            // wanted. Field values are refused as well, which MakeAssets relies on when it looks
            // up types for the entries with fields.
            if (file.has_value() == definition.Exists() || entry.fields.Exists()) {
                report.Add(fileName_, item,
                           "an animator controller takes either \"file\" or \"definition\"");
                continue;
            }
            if (file) entry.file = ContentLibrary::NormalizeName(*file);
            entry.definition = definition;
            assets_.push_back(std::move(entry));
            continue;
        }
        const TypeInfo* info = TypeRegistry::Find(*type);
        // Entries that get past this point have a registered type with a createAsset function.
        // MakeAssets calls it without testing for null again, so loosening this check means adding
        // one there.
        if (info == nullptr || !info->createAsset) {
            report.Add(fileName_, item["type"],
                       info == nullptr ? "unknown asset type " + Quoted(*type)
                                       : Quoted(*type) + " is not a data asset type");
            continue;
        }
        if (entry.fields.Exists() && !entry.fields.IsObject()) {
            report.Add(fileName_, entry.fields,
                       "expected \"fields\" as an object of field values by name");
            continue;
        }
        if (item.HasMember("file") || item.HasMember("definition")) {
            report.Add(fileName_, item, Quoted(*type) + " is made from \"fields\"");
            continue;
        }
        assets_.push_back(std::move(entry));
    }
}

void Project::ReadInputAxes(const JsonNode& node, ContentReport& report) {
    if (!node.IsArray()) {
        report.Add(fileName_, node, "expected the input axes as an array");
        return;
    }
    for (std::size_t i = 0; i < node.Size(); ++i) {
        const JsonNode item = node.At(i);
        const auto name = item["name"].AsString();
        if (!item.IsObject() || !name) {
            report.Add(fileName_, item,
                       "expected an axis {\"name\": ..., \"negative\": [keys], \"positive\": "
                       "[keys]}");
            continue;
        }
        InputAxis axis{std::string(*name), {}, {}};
        // Reading goes on after a bad key so that one load reports all the mistakes in an axis,
        // but a single mistake drops the whole axis. Leaving out "negative" or "positive" is no
        // mistake and gives an empty list.
        bool ok = true;
        for (std::size_t k = 0; k < item.Size(); ++k) {
            const std::string_view key = item.MemberName(k);
            const JsonNode keys = item.MemberValue(k);
            if (key == "name") continue;
            if (key != "negative" && key != "positive") {
                report.Add(fileName_, keys, "unknown key " + Quoted(key) + " of an input axis");
                ok = false;
                continue;
            }
            std::vector<KeyCode>& out = key == "negative" ? axis.negative : axis.positive;
            if (!keys.IsArray()) {
                report.Add(fileName_, keys, "expected the keys as an array of key names");
                ok = false;
                continue;
            }
            for (std::size_t e = 0; e < keys.Size(); ++e) {
                const auto keyName = keys.At(e).AsString();
                // An element that isn't a string and a string that names no key both end up
                // without a code; keyName then picks the message.
                const auto code = keyName ? KeyCodeFromName(*keyName) : std::nullopt;
                if (!code) {
                    report.Add(fileName_, keys.At(e),
                               keyName ? "unknown key name " + Quoted(*keyName)
                                       : std::string("expected a key name"));
                    ok = false;
                    continue;
                }
                out.push_back(*code);
            }
        }
        if (ok) inputAxes_.push_back(std::move(axis));
    }
}

// Text that is a number from start to end counts as an index, and there is no second try by name:
// with three scenes, "2" gives the last one, while "3" and "-1" give nothing even if a scene has
// that name. "2nd" stops parsing early, so it is looked up as a name, as are empty text and a
// number too large for int.
std::optional<int> Project::FindScene(std::string_view indexOrName) const {
    int index = -1;
    const auto [end, ec] =
        std::from_chars(indexOrName.data(), indexOrName.data() + indexOrName.size(), index);
    if (ec == std::errc() && end == indexOrName.data() + indexOrName.size()) {
        if (index >= 0 && static_cast<std::size_t>(index) < scenes_.size()) return index;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == indexOrName) return static_cast<int>(i);
    return std::nullopt;
}

// Settings go in before MakeAssets, and the library's root and tags come first of all, so that
// assets are made under this project's folder and limits. Settings the project leaves out are
// mostly skipped and keep their present value. Handlers are optional, so each is tested before its
// call.
void Project::Apply(World& world) const {
    ContentLibrary& library = ContentLibrary::Of(world);
    library.SetRoot(folder_);
    library.SetKnownTags(tags_);
    const ContentSettingsHandlers& handlers = ContentSettings::Handlers();

    if (!productName_.empty()) Application::SetProductName(productName_);
    // Runs even without a limit in the project, passing 0, so that a value set earlier doesn't
    // carry over. It has to precede MakeAssets, which reads controller files.
    ReadLimits::SetDataFileBytes(dataFileLimit_.value_or(0));
    if (language_) Application::SetSystemLanguage(*language_);
    if (shippedData_) {
        Application::SetShippedDataPath(shippedData_->path);
        if (shippedData_->kind == ShippedDataSource::Kind::Package) {
            PackagedFiles::UseZipArchive(shippedData_->path, shippedData_->folderInPackage);
        } else {
            PackagedFiles::UseShippedFolder();
        }
        // Called after the path and the file source have been set, so the handler finds both in
        // place.
        if (handlers.shippedData) handlers.shippedData(world, *shippedData_);
    }
    for (const auto& [layer, name] : layers_)
        world.GetLayers().SetName(layer, name);
    if (!inputAxes_.empty()) {
        InputSystem& input = world.GetService<InputSystem>();
        for (const InputAxis& axis : inputAxes_)
            input.DefineAxis(axis.name, axis.negative, axis.positive);
    }
    if (!qualityLevels_.empty() && handlers.qualityLevels)
        handlers.qualityLevels(world, qualityLevels_);
    if (screen_ && handlers.screenSize) handlers.screenSize(world, screen_->first, screen_->second);

    MakeAssets(world);
    for (const SceneEntry& scene : scenes_) {
        // The callback holds its own copy of the file name, not a reference into scenes_, so it
        // doesn't depend on the project still existing when the scene is built. Nothing of the
        // scene file is read here.
        const std::string file = scene.file;
        world.AddScene(scene.name, [file](World& w) { ContentLibrary::Of(w).BuildScene(file); });
    }
}

// Works in three passes over assets_: create and register, fill the fields, then tell the handler.
// The vector made runs parallel to assets_, and the later passes pair the two by index.
void Project::MakeAssets(World& world) const {
    ContentLibrary& library = ContentLibrary::Of(world);
    // Every asset exists before any is read, so that assets may refer to each other.
    std::vector<std::shared_ptr<Object>> made;
    for (const AssetEntry& entry : assets_) {
        std::shared_ptr<Object> asset;
        if (entry.type == ANIMATOR_CONTROLLER) {
            asset = MakeDefinedAsset(entry, library.Report());
        } else {
            // Find can't return null here, because ReadAssets kept just the types that were
            // registered and had createAsset.
            asset = TypeRegistry::Find(entry.type)->createAsset();
        }
        if (asset == nullptr) {
            // The null keeps the indices in step. Without it, a failed controller at index 0 would
            // make the fields of asset 1 go into the object of asset 2.
            made.push_back(nullptr);
            continue;
        }
        asset->SetName(entry.name);
        library.AddAsset(entry.name, asset);
        // The game's built-in assets, which gameplay loads by name.
        Assets::Register(entry.name, asset);
        made.push_back(std::move(asset));
    }
    // The loader gets the project's own name and document, as the field nodes come from there and
    // errors in them should point to the project file.
    detail::FileLoader loader(library, fileName_, document_);
    for (std::size_t i = 0; i < assets_.size(); ++i) {
        // Controllers don't reach this lookup, since ReadAssets refuses one that has fields. An
        // asset without fields stays as createAsset made it.
        if (made[i] != nullptr && assets_[i].fields.Exists())
            loader.ReadObjectFields(*made[i], *TypeRegistry::Find(assets_[i].type),
                                    assets_[i].fields);
    }
    const ContentSettingsHandlers& handlers = ContentSettings::Handlers();
    // Comes last so that the handler receives assets whose fields are filled and whose references
    // could already be resolved.
    if (handlers.namedAsset)
        for (std::size_t i = 0; i < assets_.size(); ++i)
            if (made[i] != nullptr) handlers.namedAsset(world, assets_[i].name, made[i]);
}

// Makes a controller from its own file or from the definition inside the project. An unreadable
// file gives null, which MakeAssets skips, so the other assets are still made.
std::shared_ptr<Object> Project::MakeDefinedAsset(const AssetEntry& entry,
                                                  ContentReport& report) const {
    AnimatorControllerJsonResult result;
    std::string errorFile = fileName_;
    if (!entry.file.empty()) {
        FileReadResult read = file_io::ReadAll((folder_ / entry.file).string());
        if (!read) {
            ContentError error;
            error.file = entry.file;
            error.message = ReadFailureReason(entry.file, read);
            report.Add(std::move(error));
            return nullptr;
        }
        result = AnimatorControllerJson::Read(read.Bytes());
        // Lines and columns now count within the definition file, so reports have to name it. For
        // an inline definition the project's name stays.
        errorFile = entry.file;
    } else {
        result = AnimatorControllerJson::Read(entry.definition);
    }
    // Errors are passed on to the report but don't decide the result: the controller is returned
    // as the reader left it, and a null one is skipped by MakeAssets.
    for (const JsonError& e : result.errors) {
        ContentError error;
        error.file = errorFile;
        error.path = e.path;
        error.line = e.line;
        error.column = e.column;
        error.message = e.reason;
        report.Add(std::move(error));
    }
    return std::shared_ptr<Object>(std::move(result.controller));
}

}  // namespace platform
