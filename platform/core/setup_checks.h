#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Component;
class Entity;

// What a check may look at besides its component: the other components of the
// same scene file (not of other scenes built beside it, nor of templates).
class SetupScene {
  public:
    explicit SetupScene(std::vector<const Component*> components)
        : components_(std::move(components)) {}

    template <class T>
    std::vector<const T*> FindAll() const {
        std::vector<const T*> found;
        for (const Component* c : components_)
            if (const auto* t = dynamic_cast<const T*>(c)) found.push_back(t);
        return found;
    }

  private:
    std::vector<const Component*> components_;
};

// Checks for set-ups that content can build but that can't do what they are
// for (a weapon without a bullet, an enemy that never walks into any area).
// Tools run them on a built scene without running game code (`runner check`
// prints them as warnings); the game never does, so its log carries only its
// own messages. Each module adds the checks for its own component types, once
// per name (adding a name again replaces it). Process-wide, main thread only.
class SetupChecks {
  public:
    // Takes one warning: what is missing and what follows from it
    // ("has no bullet, so its shots make nothing").
    using Warn = std::function<void(std::string message)>;

    template <class T>
    static void Add(
        std::string name,
        std::function<void(const T& component, const SetupScene& scene, const Warn& warn)> check) {
        AddErased(std::move(name),
                  [check = std::move(check)](const Component& c, const SetupScene& scene,
                                             const Warn& warn) {
                      if (const auto* t = dynamic_cast<const T*>(&c)) check(*t, scene, warn);
                  });
    }

    // Runs every check on every component of the entities and their
    // descendants; `report` gets the component and each warning. A check that
    // throws is reported as a warning of its own, and the rest still run.
    static void Run(
        const std::vector<Entity*>& roots,
        const std::function<void(const Component& component, const std::string& warning)>& report);

    static std::size_t Count();

  private:
    using Erased = std::function<void(const Component&, const SetupScene&, const Warn&)>;
    static void AddErased(std::string name, Erased check);
};

}  // namespace platform
