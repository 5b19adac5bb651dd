// A small scene built in code that shows the frame loop at work: a spawner task
// launches drones that fly, report and destroy themselves, while the log prints
// a timeline of what happened and when.
#include <cstdio>
#include <string>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

using namespace platform;

namespace {

// Prefixes every log line with the frame and the simulated time.
class TimelineSink final : public LogSink {
  public:
    explicit TimelineSink(const World& world) : world_(world) {}
    void Write(const LogRecord& r) override {
        // The %s arguments come from temporary strings, which live until printf returns, so their
        // c_str() pointers stay valid for the call.
        std::printf("[frame %3llu  t=%5.2fs] %-7s %s%s%s\n",
                    static_cast<unsigned long long>(world_.GetTime().FrameCount()),
                    static_cast<double>(world_.GetTime().TimeSinceStart()),
                    std::string(LogLevelName(r.level)).c_str(),
                    r.contextName.empty() ? "" : (r.contextName + ": ").c_str(), r.text.c_str(),
                    "");
    }

  private:
    const World& world_;
};

struct Drone : Component {
    float speed = 4.0f;
    float lifetime = 1.0f;

    void OnStart() override {
        Log::Info("takes off at x=" + Mathf::FloatToText(GetTransform().Position().x), this);
        // The drone's end is scheduled once, here, so lifetime must be set before OnStart runs;
        // Launch sets it right after AddComponent.
        GetWorld().Destroy(GetEntity(), lifetime);
    }
    void OnUpdate() override {
        // Scaling by the frame time makes the speed count per second: at 4 units/s, a frame of
        // 0.02 s moves the drone 0.08 units.
        GetTransform().Translate(Vector3::Forward() * speed * GetWorld().GetTime().DeltaTime());
    }
    void OnDestroy() override {
        // The flight time is worked out from the distance, which holds because Launch starts each
        // drone at z = 0 and speed is not zero: z = 1.6 at speed 4 gives 0.40 s.
        Log::Info("lands after " + Mathf::FormatFixed2(GetTransform().Position().z / speed) +
                      " s at z=" + Mathf::FormatFixed2(GetTransform().Position().z),
                  this);
    }
};

struct Spawner : Component {
    int count = 3;
    float interval = 0.5f;

    void OnStart() override { StartTask(Launch()); }

    Task Launch() {
        // Drone i leaves about i * 0.5 s after the start and lives 0.4 * i s, so the third flies
        // from about 1.5 s to 2.7 s.
        for (int i = 1; i <= count; ++i) {
            co_await Seconds{interval};
            Entity& drone = GetWorld().CreateEntity("drone " + std::to_string(i));
            drone.GetTransform().SetPosition(Vector3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f));
            drone.AddComponent<Drone>().lifetime = 0.4f * static_cast<float>(i);
            Log::Info("launched drone " + std::to_string(i), this);
        }
        co_await Until{[this] { return GetWorld().FindObjectsOfType<Drone>().empty(); }};
        Log::Info("all drones are back; the demo is over", this);
        Application::Quit();
    }
};

}  // namespace

int main() {
    World world;
    Log::SetConsoleMuted(true);
    TimelineSink sink(world);
    Log::AddSink(&sink);

    world.AddScene("demo", [](World& w) {
        w.CreateEntity("spawner").AddComponent<Spawner>();
        Log::Info("scene built: one spawner");
    });
    // Subscribed before LoadScene so that its event is not missed; the connection needs a name, as
    // a temporary would end at once.
    ScopedConnection announce = world.SceneLoaded().Subscribe(
        [](const Scene& s) { Log::Info("scene '" + s.name + "' loaded"); });
    world.LoadScene("demo");

    constexpr double FRAME = 1.0 / 50.0;
    int frames = 0;
    // The cap ends the loop after 10 simulated seconds (500 * 0.02) if no task calls Quit.
    while (!Application::QuitRequested() && frames < 500) {
        world.Step(FRAME);
        ++frames;
    }
    std::printf("%d frames, %.2f simulated seconds\n", frames,
                static_cast<double>(world.GetTime().TimeSinceStart()));
    // The log holds a pointer to this local sink, which is destroyed before world, so it has to be
    // detached first.
    Log::RemoveSink(&sink);
    return 0;
}
