#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/event.h"
#include "platform/core/layers.h"
#include "platform/core/task.h"
#include "platform/core/task_scheduler.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"

namespace platform {

// A loaded scene. The kept scene (entities that survive scene loads) has build
// index -1 and the name "kept across loads".
struct Scene {
    SceneId id = 0;
    std::string name;
    int buildIndex = -1;
};

// Builds a scene's entities; called while the world defers hooks, so every
// creation and enable hook of the scene runs after the whole scene exists.
using SceneBuilder = std::function<void(World&)>;

// A service that the frame loop drives at fixed points (physics, the preference
// store's commit, recorders). Installed by the runtime, not by gameplay.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    // Right after the clock advances, before the start hooks: state that hooks
    // read for the whole frame (input) is fixed here.
    virtual void OnBeginFrame(World& /*world*/) {}
    // After deferred destruction and a requested scene load.
    virtual void OnEndOfFrame(World& /*world*/) {}
    // After the end of the frame; notifications it sends are seen by the next frame.
    virtual void OnPhysicsStep(World& /*world*/) {}
    // Before the loaded scenes are unloaded by a scene load.
    virtual void OnSceneUnloading(World& /*world*/) {}
    // When the world is destroyed or quits.
    virtual void OnShutdown(World& /*world*/) {}
};

// The runtime's world: entities, scenes, the clock, the frame loop, tasks,
// deferred destruction and the seeded random generator. Main thread only.
//
// Frame order (Step): the clock advances and begin-frame systems run; start
// hooks of components not yet started; per-frame steps; resumption of tasks
// whose wait is over; after-frame steps; GUI passes; end of frame (due delayed
// destructions, deferred destruction, a requested scene load, end-of-frame
// systems); then the physics step. An exception escaping any hook is logged at
// error level with the component as context and the frame goes on with the
// next component.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The most recently created world that still exists (class-level gameplay
    // operations use it); null when there is none.
    static World* Current() { return current_; }

    // ---- clock and randomness ----
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return random_; }
    void SetSeed(std::uint64_t seed) { random_ = Random(seed); }

    // ---- frames ----
    // Runs one frame of the given unscaled length in seconds.
    void Step(double unscaledDelta);
    // Runs `frames` frames of a fixed length (reproducible runs).
    void Run(int frames, double unscaledDelta);
    bool InFrame() const { return inFrame_; }
    // The component whose per-frame, after-frame or GUI step is running; null
    // outside those passes. Services that keep per-component state for calls
    // made without a context (the immediate-mode GUI's depth and layout) use it.
    Component* RunningComponent() const { return running_; }

    // ---- entities ----
    // A new active entity at the origin in the active scene (or in the scene being built).
    Entity& CreateEntity(std::string name = "Entity");
    // The same with a transform of a derived kind: CreateEntity<UiRect>("Panel").
    template <class Kind>
    Entity& CreateEntity(std::string name);
    // Deferred: the object is destroyed at the end of the frame (or after `delay`
    // seconds of scaled time, checked at the end of each frame). Destroying an
    // entity destroys its descendants. A Transform cannot be destroyed alone.
    void Destroy(Object* object, float delay = 0.0f);
    void Destroy(Object& object, float delay = 0.0f) { Destroy(&object, delay); }
    // Immediate: hooks run and references die now; memory is released at the end
    // of the frame, so a hook may destroy its own component or entity.
    void DestroyNow(Object* object);
    void DestroyNow(Object& object) { DestroyNow(&object); }

    // A template entity: never active, never found, never run, kept across scene
    // loads; copies of it are made with Copy. Children are parented to it
    // with SetParent as usual.
    Entity& CreateTemplate(std::string name = "Template");
    template <class Kind>
    Entity& CreateTemplate(std::string name);
    bool IsTemplate(const Entity& entity) const { return entity.Scene() == templateScene_.id; }

    // Moves the entity's whole hierarchy (from its root) into the kept scene.
    void KeepAcrossLoads(Entity& entity);

    // Copies a template hierarchy: the copy gets no parent unless given, keeps the
    // template's local values unless a position and rotation are given, bears the
    // template's name, and every reference that pointed inside the template points
    // to the copy's counterpart. Hooks of the copy run once the whole copy exists.
    Entity& Copy(const Entity& original, Transform* parent = nullptr);
    Entity& Copy(const Entity& original, const Vector3& position, const Quaternion& rotation,
                 Transform* parent = nullptr);
    template <class T>
    T& Copy(const T& originalComponent, const Vector3& position, const Quaternion& rotation);

    // Active entities only (a disabled component on an active entity is found),
    // in creation order.
    template <class T>
    std::vector<T*> FindAll() const;
    template <class T>
    T* FindFirst() const;
    Entity* FindWithTag(std::string_view tag) const;
    std::vector<Entity*> FindEntitiesWithTag(std::string_view tag) const;
    // An active entity by name, or by a "root/child" path.
    Entity* Find(std::string_view nameOrPath) const;
    // Every entity, active or not, in creation order (tools and traces).
    std::vector<Entity*> AllEntities() const;
    std::vector<Entity*> RootEntities(SceneId scene) const;

    // ---- scenes ----
    // The build list: index = order of addition.
    void AddScene(std::string name, SceneBuilder builder);
    std::size_t SceneCountInBuildList() const { return buildList_.size(); }
    std::optional<int> BuildIndexOf(std::string_view name) const;
    std::string_view SceneNameAt(int buildIndex) const;
    // Requests a load at the end of the current frame (now when called between
    // frames). The loaded scene replaces the loaded ones, kept entities excepted.
    // An unknown index or name is logged and ignored.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    const Scene& ActiveScene() const { return activeScene_; }
    const Scene& KeptScene() const { return keptScene_; }
    // Raised after every load, once all creation and enable hooks of the scene ran.
    Event<const Scene&>& SceneLoaded() { return sceneLoaded_; }

    // ---- layers and systems ----
    Layers& GetLayers() { return layers_; }
    const Layers& GetLayers() const { return layers_; }
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    TaskScheduler& Tasks() { return tasks_; }

    // A runtime service of this world (physics, input, recorders), made on first
    // use with `T(World&)` and kept for the world's life; a service that is a
    // WorldSystem is driven by the frame loop from then on.
    template <class T>
    T& GetService();
    template <class T>
    T* FindService() const;

    // Runs fn for one component with fault isolation: an exception is logged at
    // error level with the component as context.
    template <class F>
    static void Guarded(Component& context, F&& fn);

    // Defers creation and enable hooks of everything created until the matching
    // EndDeferHooks (scene builds and template copies use it).
    void BeginDeferHooks() { ++deferHooks_; }
    void EndDeferHooks();

    // Called by Entity: a component was attached.
    void OnComponentAttached(Component& component);
    // Called by Entity and Transform: the entity's effective activity may change.
    void RefreshActivity(Entity& entity);
    // Called by Component.
    void OnEnabledChanged(Component& component);

  private:
    struct DelayedDestroy {
        double dueTime;
        ObjectId id;
    };
    struct BuildEntry {
        std::string name;
        SceneBuilder builder;
    };

    // The per-frame passes, each in the order in which its components started.
    enum Pass : std::size_t { PASS_UPDATE, PASS_AFTER_UPDATE, PASS_GUI, PASS_COUNT };

    void RunStarts();
    void Enlist(Component& component, Pass pass);
    void RunList(Pass pass, void (Component::*hook)());
    void EndOfFrame();
    void PerformSceneLoad(int buildIndex);
    void CreateAndEnable(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void DestroyEntityTree(Entity& entity);
    void DestroyComponent(Component& component);
    void DestroyObject(Object& object);
    void Sweep();
    void SweepPasses();
    void SweepEntities();
    void CollectSubtree(Entity& entity, std::vector<Entity*>& out) const;
    Entity& CloneTree(const Entity& original, Transform* parent, CloneMap& map,
                      std::vector<std::pair<const Component*, Component*>>& copies);
    std::unique_ptr<Entity> NewEntity(std::string name, SceneId scene, const Transform& kindOf);
    Entity& InstantiateImpl(const Entity& original, const Vector3* position,
                            const Quaternion* rotation, Transform* parent);

    Time time_;
    Random random_{0};
    Layers layers_;
    TaskScheduler tasks_;

    // Destruction never compacts a whole list: a destroyed entity's or
    // component's entry is cleared in place at the end of the frame (a hole
    // that every walk skips), and a list is squeezed, in order, once its holes
    // are half of it. A destruction thus costs O(1) amortised however large
    // the world, and every list keeps its order (entities in creation order,
    // each pass in the order its components started).
    std::vector<std::unique_ptr<Entity>> entities_;
    // The copies made of each name so far (Entity::DisplayName).
    std::unordered_map<std::string, std::uint32_t> copySerials_;
    std::size_t entityHoles_ = 0;
    std::vector<Entity*> dyingEntities_;       // destroyed, freed at the next sweep
    std::vector<Component*> dyingComponents_;  // destroyed (alone or with their entity)
    std::vector<Entity*> entitiesWithDeadComponents_;
    std::vector<Component*> pendingCreate_;  // created while hooks were deferred
    std::vector<Component*> startQueue_;
    std::vector<Component*> passes_[PASS_COUNT];
    std::size_t passHoles_[PASS_COUNT] = {};
    std::vector<ObjectId> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<WorldSystem*> systems_;
    struct ServiceSlot {
        std::size_t index;  // in serviceByIndex_
        std::shared_ptr<void> service;
    };
    std::vector<ServiceSlot> services_;  // in order of creation
    // The services by their type's index (detail::ServiceIndexOf), null where
    // a type has none here: a lookup is one bounds test and one load.
    std::vector<void*> serviceByIndex_;
    inline static World* current_ = nullptr;

    std::vector<BuildEntry> buildList_;
    std::optional<int> requestedLoad_;
    Scene activeScene_{1, "untitled", -1};
    Scene keptScene_{0, "kept across loads", -1};
    Scene templateScene_{-1, "templates", -1};
    SceneId nextSceneId_ = 2;
    Event<const Scene&> sceneLoaded_;

    int deferHooks_ = 0;
    bool inFrame_ = false;
    Component* running_ = nullptr;
    bool loading_ = false;
    bool dirtyLists_ = false;
};

}  // namespace platform

#include "platform/core/world_inl.h"
