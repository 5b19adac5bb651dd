// Any bytes as a scene file of a world with every content type registered:
// built or reported, never a crash; then a few frames run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/game_host.h"
#include "platform/content/content_library.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/memory_preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        host::InstallGameLogic();
        platform::Log::SetConsoleMuted(true);
        return true;
    }();
    (void)installed;
    platform::MemoryPreferenceStore preferences;
    platform::PreferenceStore::SetCurrent(&preferences);
    {
        platform::World world;
        platform::ContentLibrary& library = platform::ContentLibrary::Of(world);
        library.Report().SetLogging(false);
        library.BuildSceneFromText("fuzz.json",
                                   std::string_view(reinterpret_cast<const char*>(data), size));
        for (int frame = 0; frame < 3; ++frame)
            world.Step(1.0 / 60);
    }
    platform::PreferenceStore::SetCurrent(nullptr);
    return 0;
}
