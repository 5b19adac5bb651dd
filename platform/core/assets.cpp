/*
 * Keeps two process-wide tables: finished assets by name, and factories by class name. Content
 * makes an object with Create, fills it and hands it to Register, after which gameplay finds it by
 * name.
 */
#include "platform/core/assets.h"

#include <map>

namespace platform {
namespace {

// The transparent std::less<> lets a string_view be looked up without building a std::string.
struct AssetTables {
    std::map<std::string, std::shared_ptr<Object>, std::less<>> assets;
    std::map<std::string, std::function<std::shared_ptr<Object>()>, std::less<>> factories;
};

// Never destroyed: assets are Objects, and destroying them after the object
// table at exit would touch it after its end.
AssetTables& Tables() {
    static auto* tables = new AssetTables();
    return *tables;
}

}  // namespace

void Assets::Register(std::string name, std::shared_ptr<Object> asset) {
    if (asset == nullptr) {
        Remove(name);
        return;
    }
    Tables().assets.insert_or_assign(std::move(name), std::move(asset));
}

bool Assets::Remove(std::string_view name) {
    auto& assets = Tables().assets;
    const auto it = assets.find(name);
    if (it == assets.end()) return false;
    assets.erase(it);
    return true;
}

// Factories stay, so types can still be created afterwards.
void Assets::Clear() {
    Tables().assets.clear();
}

std::shared_ptr<Object> Assets::FindObject(std::string_view name) {
    const auto& assets = Tables().assets;
    const auto it = assets.find(name);
    return it != assets.end() ? it->second : nullptr;
}

// Runs the factory on each call and leaves the result unregistered; the caller passes it to
// Register under an asset name.
std::shared_ptr<Object> Assets::Create(std::string_view typeName) {
    const auto& factories = Tables().factories;
    const auto it = factories.find(typeName);
    return it != factories.end() ? it->second() : nullptr;
}

void Assets::RegisterFactory(std::string typeName,
                             std::function<std::shared_ptr<Object>()> factory) {
    Tables().factories.insert_or_assign(std::move(typeName), std::move(factory));
}

}  // namespace platform
