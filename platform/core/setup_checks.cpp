/*
 * Keeps a process-wide list of named checks and runs it over entity trees. Run first flattens the
 * roots into one component list, builds the scene view from it, then calls the checks component by
 * component, in the order their names were first added.
 */
#include "platform/core/setup_checks.h"

#include <exception>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

struct Entry {
    std::string name;
    std::function<void(const Component&, const SetupScene&, const SetupChecks::Warn&)> check;
};

// A function-local static is built on first use, so checks can be added even during static
// initialization of other files.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void Visit(Entity& entity, const std::function<void(Entity&)>& visit) {
    visit(entity);
    Transform& transform = entity.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        Visit(transform.GetChild(i).GetEntity(), visit);
}

}  // namespace

void SetupChecks::AddErased(std::string name, Erased check) {
    for (Entry& entry : Entries()) {
        // Replacing in place keeps the entry's position in the run order.
        if (entry.name == name) {
            entry.check = std::move(check);
            return;
        }
    }
    Entries().push_back({std::move(name), std::move(check)});
}

std::size_t SetupChecks::Count() {
    return Entries().size();
}

void SetupChecks::Run(
    const std::vector<Entity*>& roots,
    const std::function<void(const Component& component, const std::string& warning)>& report) {
    std::vector<const Component*> components;
    for (Entity* root : roots) {
        // Null roots are skipped, but overlapping ones aren't merged: passing A and its child B
        // checks B's components twice.
        if (root == nullptr) continue;
        Visit(*root, [&](Entity& entity) {
            for (std::size_t c = 0; c < entity.ComponentCount(); ++c)
                components.push_back(&entity.ComponentAt(c));
        });
    }
    // Built only after the whole walk, so a check on the first component can already find the
    // last.
    const SetupScene scene(components);
    for (const Component* component : components) {
        const Warn warn = [&](std::string message) { report(*component, message); };
        for (const Entry& entry : Entries()) {
            try {
                entry.check(*component, scene, warn);
            } catch (const std::exception& e) {
                report(*component, "the check '" + entry.name + "' failed: " + e.what());
            }
        }
    }
}

}  // namespace platform
