#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Object;
class World;

// Where the game's shipped data lives: a folder, or a package (zip archive) as
// a phone ships it. Paths are as the project resolves them (absolute when the
// project file's folder is).
struct ShippedDataSource {
    enum class Kind { Folder, Package };
    Kind kind = Kind::Folder;
    std::string path;
    std::string folderInPackage;  // where the shipped data folder is in a package
};

// The services that take a project's settings, each called with the world the
// project is applied to. The loader knows nothing of
// rendering, quality levels or the packaged-file reader: whoever provides one
// sets its slot (a runner at start-up, a test), and an empty slot leaves the
// setting unused. Process-wide, main thread only.
struct ContentSettingsHandlers {
    // The quality level names, in order.
    std::function<void(World& world, const std::vector<std::string>& names)> qualityLevels;
    std::function<void(World& world, int width, int height)> screenSize;
    // Called after Application's shipped data path is set (to the folder, or to
    // the package file) and PackagedFiles reads from it.
    std::function<void(World& world, const ShippedDataSource& source)> shippedData;
    // A built-in named asset, once its fields are read (it is also registered
    // with Assets, where gameplay finds it by name).
    std::function<void(World& world, const std::string& name, const std::shared_ptr<Object>& asset)>
        namedAsset;
};

class ContentSettings {
  public:
    static ContentSettingsHandlers& Handlers();
};

}  // namespace platform
