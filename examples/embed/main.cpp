// embed <project.json> [scene] [frames]: plays a scene as a host game would,
// with the library's own wiring, and prints the gameplay counters. Exits 1 when
// the project can't be loaded or an error was logged.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "host/game_host.h"
#include "platform/content/content_error.h"
#include "platform/content/project.h"
#include "platform/core/counters.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/memory_preference_store.h"

namespace {

// Receives log records while main keeps the console output muted, so the first error is echoed to
// stderr here. Later errors only raise the count, which main reads at the end to choose its exit
// status.
class ErrorCount final : public platform::LogSink {
  public:
    void Write(const platform::LogRecord& record) override {
        if (record.level != platform::LogLevel::Error) return;
        // The post-increment compares the old count: the first error sees 0 and is printed, the
        // second sees 1 and is only counted.
        if (count_++ == 0) std::cerr << "error: " << record.text << '\n';
    }
    int Count() const { return count_; }

  private:
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: embed <project.json> [scene] [frames]\n";
        return 2;
    }
    const std::string scene = argc > 2 ? argv[2] : "0";
    // Text that isn't a number gives 0 from atoi. With 0 or a negative count the loop below runs
    // no step, yet the scene is still loaded and the counters printed.
    const int frames = argc > 3 ? std::atoi(argv[3]) : 600;

    host::InstallGameLogic();
    platform::Log::SetConsoleMuted(true);
    ErrorCount errors;
    // The log is handed the address of a local, so the sink is removed again before main returns.
    platform::Log::AddSink(&errors);
    platform::MemoryPreferenceStore store;
    platform::PreferenceStore::SetCurrent(&store);

    int status = 0;
    platform::ContentReport report;
    const std::unique_ptr<platform::Project> project = platform::Project::Load(argv[1], report);
    if (!project) {
        std::cerr << "embed: the project can't be loaded\n";
        status = 1;
    } else if (const auto index = project->FindScene(scene)) {
        // The world lives only in this branch, so it is destroyed before the preference store is
        // detached and the sink removed below.
        platform::World world;
        project->Apply(world);
        world.LoadScene(*index);
        for (int frame = 0; frame < frames; ++frame)
            world.Step(1.0 / 60.0);
        std::cout << "played " << frames << " frames of '" << project->Scenes()[*index].name
                  << "'\n";
        for (const auto& [name, value] : platform::Counters::All())
            std::cout << "  " << name << ": " << value << '\n';
    } else {
        std::cerr << "embed: no scene '" << scene << "'\n";
        status = 2;
    }
    platform::PreferenceStore::SetCurrent(nullptr);
    platform::Log::RemoveSink(&errors);
    // A status set above wins: a missing scene exits 2 even if errors were logged. Otherwise one
    // logged error is enough for 1.
    return status != 0 ? status : (errors.Count() > 0 ? 1 : 0);
}
