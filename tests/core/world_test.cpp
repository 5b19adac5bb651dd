#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

// Records every hook it receives, in order, into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
};

struct Probe : Component {
    Journal* journal = nullptr;
    std::string label;
    bool throwOnUpdate = false;

    void Say(const char* what) {
        if (journal != nullptr) journal->Add(label, what);
    }
    void OnCreate() override { Say("create"); }
    void OnEnable() override { Say("enable"); }
    void OnStart() override { Say("start"); }
    void OnUpdate() override {
        Say("update");
        if (throwOnUpdate) throw std::runtime_error("probe failed");
    }
    void OnAfterUpdate() override { Say("after"); }
    void OnGui() override { Say("gui"); }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override { Say("destroy"); }
};

struct Holder : Component {
    Ref<Transform> target;
    Ref<Holder> other;
    Ref<Entity> entity;
    std::vector<Ref<Transform>> many;
    float speed = 1.5f;
    std::string title = "untitled";

    static void Describe(TypeBuilder& t) {
        t.Field("target", &Holder::target)
            .Field("other", &Holder::other)
            .Field("entity", &Holder::entity)
            .Field("many", &Holder::many)
            .Field("speed", &Holder::speed)
            .Field("title", &Holder::title);
    }
};

class WorldTest : public ::testing::Test {
  protected:
    static constexpr double FRAME = 0.02;

    Probe& AddProbe(Entity& e, const std::string& label) {
        Probe& p = e.AddComponent<Probe>();
        p.journal = &journal;
        p.label = label;
        return p;
    }
    // Hooks run inside AddComponent on an active entity, before the journal is
    // attached, so tests that look at creation build their probes in a scene.
    void LoadSceneWith(std::function<void(World&)> build) {
        world.AddScene("scene", std::move(build));
        world.LoadScene("scene");
    }

    CaptureLogSink log;
    Journal journal;
    World world;
};

TEST_F(WorldTest, SceneLoadRunsCreationAndEnableBeforeLoadedNotificationAndStartsBeforeFirstFrame) {
    ScopedConnection loaded = world.SceneLoaded().Subscribe(
        [this](const Scene& s) { journal.lines.push_back("loaded " + s.name); });
    LoadSceneWith([this](World& w) {
        Entity& a = w.CreateEntity("a");
        AddProbe(a, "a");
        Entity& b = w.CreateEntity("b");
        AddProbe(b, "b").SetEnabled(false);
        journal.lines.push_back("built");
    });
    world.Step(FRAME);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"built", "a.create", "a.enable", "b.create", "loaded scene",
                                        "a.start", "a.update", "a.after", "a.gui"}));
}

TEST_F(WorldTest, DisabledComponentStartsWhenFirstEnabledAndInactiveEntityCreatesOnActivation) {
    Probe* late = nullptr;
    Entity* sleeping = nullptr;
    LoadSceneWith([&](World& w) {
        late = &AddProbe(w.CreateEntity("late"), "late");
        late->SetEnabled(false);
        sleeping = &w.CreateEntity("sleeping");
        sleeping->SetActive(false);
        AddProbe(*sleeping, "sleeping");
    });
    world.Step(FRAME);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"late.create"}));
    journal.lines.clear();

    late->SetEnabled(true);
    sleeping->SetActive(true);
    world.Step(FRAME);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "late.enable", "sleeping.create", "sleeping.enable", "late.start",
                                 "sleeping.start", "late.update", "sleeping.update", "late.after",
                                 "sleeping.after", "late.gui", "sleeping.gui"}));
}

TEST_F(WorldTest, DeactivatingAParentDisablesTheWholeTreeAndStopsFrameSteps) {
    Entity& parent = world.CreateEntity("parent");
    Entity& child = world.CreateEntity("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    AddProbe(parent, "p");
    AddProbe(child, "c");
    world.Step(FRAME);
    journal.lines.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    world.Step(FRAME);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.disable", "c.disable"}));
    EXPECT_EQ(world.FindAll<Probe>().size(), 0u);
}

TEST_F(WorldTest, DeferredDestructionWaitsForTheEndOfTheFrameAndDelayedForItsTime) {
    Entity& a = world.CreateEntity("a");
    AddProbe(a, "a");
    Entity& b = world.CreateEntity("b");
    AddProbe(b, "b");
    world.Step(FRAME);
    journal.lines.clear();

    Ref<Entity> refA(a);
    Ref<Entity> refB(b);
    world.Destroy(a);
    EXPECT_TRUE(refA);  // still there until the end of the frame
    world.Destroy(b, 0.05f);
    world.Step(FRAME);
    EXPECT_FALSE(refA);
    EXPECT_TRUE(refB);
    world.Step(FRAME);  // t = 0.06 - 0.02 = 0.04 since the request
    EXPECT_TRUE(refB);
    world.Step(FRAME);
    EXPECT_FALSE(refB);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "a.update", "b.update", "a.after", "b.after", "a.gui", "b.gui",
                                 "a.disable", "a.destroy", "b.update", "b.after", "b.gui",
                                 "b.update", "b.after", "b.gui", "b.disable", "b.destroy"}));
}

TEST_F(WorldTest, ImmediateDestructionOfItselfInsideAHookIsSafe) {
    struct SelfDestroyer : Component {
        void OnUpdate() override { GetWorld().DestroyNow(GetEntity()); }
    };
    Entity& e = world.CreateEntity("doomed");
    Entity& child = world.CreateEntity("child");
    child.GetTransform().SetParent(&e.GetTransform());
    e.AddComponent<SelfDestroyer>();
    Ref<Entity> childRef(child);
    world.Step(FRAME);
    EXPECT_FALSE(childRef);
    world.Step(FRAME);
    EXPECT_EQ(world.AllEntities().size(), 0u);
}

TEST_F(WorldTest, AThrowingHookIsLoggedWithItsComponentAndTheFrameGoesOn) {
    Entity& a = world.CreateEntity("a");
    AddProbe(a, "a").throwOnUpdate = true;
    Entity& b = world.CreateEntity("b");
    AddProbe(b, "b");
    world.Step(FRAME);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Records()[0].text, "probe failed");
    EXPECT_EQ(log.Records()[0].contextName, "a");
    EXPECT_EQ(log.Records()[0].contextType, "Probe");
    EXPECT_EQ(journal.lines.back(), "b.gui");
}

TEST_F(WorldTest, UsingADeadReferenceInAHookIsAnErrorNotACrash) {
    struct User : Component {
        Ref<Transform> target;
        void OnUpdate() override { target->SetPosition(Vector3(1, 2, 3)); }
    };
    Entity& gone = world.CreateEntity("gone");
    User& user = world.CreateEntity("user").AddComponent<User>();
    user.target = gone.GetTransform();
    world.DestroyNow(gone);
    world.Step(FRAME);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Records()[0].text.find("Transform"), std::string::npos);
}

TEST_F(WorldTest, InstantiateCopiesTheHierarchyAndRepointsInnerReferences) {
    Entity& outside = world.CreateEntity("outside");
    Entity& tmpl = world.CreateTemplate("turret");
    Entity& barrel = world.CreateEntity("barrel");
    barrel.GetTransform().SetParent(&tmpl.GetTransform());
    barrel.GetTransform().SetLocalPosition(Vector3(0, 1, 0));
    Holder& h = tmpl.AddComponent<Holder>();
    Holder& inner = barrel.AddComponent<Holder>();
    h.target = barrel.GetTransform();
    h.other = inner;
    h.entity = outside;
    h.many = {barrel.GetTransform(), outside.GetTransform()};
    h.speed = 7.0f;
    h.title = "copied";
    inner.SetEnabled(false);

    Entity& copy = world.Copy(tmpl, Vector3(10, 0, 0), Quaternion::Identity());
    EXPECT_EQ(copy.Name(), "turret");
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_FALSE(tmpl.ActiveInHierarchy());
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    Transform& copiedBarrel = copy.GetTransform().GetChild(0);
    Holder* ch = copy.GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->target.Get(), &copiedBarrel);
    EXPECT_EQ(ch->other.Get(), copiedBarrel.GetEntity().GetComponent<Holder>());
    EXPECT_FALSE(ch->other->Enabled());
    EXPECT_EQ(ch->entity.Get(), &outside);
    ASSERT_EQ(ch->many.size(), 2u);
    EXPECT_EQ(ch->many[0].Get(), &copiedBarrel);
    EXPECT_EQ(ch->many[1].Get(), &outside.GetTransform());
    EXPECT_EQ(ch->speed, 7.0f);
    EXPECT_EQ(ch->title, "copied");
    EXPECT_EQ(copiedBarrel.Position(), Vector3(10, 1, 0));
    // The template itself is never found nor run.
    EXPECT_EQ(world.FindAll<Holder>().size(), 2u);
}

TEST_F(WorldTest, SceneLoadReplacesTheSceneButKeepsKeptEntities) {
    world.AddScene("first", [](World& w) {
        w.CreateEntity("scenery");
        Entity& keeper = w.CreateEntity("keeper");
        w.KeepAcrossLoads(keeper);
    });
    world.AddScene("second", [](World& w) { w.CreateEntity("new"); });
    world.LoadScene(0);
    world.Step(FRAME);
    world.LoadScene("second");  // between frames: at once
    EXPECT_EQ(world.Find("scenery"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("new"), nullptr);
    EXPECT_EQ(world.ActiveScene().name, "second");
    EXPECT_EQ(world.ActiveScene().buildIndex, 1);

    world.LoadScene(7);
    world.LoadScene("nowhere");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// A button whose click listener loads another scene between frames: the button
// is gone when the listener returns, but the caller may still be inside it.
struct SceneSwitcher : Component {
    int touchedAfterLoad = 0;
    void SwitchAndTouch() {
        GetWorld().LoadScene("second");
        ++touchedAfterLoad;  // this object's memory must still be there
    }
};

TEST_F(WorldTest, ASceneLoadBetweenFramesFreesTheOldSceneOnlyAtTheEndOfTheNextFrame) {
    world.AddScene("first",
                   [](World& w) { w.CreateEntity("switch").AddComponent<SceneSwitcher>(); });
    world.AddScene("second", [](World& w) { w.CreateEntity("new"); });
    world.LoadScene(0);
    SceneSwitcher* switcher = world.FindFirst<SceneSwitcher>();
    ASSERT_NE(switcher, nullptr);
    const Ref<SceneSwitcher> ref(*switcher);
    switcher->SwitchAndTouch();
    EXPECT_FALSE(ref);
    EXPECT_EQ(switcher->touchedAfterLoad, 1);
    EXPECT_EQ(world.FindFirst<SceneSwitcher>(), nullptr);
    EXPECT_NE(world.Find("new"), nullptr);
    world.Step(FRAME);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, FindsSeeOnlyActiveEntities) {
    Entity& a = world.CreateEntity("a");
    a.SetTag("Enemy");
    Entity& b = world.CreateEntity("b");
    b.SetTag("Enemy");
    b.SetActive(false);
    Probe& p = AddProbe(a, "a");
    p.SetEnabled(false);
    EXPECT_EQ(world.FindEntitiesWithTag("Enemy"), (std::vector<Entity*>{&a}));
    EXPECT_EQ(world.FindAll<Probe>(), (std::vector<Probe*>{&p}));
    EXPECT_EQ(world.FindWithTag("Enemy"), &a);
    EXPECT_EQ(world.Find("b"), nullptr);
}

// Destruction clears list entries in place and squeezes a list only now and
// then: whatever the hooks destroy and create, every pass keeps the order in
// which its components started, and the entity list its creation order.
TEST_F(WorldTest, DestroyingAndCreatingInEveryHookKeepsEveryOrder) {
    // The expected state: probes in start order, entities in creation order.
    std::vector<std::string> started;
    std::vector<std::string> entities;
    std::vector<Probe*> probes;
    int made = 0;
    const auto make = [&](bool startsNow) {
        const std::string label = "p" + std::to_string(made++);
        Entity& e = world.CreateEntity(label);
        Probe& p = AddProbe(e, label);
        probes.push_back(&p);
        entities.push_back(label);
        if (startsNow) started.push_back(label);
    };
    const auto drop = [&](std::size_t which, bool wholeEntity) {
        Probe* p = probes[which];
        std::erase(started, p->label);
        if (wholeEntity) std::erase(entities, p->label);
        probes.erase(probes.begin() + static_cast<std::ptrdiff_t>(which));
    };
    struct Churn : Component {
        std::function<void()> update, after, gui;
        void OnUpdate() override { update(); }
        void OnAfterUpdate() override { after(); }
        void OnGui() override { gui(); }
    };
    Churn& churn = world.CreateEntity("churn").AddComponent<Churn>();
    entities.insert(entities.begin(), "churn");
    for (int i = 0; i < 40; ++i)
        make(true);
    int frame = 0;
    // Per-frame step: a deferred destruction of a whole entity; after-frame
    // step: an immediate destruction of a probe alone (its entity stays); GUI
    // pass: a new probe, which starts at the next frame.
    churn.update = [&] {
        if (probes.size() < 3) return;
        const std::size_t which = static_cast<std::size_t>(frame * 7) % probes.size();
        world.Destroy(probes[which]->GetEntity());
        drop(which, true);
    };
    churn.after = [&] {
        if (probes.size() < 3) return;
        const std::size_t which = static_cast<std::size_t>(frame * 3 + 1) % probes.size();
        world.DestroyNow(*probes[which]);
        drop(which, false);
    };
    churn.gui = [&] { make(false); };
    for (frame = 0; frame < 60; ++frame) {
        journal.lines.clear();
        const std::vector<std::string> expected = started;
        world.Step(FRAME);
        std::vector<std::string> updated;
        for (const std::string& line : journal.lines)
            if (line.ends_with(".update")) updated.push_back(line.substr(0, line.size() - 7));
        // The probes destroyed in this frame's hooks ran their step before or
        // not at all: compare with the survivors' order.
        std::vector<std::string> survivors;
        for (const std::string& label : expected)
            if (std::find(started.begin(), started.end(), label) != started.end())
                survivors.push_back(label);
        std::erase_if(updated, [&](const std::string& label) {
            return std::find(started.begin(), started.end(), label) == started.end();
        });
        ASSERT_EQ(updated, survivors) << "frame " << frame;
        // What was made in the GUI pass starts at the next frame, after the others.
        for (Probe* p : probes)
            if (std::find(started.begin(), started.end(), p->label) == started.end())
                started.push_back(p->label);
        std::vector<std::string> names;
        for (Entity* e : world.AllEntities())
            names.push_back(e->Name());
        ASSERT_EQ(names, entities) << "frame " << frame;
        std::vector<Probe*> found = world.FindAll<Probe>();
        ASSERT_EQ(found, probes) << "frame " << frame;
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

struct CountingService : WorldSystem {
    explicit CountingService(World&) {}
    int frames = 0;
    void OnEndOfFrame(World&) override { ++frames; }
};

TEST(WorldServices, AServiceIsMadeOnceAndDrivenByTheFrameLoop) {
    World world;
    EXPECT_EQ(world.FindService<CountingService>(), nullptr);
    CountingService& service = world.GetService<CountingService>();
    EXPECT_EQ(&world.GetService<CountingService>(), &service);
    world.Run(3, 0.02);
    EXPECT_EQ(service.frames, 3);
}

// Made by another service's destructor; says when it goes too.
struct LateService {
    explicit LateService(World&) {}
    ~LateService() {
        if (gone != nullptr) *gone = true;
    }
    bool* gone = nullptr;
};

// Looks for itself and for an older service while it is being torn down, and
// makes a new one.
struct TeardownWitness {
    explicit TeardownWitness(World& world) : world_(world) {}
    ~TeardownWitness() {
        *foundSelf = world_.FindService<TeardownWitness>() != nullptr;
        *foundOlder = world_.FindService<CountingService>() != nullptr;
        world_.GetService<LateService>().gone = lateGone;
    }
    World& world_;
    bool* foundSelf = nullptr;
    bool* foundOlder = nullptr;
    bool* lateGone = nullptr;
};

TEST(WorldServices, EachWorldHasItsOwnAndTearsThemDownNewestFirst) {
    bool foundSelf = true;
    bool foundOlder = false;
    bool lateGone = false;
    auto first = std::make_unique<World>();
    {
        World second;
        EXPECT_EQ(World::Current(), &second);
        CountingService& mine = second.GetService<CountingService>();
        EXPECT_EQ(first->FindService<CountingService>(), nullptr);
        EXPECT_NE(&first->GetService<CountingService>(), &mine);
        TeardownWitness& witness = second.GetService<TeardownWitness>();
        witness.foundSelf = &foundSelf;
        witness.foundOlder = &foundOlder;
        witness.lateGone = &lateGone;
    }
    // Gone from its own destructor on; the older one still there.
    EXPECT_FALSE(foundSelf);
    EXPECT_TRUE(foundOlder);
    EXPECT_TRUE(lateGone) << "a service made during the teardown goes with the world";
    EXPECT_EQ(World::Current(), first.get());
    first.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

// Notes which component the world says is running in each of its steps.
struct RunningWitness : Component {
    std::vector<const Component*> seen;
    void OnStart() override { seen.push_back(GetWorld().RunningComponent()); }
    void OnUpdate() override { seen.push_back(GetWorld().RunningComponent()); }
    void OnAfterUpdate() override { seen.push_back(GetWorld().RunningComponent()); }
    void OnGui() override { seen.push_back(GetWorld().RunningComponent()); }
};

TEST(WorldRunningComponent, NamesTheComponentOfTheRunningStepOnly) {
    World world;
    RunningWitness& a = world.CreateEntity("a").AddComponent<RunningWitness>();
    RunningWitness& b = world.CreateEntity("b").AddComponent<RunningWitness>();
    world.Step(0.02);
    // Start hooks are not per-frame steps; then per-frame, after-frame and GUI.
    EXPECT_EQ(a.seen, (std::vector<const Component*>{nullptr, &a, &a, &a}));
    EXPECT_EQ(b.seen, (std::vector<const Component*>{nullptr, &b, &b, &b}));
    EXPECT_EQ(world.RunningComponent(), nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Records what the frame looked like when the begin-frame hook ran.
struct BeginFrameProbe : WorldSystem {
    explicit BeginFrameProbe(World&) {}
    std::vector<std::string>* journal = nullptr;
    void OnBeginFrame(World& world) override {
        journal->push_back("begin " + std::to_string(world.GetTime().FrameCount()) + " " +
                           std::to_string(world.GetTime().TimeSinceStart()));
    }
};

struct FrameWatcher : Component {
    std::vector<std::string>* journal = nullptr;
    void OnStart() override { journal->push_back("start"); }
    void OnUpdate() override { journal->push_back("update"); }
};

TEST(WorldServices, BeginFrameRunsAfterTheClockAdvancesAndBeforeStartHooks) {
    World world;
    std::vector<std::string> journal;
    world.GetService<BeginFrameProbe>().journal = &journal;
    world.CreateEntity("watcher").AddComponent<FrameWatcher>().journal = &journal;
    world.Run(2, 0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin 1 0.500000", "start", "update",
                                                 "begin 2 1.000000", "update"}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// An interface that sits after Component in its implementers, so that its part
// of them is not at their start.
struct Damageable {
    virtual ~Damageable() = default;
    virtual int Life() const = 0;
    int padding[3] = {1, 2, 3};
};
struct Crate : Component, Damageable {
    int life = 3;
    int Life() const override { return life; }
};
struct Barrel : Component, Damageable {
    double fuel = 1.5;
    int Life() const override { return 7; }
};
struct Plain : Component {};
struct PlainChild : Plain {};

TEST(ComponentLookup, ByExactTypeFirstThenByBaseInAttachmentOrderOnEveryEntity) {
    World world;
    // The same lookups on several entities: the first of each component type
    // is cast, the later ones reuse what it taught.
    for (int i = 0; i < 3; ++i) {
        Entity& e = world.CreateEntity("e" + std::to_string(i));
        PlainChild& child = e.AddComponent<PlainChild>();
        Plain& plain = e.AddComponent<Plain>();
        Barrel& barrel = e.AddComponent<Barrel>();
        Crate& crate = e.AddComponent<Crate>();
        crate.life = 10 + i;

        EXPECT_EQ(e.GetComponent<Plain>(), &plain) << "the exact type wins";
        EXPECT_EQ(e.GetComponent<PlainChild>(), &child);
        Damageable* first = e.GetComponent<Damageable>();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, static_cast<Damageable*>(&barrel)) << "then the first that derives";
        EXPECT_EQ(first->Life(), 7);
        const std::vector<Damageable*> all = e.GetComponents<Damageable>();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1], static_cast<Damageable*>(&crate));
        EXPECT_EQ(all[1]->Life(), 10 + i);

        Entity& bare = world.CreateEntity("bare");
        bare.AddComponent<Plain>();
        EXPECT_EQ(bare.GetComponent<Damageable>(), nullptr);
        EXPECT_EQ(bare.GetComponent<PlainChild>(), nullptr);
    }
    EXPECT_EQ(world.FindAll<Damageable>().size(), 6u);
}

// A repeated lookup is answered from the last one; the answer is still the
// full search's when a component comes or goes in between.
TEST(ComponentLookup, ARepeatedLookupStillSeesComponentsAttachedAndDestroyedSince) {
    World world;
    Entity& e = world.CreateEntity("e");
    PlainChild& child = e.AddComponent<PlainChild>();
    Barrel& barrel = e.AddComponent<Barrel>();
    Crate& crate = e.AddComponent<Crate>();
    EXPECT_EQ(e.GetComponent<Plain>(), &child) << "by base, for want of the exact type";
    EXPECT_EQ(e.GetComponent<Plain>(), &child);
    // One of the exact type, attached after: it wins from now on.
    Plain& plain = e.AddComponent<Plain>();
    EXPECT_EQ(e.GetComponent<Plain>(), &plain);
    // Lookups of other types in between answer for their own type.
    EXPECT_EQ(e.GetComponent<Damageable>(), static_cast<Damageable*>(&barrel));
    EXPECT_EQ(e.GetComponent<PlainChild>(), &child);
    EXPECT_EQ(e.GetComponent<Damageable>(), static_cast<Damageable*>(&barrel));
    // The one found last goes: the next one is found while it waits to be
    // freed, and after the end of the frame frees it.
    world.DestroyNow(barrel);
    EXPECT_EQ(e.GetComponent<Damageable>(), static_cast<Damageable*>(&crate));
    EXPECT_EQ(e.GetComponent<Barrel>(), nullptr);
    world.Step(0.02);
    EXPECT_EQ(e.GetComponent<Damageable>(), static_cast<Damageable*>(&crate));
    EXPECT_EQ(e.GetComponent<Damageable>()->Life(), 3);
    EXPECT_EQ(e.GetComponent<Plain>(), &plain);
    world.DestroyNow(plain);
    world.Step(0.02);
    EXPECT_EQ(e.GetComponent<Plain>(), &child) << "by base again";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Says the same thing every frame while `saying` is set.
struct Repeater : Component {
    bool saying = true;
    std::string text = "the same line";
    void OnUpdate() override {
        if (saying) Log::Error(text, this);
    }
};

TEST(LogFolding, ALineRepeatedFrameAfterFrameIsWrittenOnceAndThenCounted) {
    CaptureLogSink log;
    {
        World world;
        Repeater& a = world.CreateEntity("a").AddComponent<Repeater>();
        Repeater& b = world.CreateEntity("b").AddComponent<Repeater>();
        b.saying = false;
        world.Run(1001, 0.02);  // one line and 1,000 repeats
        b.saying = true;        // another source: its own line
        world.Run(2, 0.02);
        a.saying = false;
        world.Run(2, 0.02);  // a's run has ended
        a.text = "something else";
        a.saying = true;
        world.Run(1, 0.02);
        Log::Error("outside a frame");
        Log::Error("outside a frame");  // within one frame: both written
    }                                   // the world's end writes what is still repeating
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "the same line",                           // a
                               "the same line",                           // b
                               "the same line ... repeated 1,002 times",  // a, once it stopped
                               "something else", "outside a frame", "outside a frame",
                               "the same line ... repeated 4 times",  // b, at the end
                           }));
    EXPECT_EQ(log.Records()[2].contextName, "a");
}

}  // namespace
}  // namespace platform
