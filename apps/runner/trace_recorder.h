#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace platform {
class Object;
class World;
struct AdvertCall;
struct Scene;
}  // namespace platform

namespace runner {

// Writes a run's trace as JSON lines, one event a line, each with the frame
// and the simulated time it happened in:
//   {"frame":0,"time":0,"event":"scene","index":0,"name":"Battle"}
//   {"frame":12,"time":0.2,"event":"log","level":"Info","text":"...","context":"Turret"}
//   {"frame":12,"time":0.2,"event":"watch","watch":"Turret:Tower.state","value":"Idle"}
//   {"frame":30,"time":0.5,"event":"watch","watch":"...","missing":"no entity 'Turret'"}
//   {"frame":61,"time":1.0167,"event":"advert","advert":1,"operation":"displayed"}
// Nothing in it depends on the wall clock or on the process, so the same
// project, seed and input give the same bytes.
class TraceRecorder {
  public:
    // `out` may be null: then nothing is written.
    TraceRecorder(const platform::World& world, std::ostream* out) : world_(world), out_(out) {}

    void Log(const platform::LogRecord& record);
    void SceneLoaded(const platform::Scene& scene);
    // A call on the advert network or something it did; "detail" when there is one.
    void Advert(const platform::AdvertCall& call);
    // `value` is compact JSON; empty when the member can't be read (`why`).
    void Watch(std::string_view watch, std::string_view value, std::string_view why);
    // A gameplay event (platform::Counters::AddFor and Note), with the path of
    // the entity it happened to (a copy by its display name, "Enemy#3"):
    //   {"frame":40,"time":0.65,"event":"shots fired","entity":"Turret West/Base/Gun L"}
    //   {"frame":52,"time":0.85,"event":"hit","entity":"Enemy#2","detail":"10"}
    void GameEvent(std::string_view name, const platform::Object* subject, std::string_view detail);

  private:
    void Begin(std::string_view event);
    void End();

    const platform::World& world_;
    std::ostream* out_;
    std::string line_;
};

}  // namespace runner
