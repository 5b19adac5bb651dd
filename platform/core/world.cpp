#include "platform/core/world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace platform {
namespace {

// How many components ahead of the running one a per-frame pass prefetches:
// sixteen hooks (each a few hundred instructions) cover a wait for memory,
// where four left the pass waiting on most components of a large world.
constexpr std::size_t PREFETCH_AHEAD = 16;

constexpr std::string_view TRANSFORM_DESTROY =
    "A Transform can't be destroyed on its own; destroy its entity instead.";

std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

void RemoveDead(std::vector<Component*>& list) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [](Component* c) { return c->Destroying(); }),
        list.end());
}

}  // namespace

std::size_t detail::NextServiceIndex() {
    static std::size_t next = 0;
    return next++;
}

World::World() {
    LiveWorlds().push_back(this);
    current_ = this;
}

World::~World() {
    Log::FlushRepeats();
    for (WorldSystem* system : std::vector<WorldSystem*>(systems_))
        system->OnShutdown(*this);
    // Quitting destroys everything that is left, with its disable and destroy hooks.
    ++deferHooks_;  // nothing created from a destroy hook runs hooks any more
    for (Entity* root : AllEntities())
        if (root->GetTransform().Parent() == nullptr) DestroyEntityTree(*root);
    entities_.clear();
    systems_.clear();
    // Services go last, in reverse order of creation, after everything that used them.
    // A service is no longer found from its own destructor on, and is out of
    // the list before that destructor runs (it may look up, or even make, others).
    while (!services_.empty()) {
        ServiceSlot slot = std::move(services_.back());
        services_.pop_back();
        serviceByIndex_[slot.index] = nullptr;
        slot.service.reset();
    }
    auto& worlds = LiveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    current_ = worlds.empty() ? nullptr : worlds.back();
}

// ---------------------------------------------------------------- frames

void World::Step(double unscaledDelta) {
    if (inFrame_) {
        Log::Error("World::Step was called from inside a frame; the call is ignored.");
        return;
    }
    inFrame_ = true;
    time_.Advance(unscaledDelta);
    // Waits begun in this frame's hooks are timed from this frame's clock.
    const TaskClock clock{static_cast<std::int64_t>(time_.FrameCount()),
                          time_.TimeSinceStartExact(), time_.UnscaledTimeSinceStartExact()};
    tasks_.SetClock(clock);
    for (WorldSystem* system : std::vector<WorldSystem*>(systems_))
        system->OnBeginFrame(*this);

    RunStarts();
    RunList(PASS_UPDATE, &Component::OnUpdate);
    tasks_.Step(clock);
    RunList(PASS_AFTER_UPDATE, &Component::OnAfterUpdate);
    RunList(PASS_GUI, &Component::OnGui);
    EndOfFrame();
    inFrame_ = false;

    for (WorldSystem* system : std::vector<WorldSystem*>(systems_))
        system->OnPhysicsStep(*this);
    Log::EndFrame();
}

void World::Run(int frames, double unscaledDelta) {
    for (int i = 0; i < frames; ++i)
        Step(unscaledDelta);
}

void World::RunStarts() {
    // Starts may create and enable further components; they start in this same
    // pass, before their first per-frame step.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        // A scene's worth of new components lies apart in memory: ask ahead.
        if (i + PREFETCH_AHEAD < startQueue_.size())
            __builtin_prefetch(startQueue_[i + PREFETCH_AHEAD]);
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (c->destroying_ || c->started_ || !c->active_) continue;
        c->started_ = true;
        if (c->hooks_ & HOOK_UPDATE) Enlist(*c, PASS_UPDATE);
        if (c->hooks_ & HOOK_AFTER_UPDATE) Enlist(*c, PASS_AFTER_UPDATE);
        if (c->hooks_ & HOOK_GUI) Enlist(*c, PASS_GUI);
        // Values set from code since creation meet their valid ranges here,
        // before the component first uses them (content was checked at load).
        if (const TypeInfo* type = c->Type()) ClampToRanges(*type, *c);
        Guarded(*c, [c] { c->OnStart(); });
    }
    startQueue_.clear();
}

void World::Enlist(Component& c, Pass pass) {
    c.passSlots_[pass] = static_cast<std::uint32_t>(passes_[pass].size());
    passes_[pass].push_back(&c);
}

void World::RunList(Pass pass, void (Component::*hook)()) {
    // Components started during this pass are appended at the end of the start
    // phase only, so the size is fixed here; destroyed ones stay in place, inactive,
    // until the sweep at the end of the frame, which leaves a hole (null) there.
    const std::vector<Component*>& list = passes_[pass];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The components live apart from each other in memory: start loading
        // one a few steps ahead, so that a large world does not wait for each.
        if (i + PREFETCH_AHEAD < count) __builtin_prefetch(list[i + PREFETCH_AHEAD]);
        Component* c = list[i];
        if (c == nullptr || !c->active_) continue;
        running_ = c;
        Guarded(*c, [c, hook] { (c->*hook)(); });
    }
    running_ = nullptr;
}

void World::EndOfFrame() {
    const double now = time_.TimeSinceStartExact();
    if (!delayedDestroy_.empty()) {
        std::vector<DelayedDestroy> waiting;
        for (const DelayedDestroy& d : delayedDestroy_) {
            if (d.dueTime <= now) {
                pendingDestroy_.push_back(d.id);
            } else {
                waiting.push_back(d);
            }
        }
        delayedDestroy_ = std::move(waiting);
    }
    // Destroy hooks may destroy more; those go in this same pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (Object* o = Object::Find(pendingDestroy_[i])) DestroyObject(*o);
    pendingDestroy_.clear();

    if (requestedLoad_) {
        const int index = *requestedLoad_;
        requestedLoad_.reset();
        PerformSceneLoad(index);
    }
    for (WorldSystem* system : std::vector<WorldSystem*>(systems_))
        system->OnEndOfFrame(*this);
    Sweep();
}

// ---------------------------------------------------------------- entities

Entity& World::CreateEntity(std::string name) {
    entities_.push_back(std::make_unique<Entity>(*this, std::move(name), activeScene_.id));
    entities_.back()->worldSlot_ = static_cast<std::uint32_t>(entities_.size() - 1);
    return *entities_.back();
}

void World::Destroy(Object* object, float delay) {
    if (object == nullptr || !Object::IsAlive(object->Id())) return;
    if (!(delay > 0.0f)) {
        // Between frames the request waits for the end of the next frame.
        pendingDestroy_.push_back(object->Id());
        return;
    }
    delayedDestroy_.push_back(
        {time_.TimeSinceStartExact() + static_cast<double>(delay), object->Id()});
}

void World::DestroyNow(Object* object) {
    if (object == nullptr || !Object::IsAlive(object->Id())) return;
    DestroyObject(*object);
}

void World::DestroyObject(Object& object) {
    if (auto* entity = dynamic_cast<Entity*>(&object)) {
        DestroyEntityTree(*entity);
    } else if (auto* transform = dynamic_cast<Transform*>(&object)) {
        Log::Error(TRANSFORM_DESTROY, transform);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*component);
    }
}

void World::CollectSubtree(Entity& entity, std::vector<Entity*>& out) const {
    out.push_back(&entity);
    for (Transform* child : entity.GetTransform().Children())
        CollectSubtree(child->GetEntity(), out);
}

void World::DestroyEntityTree(Entity& entity) {
    if (entity.destroying_) return;
    std::vector<Entity*> subtree;
    CollectSubtree(entity, subtree);
    for (Entity* e : subtree)
        e->destroying_ = true;
    // Disable hooks of the whole tree first, then destroy hooks, parents before children.
    for (Entity* e : subtree) {
        for (std::size_t i = 0; i < e->components_.size(); ++i) {
            Component& c = *e->components_[i];
            tasks_.StopAll(c.Id());
            Deactivate(c);
        }
    }
    for (Entity* e : subtree) {
        for (std::size_t i = 0; i < e->components_.size(); ++i) {
            Component& c = *e->components_[i];
            if (c.destroying_) continue;
            c.destroying_ = true;
            if (c.created_) Guarded(c, [&c] { c.OnDestroy(); });
        }
    }
    entity.GetTransform().DetachFromParent();
    for (Entity* e : subtree) {
        e->activeInHierarchy_ = false;
        for (auto& c : e->components_) {
            c->destroying_ = true;
            c->active_ = false;
            c->Invalidate();
            dyingComponents_.push_back(c.get());
        }
        e->Invalidate();
        dyingEntities_.push_back(e);
    }
    dirtyLists_ = true;
}

void World::DestroyComponent(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    tasks_.StopAll(component.Id());
    if (component.active_) {
        component.active_ = false;
        Guarded(component, [&component] { component.OnDisable(); });
    }
    if (component.created_) Guarded(component, [&component] { component.OnDestroy(); });
    component.Invalidate();
    dyingComponents_.push_back(&component);
    entitiesWithDeadComponents_.push_back(component.entity_);
    dirtyLists_ = true;
}

void World::Sweep() {
    if (!dirtyLists_) return;
    dirtyLists_ = false;
    // The start and creation queues hold only what waits for its first frame.
    RemoveDead(startQueue_);
    RemoveDead(pendingCreate_);
    SweepPasses();
    for (Entity* e : entitiesWithDeadComponents_) {
        if (e->destroying_) continue;  // freed whole below
        e->ForgetLookup();
        auto& list = e->components_;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [](const std::unique_ptr<Component>& c) { return c->destroying_; }),
            list.end());
    }
    entitiesWithDeadComponents_.clear();
    SweepEntities();
}

void World::SweepPasses() {
    for (Component* c : dyingComponents_) {
        for (std::size_t pass = 0; pass < PASS_COUNT; ++pass) {
            std::uint32_t& slot = c->passSlots_[pass];
            if (slot == Component::NO_SLOT) continue;
            passes_[pass][slot] = nullptr;
            ++passHoles_[pass];
            slot = Component::NO_SLOT;
        }
    }
    dyingComponents_.clear();
    for (std::size_t pass = 0; pass < PASS_COUNT; ++pass) {
        std::vector<Component*>& list = passes_[pass];
        if (passHoles_[pass] == 0 || passHoles_[pass] * 2 < list.size()) continue;
        std::size_t kept = 0;
        for (Component* c : list) {
            if (c == nullptr) continue;
            c->passSlots_[pass] = static_cast<std::uint32_t>(kept);
            list[kept++] = c;
        }
        list.resize(kept);
        passHoles_[pass] = 0;
    }
}

void World::SweepEntities() {
    for (Entity* e : dyingEntities_) {
        entities_[e->worldSlot_].reset();
        ++entityHoles_;
    }
    dyingEntities_.clear();
    if (entityHoles_ == 0 || entityHoles_ * 2 < entities_.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        if (!entities_[i]) continue;
        entities_[i]->worldSlot_ = static_cast<std::uint32_t>(kept);
        if (kept != i) entities_[kept] = std::move(entities_[i]);
        ++kept;
    }
    entities_.resize(kept);
    entityHoles_ = 0;
}

Entity& World::CreateTemplate(std::string name) {
    entities_.push_back(std::make_unique<Entity>(*this, std::move(name), templateScene_.id));
    Entity& e = *entities_.back();
    e.worldSlot_ = static_cast<std::uint32_t>(entities_.size() - 1);
    e.activeInHierarchy_ = false;
    return e;
}

Entity& World::Copy(const Entity& original, Transform* parent) {
    return InstantiateImpl(original, nullptr, nullptr, parent);
}

Entity& World::Copy(const Entity& original, const Vector3& position, const Quaternion& rotation,
                    Transform* parent) {
    return InstantiateImpl(original, &position, &rotation, parent);
}

std::unique_ptr<Entity> World::NewEntity(std::string name, SceneId scene, const Transform& kindOf) {
    const TypeInfo* kind = kindOf.type_;
    if (kindOf.typeKey_ == detail::TypeKeyOf<Transform>() || kind == nullptr || !kind->create)
        return std::make_unique<Entity>(*this, std::move(name), scene);
    std::unique_ptr<Component> made = kind->create();
    std::unique_ptr<Transform> transform(static_cast<Transform*>(made.release()));
    return std::make_unique<Entity>(*this, std::move(name), scene, std::move(transform),
                                    kindOf.typeKey_, kind);
}

Entity& World::CloneTree(const Entity& original, Transform* parent, CloneMap& map,
                         std::vector<std::pair<const Component*, Component*>>& copies) {
    entities_.push_back(NewEntity(original.Name(), activeScene_.id, original.GetTransform()));
    Entity& copy = *entities_.back();
    copy.worldSlot_ = static_cast<std::uint32_t>(entities_.size() - 1);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    Transform& t = copy.GetTransform();
    const Transform& source = original.GetTransform();
    t.localPosition_ = source.localPosition_;
    t.localRotation_ = source.localRotation_;
    t.localScale_ = source.localScale_;
    if (parent != nullptr) {
        t.parent_ = parent;
        parent->AddChild(parent->children_.size(), t);
        copy.scene_ = parent->GetEntity().scene_;
    }
    t.CopyKindFrom(source);
    copy.activeInHierarchy_ = copy.activeSelf_ && copy.scene_ != templateScene_.id &&
                              (parent == nullptr || parent->GetEntity().activeInHierarchy_);
    map.Add(original, copy);
    map.Add(source, t);
    for (std::size_t i = 1; i < original.components_.size(); ++i) {
        const Component& c = *original.components_[i];
        if (c.destroying_) continue;
        if (c.type_ == nullptr || !c.type_->create) {
            Log::Error("A component of type '" + std::string(c.TypeName()) +
                           "' can't be copied: its type has no factory.",
                       &c);
            continue;
        }
        std::unique_ptr<Component> made = c.type_->create();
        made->enabled_ = c.enabled_;
        Component& attached =
            copy.AttachComponent(std::move(made), c.type_->typeKey, c.type_->hooks, c.type_);
        map.Add(c, attached);
        copies.emplace_back(&c, &attached);
    }
    for (const Transform* child : source.children_)
        if (!child->GetEntity().destroying_) CloneTree(child->GetEntity(), &t, map, copies);
    return copy;
}

Entity& World::InstantiateImpl(const Entity& original, const Vector3* position,
                               const Quaternion* rotation, Transform* parent) {
    BeginDeferHooks();
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> copies;
    Entity& root = CloneTree(original, nullptr, map, copies);
    // Fields are copied once the whole copy exists, so that references inside the
    // template find their counterparts.
    for (const auto& [source, copy] : copies)
        CopyFields(*source->type_, *copy, *source, map);
    Transform& t = root.GetTransform();
    if (parent != nullptr) {
        t.SetParent(parent, false);
        // A kind with values relative to its parent (a UI rectangle's anchored
        // position) takes them again under the new parent.
        t.CopyKindFrom(original.GetTransform());
    }
    if (position != nullptr) t.SetPosition(*position);
    if (rotation != nullptr) t.SetRotation(*rotation);
    t.MarkChanged();
    root.copySerial_ = ++copySerials_[root.Name()];
    EndDeferHooks();
    return root;
}

void World::KeepAcrossLoads(Entity& entity) {
    std::vector<Entity*> subtree;
    CollectSubtree(entity.GetTransform().Root().GetEntity(), subtree);
    for (Entity* e : subtree)
        e->scene_ = keptScene_.id;
}

std::vector<Entity*> World::AllEntities() const {
    std::vector<Entity*> out;
    out.reserve(entities_.size());
    for (const auto& e : entities_)
        if (e && !e->destroying_) out.push_back(e.get());
    return out;
}

std::vector<Entity*> World::RootEntities(SceneId scene) const {
    std::vector<Entity*> out;
    for (const auto& e : entities_)
        if (e && !e->destroying_ && e->scene_ == scene && e->GetTransform().Parent() == nullptr)
            out.push_back(e.get());
    return out;
}

Entity* World::FindWithTag(std::string_view tag) const {
    for (const auto& e : entities_)
        if (e && !e->destroying_ && e->activeInHierarchy_ && e->tag_ == tag) return e.get();
    return nullptr;
}

std::vector<Entity*> World::FindEntitiesWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (const auto& e : entities_)
        if (e && !e->destroying_ && e->activeInHierarchy_ && e->tag_ == tag) out.push_back(e.get());
    return out;
}

Entity* World::Find(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& e : entities_)
            if (e && !e->destroying_ && e->activeInHierarchy_ && e->Name() == nameOrPath)
                return e.get();
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& e : entities_) {
        if (!e || e->destroying_ || e->GetTransform().Parent() != nullptr || e->Name() != rootName)
            continue;
        if (Transform* t = e->GetTransform().Find(nameOrPath.substr(slash + 1)))
            if (t->GetEntity().activeInHierarchy_) return &t->GetEntity();
    }
    return nullptr;
}

// ---------------------------------------------------------------- hooks

void World::OnComponentAttached(Component& component) {
    if (deferHooks_ > 0) {
        pendingCreate_.push_back(&component);
    } else if (component.entity_->activeInHierarchy_) {
        CreateAndEnable(component);
    }
}

void World::EndDeferHooks() {
    if (deferHooks_ == 0 || --deferHooks_ > 0) return;
    // Hooks may create more components, which then run theirs at once.
    std::vector<Component*> pending;
    pending.swap(pendingCreate_);
    const std::size_t count = pending.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A scene's components and, through those asked for earlier, their
        // entities are asked for ahead (a large scene waits for each otherwise).
        if (i + PREFETCH_AHEAD < count) __builtin_prefetch(pending[i + PREFETCH_AHEAD]);
        if (i + PREFETCH_AHEAD / 2 < count)
            __builtin_prefetch(pending[i + PREFETCH_AHEAD / 2]->entity_);
        Component* c = pending[i];
        if (!c->destroying_ && c->entity_->activeInHierarchy_) CreateAndEnable(*c);
    }
}

void World::CreateAndEnable(Component& c) {
    if (c.destroying_ || c.created_) return;
    c.created_ = true;
    Guarded(c, [&c] { c.OnCreate(); });
    if (!c.destroying_ && c.enabled_ && c.entity_->activeInHierarchy_) Activate(c);
}

void World::Activate(Component& c) {
    if (c.active_ || c.destroying_) return;
    c.active_ = true;
    // As at the start: a component enabled by code after it was set up (a
    // recoil that its turret initialised) meets its valid ranges first.
    if (c.started_ && c.Type() != nullptr) ClampToRanges(*c.Type(), c);
    Guarded(c, [&c] { c.OnEnable(); });
    if (!c.started_ && !c.startQueued_ && !c.destroying_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::Deactivate(Component& c) {
    if (!c.active_) return;
    c.active_ = false;
    Guarded(c, [&c] { c.OnDisable(); });
}

void World::OnEnabledChanged(Component& c) {
    if (!c.created_ || c.destroying_) return;
    if (c.enabled_ && c.entity_->activeInHierarchy_) {
        Activate(c);
    } else if (!c.enabled_) {
        Deactivate(c);
    }
}

void World::RefreshActivity(Entity& entity) {
    if (entity.destroying_) return;
    const Transform* parent = entity.GetTransform().Parent();
    const bool active = entity.activeSelf_ && entity.scene_ != templateScene_.id &&
                        (parent == nullptr || parent->GetEntity().activeInHierarchy_);
    if (active == entity.activeInHierarchy_) return;
    entity.activeInHierarchy_ = active;
    const Ref<Entity> self(entity);
    for (std::size_t i = 0; i < entity.components_.size() && self; ++i) {
        Component& c = *entity.components_[i];
        if (c.destroying_) continue;
        if (active) {
            if (!c.created_) {
                if (deferHooks_ > 0) {
                    pendingCreate_.push_back(&c);
                } else {
                    CreateAndEnable(c);
                }
            } else if (c.enabled_) {
                Activate(c);
            }
        } else {
            tasks_.StopAll(c.Id());
            Deactivate(c);
        }
    }
    if (!self) return;
    // Hooks may re-parent or destroy children: walk references to a snapshot.
    std::vector<Ref<Entity>> children;
    for (Transform* child : entity.GetTransform().Children())
        children.emplace_back(child->GetEntity());
    for (const Ref<Entity>& child : children)
        if (Entity* e = child.TryGet()) RefreshActivity(*e);
}

// ---------------------------------------------------------------- scenes

void World::AddScene(std::string name, SceneBuilder builder) {
    buildList_.push_back({std::move(name), std::move(builder)});
}

std::optional<int> World::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

std::string_view World::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList_.size()) return {};
    return buildList_[static_cast<std::size_t>(buildIndex)].name;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList_.size()) {
        std::string text = "Scene with build index ";
        text += std::to_string(buildIndex);
        text += " couldn't be loaded: the build list has ";
        text += std::to_string(buildList_.size());
        text += " scenes.";
        Log::Error(text);
        return;
    }
    if (inFrame_ || loading_) {
        requestedLoad_ = buildIndex;  // the last request of a frame wins
    } else {
        // The old scene's objects are gone at once; their memory is freed at the
        // end of the next frame, as after DestroyNow, so that a caller whose
        // stack still holds one (a button's click listener) never touches freed memory.
        PerformSceneLoad(buildIndex);
    }
}

void World::LoadScene(std::string_view name) {
    const std::optional<int> index = BuildIndexOf(name);
    if (!index) {
        std::string text = "Scene '";
        text += name;
        text += "' couldn't be loaded: it is not in the build list.";
        Log::Error(text);
        return;
    }
    LoadScene(*index);
}

void World::PerformSceneLoad(int buildIndex) {
    loading_ = true;
    for (WorldSystem* system : std::vector<WorldSystem*>(systems_))
        system->OnSceneUnloading(*this);
    for (Entity* root : AllEntities())
        if (root->scene_ == activeScene_.id && root->GetTransform().Parent() == nullptr)
            DestroyEntityTree(*root);
    // Deferred destructions of the old scene are moot; kept objects' requests stay.
    const BuildEntry& entry = buildList_[static_cast<std::size_t>(buildIndex)];
    activeScene_ = Scene{nextSceneId_++, entry.name, buildIndex};
    BeginDeferHooks();
    if (entry.builder) {
        try {
            entry.builder(*this);
        } catch (const std::exception& e) {
            std::string text = "Building scene '";
            text += entry.name;
            text += "' failed: ";
            text += e.what();
            Log::Error(text);
        }
    }
    EndDeferHooks();
    // A load requested by a listener waits for the end of the next frame.
    sceneLoaded_.Invoke(activeScene_);
    loading_ = false;
}

// ---------------------------------------------------------------- systems

void World::AddSystem(WorldSystem* system) {
    if (system != nullptr && std::find(systems_.begin(), systems_.end(), system) == systems_.end())
        systems_.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

}  // namespace platform
