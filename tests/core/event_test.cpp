/*
 * Tests Event, a list of listeners that Invoke calls in subscription order, and the Connection
 * handles that refer to single entries. Listeners typically append a text to a shared Calls list,
 * so one comparison shows who ran, how often and in what order. The tests remove listeners by
 * object and method, by handle, by key and through the death of an object, and they change the
 * list while a call is running. Others cover listeners that throw or are refused, and what happens
 * when an event, a handle or a listener's owner outlives the others.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {
namespace {

using Calls = std::vector<std::string>;

// An Object listener that records its calls as "<name>.<method>".
struct Probe : Object {
    // Keeps a pointer to the list, which must therefore outlive the probe. The name set here is
    // also what the log reports as context when a listener of this object throws.
    Probe(std::string name, Calls& calls) : calls_(&calls) { SetName(std::move(name)); }
    void First() { calls_->push_back(Name() + ".First"); }
    void Second() { calls_->push_back(Name() + ".Second"); }
    void Peek() const { calls_->push_back(Name() + ".Peek"); }
    Calls* calls_;
};

// A listener that is not an Object: the caller keeps it alive.
struct Plain {
    Plain(std::string name, Calls& calls) : name_(std::move(name)), calls_(&calls) {}
    void First() { calls_->push_back(name_ + ".First"); }
    std::string name_;
    Calls* calls_;
};

// Makes a callable that owns its text but refers to the list, so the list must still exist
// whenever the event calls it.
auto Record(Calls& calls, std::string text) {
    return [&calls, text = std::move(text)] { calls.push_back(text); };
}

TEST(Event, CallsListenersInSubscriptionOrderWhateverTheirKind) {
    Calls calls;
    Probe a("a", calls);
    Plain p("p", calls);
    Event<> event;
    // The returned Connection is dropped here and the listener stays: a plain Connection does not
    // end the subscription when it goes away.
    event.Subscribe(a, &Probe::Second);
    const Connection lambda = event.Subscribe(Record(calls, "lambda"));
    event.Subscribe(p, &Plain::First);
    // A callable tied to an object: it takes its own place in the order, yet its lifetime follows
    // that of `a`.
    const Connection owned = event.Subscribe(a, Record(calls, "owned"));
    event.Subscribe(a, &Probe::First);
    event.Subscribe(a, &Probe::Second);  // a second time: called twice

    event.Invoke();
    EXPECT_EQ(calls, (Calls{"a.Second", "lambda", "p.First", "owned", "a.First", "a.Second"}));
    EXPECT_EQ(event.Count(), 6U);
    calls.clear();
    event();  // operator() is Invoke
    EXPECT_EQ(calls.size(), 6U);
}

TEST(Event, PassesArgumentsAndGivesEachListenerItsOwnCopy) {
    Event<std::string, int> event;
    std::vector<std::string> seen;
    const Connection first = event.Subscribe([&](std::string text, int n) {
        seen.push_back(text + std::to_string(n));
        // Changes this listener's by-value parameter. The second listener must still see "hit",
        // which would fail if the event moved its argument into the first.
        text = "changed";
    });
    const Connection second = event.Subscribe(
        [&](const std::string& text, int n) { seen.push_back(text + std::to_string(n)); });
    event.Invoke("hit", 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"hit3", "hit3"}));
}

// Listener set in every case: a.First, a.Second, b.First, then a.First again.
struct IdentityCase {
    const char* what;
    int object;   // 0 = a, 1 = b, 2 = c (never subscribed)
    bool second;  // Second instead of First
    // What Unsubscribe must return.
    bool removed;
    // The calls recorded by an Invoke made after the Unsubscribe.
    Calls remaining;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's description
// instead of its raw bytes.
void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.what;
}

class EventIdentity : public ::testing::TestWithParam<IdentityCase> {};

// With object a and method First, two entries match and the fourth goes, leaving a.First,
// a.Second, b.First. A pair that matches nothing returns false and leaves the four entries as they
// were.
TEST_P(EventIdentity, UnsubscribeRemovesOnlyTheLastEntryOfTheSamePair) {
    const IdentityCase& c = GetParam();
    Calls calls;
    Probe a("a", calls);
    Probe b("b", calls);
    Probe other("c", calls);
    // The order must match the numbering of IdentityCase::object.
    Probe* objects[] = {&a, &b, &other};
    Event<> event;
    event.Subscribe(a, &Probe::First);
    event.Subscribe(a, &Probe::Second);
    event.Subscribe(b, &Probe::First);
    event.Subscribe(a, &Probe::First);

    EXPECT_EQ(event.Unsubscribe(*objects[c.object], c.second ? &Probe::Second : &Probe::First),
              c.removed);
    event.Invoke();
    EXPECT_EQ(calls, c.remaining);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventIdentity,
    ::testing::Values(
        // The later duplicate goes: the first a.First keeps its place.
        IdentityCase{"same object and method", 0, false, true, {"a.First", "a.Second", "b.First"}},
        IdentityCase{"same object, other method", 0, true, true, {"a.First", "b.First", "a.First"}},
        IdentityCase{
            "other object, same method", 1, false, true, {"a.First", "a.Second", "a.First"}},
        IdentityCase{"pair never subscribed",
                     2,
                     false,
                     false,
                     {"a.First", "a.Second", "b.First", "a.First"}},
        IdentityCase{"object subscribed, method not",
                     1,
                     true,
                     false,
                     {"a.First", "a.Second", "b.First", "a.First"}}),
    [](const auto& testCase) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "same object,
        // other method" becomes "same_object__other_method". The cast matters because isalnum is
        // undefined for negative char values.
        std::string name = testCase.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Event, IdentityFollowsTheCalledSubobjectAndConstness) {
    struct Base {
        virtual ~Base() = default;
        virtual void Hit() { ++base; }
        int base = 0;
    };
    struct Derived : Base {
        void Hit() override { ++derived; }
        int derived = 0;
    };
    Calls calls;
    Derived d;
    Probe a("a", calls);
    const Probe& constA = a;
    Event<> event;
    event.Subscribe(d, &Base::Hit);  // virtual: reaches the override
    event.Subscribe(constA, &Probe::Peek);
    event.Invoke();
    EXPECT_EQ(d.derived, 1);
    EXPECT_EQ(calls, Calls{"a.Peek"});

    // The listener was subscribed through Derived and is removed through Base: both name the same
    // subobject and method, so they count as the same pair.
    Base& asBase = d;
    EXPECT_TRUE(event.Unsubscribe(asBase, &Base::Hit));
    // Subscribed through a const reference and removed through a non-const one; constness is not
    // part of the identity.
    EXPECT_TRUE(event.Unsubscribe(a, &Probe::Peek));
    EXPECT_FALSE(event.HasListeners());
}

// Listeners 0, 1 and 2; during the first call listener `actor` removes
// listener `target` after recording itself.
struct RemovalCase {
    const char* what;
    int actor;
    int target;
    bool byConnection;
    // Names recorded by the call in which the removal takes place.
    Calls firstCall;
    // Names recorded by the call after it.
    Calls secondCall;
};
void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.what;
}

class EventRemovalDuringCall : public ::testing::TestWithParam<RemovalCase> {};

// In the case "Later", listener 0 removes listener 2 before its turn, so both calls record 0 and
// 1. In "Earlier", listener 2 removes 0 after it has run, so 0 is missing from the second call
// alone.
TEST_P(EventRemovalDuringCall, RemovedListenerIsNotCalledAfterwards) {
    const RemovalCase& c = GetParam();
    Calls calls;
    Event<> event;
    // Sized in advance, because the listeners reach into it by index while the event is running.
    std::vector<Connection> connections(3);
    std::vector<std::unique_ptr<Probe>> probes;
    // Limits the removal to the actor's first run; the second Invoke then shows the list as the
    // removal left it.
    bool done = false;
    for (int i = 0; i < 3; ++i) {
        probes.push_back(std::make_unique<Probe>(std::to_string(i), calls));
    }
    for (int i = 0; i < 3; ++i) {
        Probe* self = probes[static_cast<std::size_t>(i)].get();
        // `i` and `self` are copied because they change or end with each pass of the loop; the
        // other captures are references to locals that last until the test ends.
        connections[static_cast<std::size_t>(i)] = event.Subscribe(*self, [&, i, self] {
            calls.push_back(self->Name());
            if (i != c.actor || done) return;
            done = true;
            // Removal through the handle and removal through the event must behave alike.
            if (c.byConnection) {
                connections[static_cast<std::size_t>(c.target)].Disconnect();
            } else {
                event.Unsubscribe(connections[static_cast<std::size_t>(c.target)]);
            }
        });
    }
    event.Invoke();
    EXPECT_EQ(calls, c.firstCall);
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, c.secondCall);
    EXPECT_EQ(event.Count(), 2U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventRemovalDuringCall,
    ::testing::Values(RemovalCase{"Self", 1, 1, false, {"0", "1", "2"}, {"0", "2"}},
                      RemovalCase{"Later", 0, 2, false, {"0", "1"}, {"0", "1"}},
                      RemovalCase{"Earlier", 2, 0, true, {"0", "1", "2"}, {"1", "2"}},
                      RemovalCase{"Next", 1, 2, true, {"0", "1"}, {"0", "1"}}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

TEST(Event, MemberListenerUnsubscribingItselfOrAnotherDuringTheCall) {
    struct Quitter {
        Event<>* event = nullptr;
        Calls* calls = nullptr;
        void Once() {
            calls->push_back("once");
            // Removes the very entry that is being called, found again by its object and method.
            event->Unsubscribe(*this, &Quitter::Once);
        }
    };
    Calls calls;
    Event<> event;
    Probe a("a", calls);
    Quitter quitter{&event, &calls};
    event.Subscribe(quitter, &Quitter::Once);
    // Stands before a.First in the list, so a.First is removed before its turn comes. On the
    // second Invoke this Unsubscribe finds nothing and has no effect.
    const Connection remover = event.Subscribe([&] { event.Unsubscribe(a, &Probe::First); });
    event.Subscribe(a, &Probe::First);
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, Calls{"once"});
    // The remover is the one listener left.
    EXPECT_EQ(event.Count(), 1U);
}

TEST(Event, ListenerAddedDuringACallWaitsForTheNextCall) {
    Calls calls;
    Event<> event;
    std::vector<Connection> added;
    int round = 0;
    const Connection adder = event.Subscribe([&] {
        ++round;
        // Enough additions to make the list reallocate under the running call.
        for (int i = 0; i < 16; ++i) {
            // The text carries the round that added the listener, which tells additions of the
            // first call from those of the second.
            added.push_back(event.Subscribe(Record(calls, "new" + std::to_string(round))));
        }
        calls.push_back("adder");
    });
    const Connection after = event.Subscribe(Record(calls, "after"));

    event.Invoke();
    EXPECT_EQ(calls, (Calls{"adder", "after"}));
    calls.clear();
    event.Invoke();
    // The two original listeners plus the 16 added in round one. The 16 added during this second
    // call are not yet called.
    ASSERT_EQ(calls.size(), 2U + 16U);
    EXPECT_EQ(calls[0], "adder");
    EXPECT_EQ(calls[1], "after");
    EXPECT_EQ(calls[2], "new1");
    EXPECT_EQ(calls.back(), "new1");  // the second round's additions wait again
}

TEST(Event, ReentrantCallsFollowTheSameRules) {
    Calls calls;
    Event<int> event;
    // Declared before the listeners because `middle` captures it by reference; it receives its
    // real connection further down, before the first Invoke.
    Connection last;
    const Connection first = event.Subscribe([&](int depth) {
        calls.push_back("first" + std::to_string(depth));
        // Nests two further calls inside the outer one, for depths 0, 1 and 2, and then stops.
        if (depth < 2) event.Invoke(depth + 1);
        // The nested call removed `last`: this call must not reach it.
    });
    const Connection middle = event.Subscribe([&](int depth) {
        calls.push_back("middle" + std::to_string(depth));
        if (depth == 2) last.Disconnect();
    });
    last = event.Subscribe([&](int depth) { calls.push_back("last" + std::to_string(depth)); });

    event.Invoke(0);
    // The nested calls run before `middle` gets its turn at the outer depths. At depth 2 `middle`
    // disconnects `last`, which no depth has reached yet, so "last" is missing everywhere, even
    // from the two outer calls that began while it was still connected.
    EXPECT_EQ(calls, (Calls{"first0", "first1", "first2", "middle2", "middle1", "middle0"}));
    EXPECT_EQ(event.Count(), 2U);
}

TEST(Event, DeadObjectListenersAreSkippedAndDropped) {
    Calls calls;
    Event<> event;
    auto a = std::make_unique<Probe>("a", calls);
    auto b = std::make_unique<Probe>("b", calls);
    auto owner = std::make_unique<Probe>("owner", calls);
    event.Subscribe(*a, &Probe::First);
    const Connection killer = event.Subscribe([&] { b.reset(); });  // b dies mid-call
    event.Subscribe(*b, &Probe::First);
    // The callable does not touch its owner, yet the owner's death ends the subscription.
    const Connection owned = event.Subscribe(*owner, Record(calls, "owned"));
    owner.reset();
    a.reset();

    EXPECT_EQ(event.Count(), 2U);  // the killer and b, still alive
    EXPECT_FALSE(owned.Connected());
    event.Invoke();
    // The killer records nothing itself, and b, destroyed just before its turn, is skipped within
    // the same call.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(event.Count(), 1U);
}

// Builds a second probe at the address of a destroyed one. A listener recognised by address alone
// would be taken for the new object's; the test requires that the two be told apart.
TEST(Event, ListenerOfADeadObjectNeverReachesAnObjectBuiltInItsPlace) {
    Calls calls;
    Event<> event;
    alignas(Probe) unsigned char storage[sizeof(Probe)];
    Probe* old = new (storage) Probe("old", calls);
    event.Subscribe(*old, &Probe::First);
    // Placement new needs an explicit destructor call; the storage itself stays and is used again.
    old->~Probe();
    Probe* fresh = new (storage) Probe("fresh", calls);
    // The test proves nothing unless both objects really share the address.
    ASSERT_EQ(static_cast<void*>(old), static_cast<void*>(fresh));

    // The new object never subscribed, so its address and method must not match the old entry.
    EXPECT_FALSE(event.Unsubscribe(*fresh, &Probe::First));
    event.Invoke();
    EXPECT_TRUE(calls.empty());
    fresh->~Probe();
}

TEST(Event, InterfaceTargetThatIsAnObjectIsTracked) {
    // Has no relation to Object. The subscription below sees a Listener reference, so that its
    // target is also an Object can be learned only at run time.
    struct Listener {
        virtual ~Listener() = default;
        virtual void OnFire() = 0;
    };
    struct Turret : Object, Listener {
        void OnFire() override { ++fired; }
        int fired = 0;
    };
    Event<> event;
    auto turret = std::make_unique<Turret>();
    Listener& asListener = *turret;
    event.Subscribe(asListener, &Listener::OnFire);
    event.Invoke();
    EXPECT_EQ(turret->fired, 1);
    turret.reset();
    event.Invoke();  // would call through a dangling pointer if not tracked
    EXPECT_EQ(event.Count(), 0U);
}

TEST(Event, ScopedConnectionDisconnectsWhenItsHolderDies) {
    struct Holder {
        // The callable captures `this`, so the subscription must not outlive the holder; the
        // ScopedConnection member sees to that.
        Holder(Event<int>& event, int& sum)
            : connection(event.Subscribe([this, &sum](int v) { sum += v * factor; })) {}
        int factor = 1;
        // Declared after `factor` and so destroyed before it: the listener is gone before the
        // value it reads.
        ScopedConnection connection;
    };
    Event<int> event;
    int sum = 0;
    auto holder = std::make_unique<Holder>(event, sum);
    event.Invoke(2);
    EXPECT_EQ(sum, 2);
    holder.reset();
    event.Invoke(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(event.HasListeners());

    ScopedConnection moved;
    {
        ScopedConnection inner = event.Subscribe([&](int v) { sum += v; });
        // Moves the subscription out of the inner scope, so the end of `inner` no longer
        // disconnects it.
        moved = std::move(inner);
    }
    event.Invoke(1);
    EXPECT_EQ(sum, 3);
    EXPECT_TRUE(moved.Connected());

    moved = event.Subscribe([&](int v) { sum += 10 * v; });  // the previous one goes
    event.Invoke(1);
    // 3 plus 10 times 1. With the previous listener still connected the sum would be 14.
    EXPECT_EQ(sum, 13);
    EXPECT_EQ(event.Count(), 1U);

    // Release hands the subscription to a plain Connection and leaves `moved` with nothing to
    // disconnect, so the end of `gone` does not touch the listener.
    Connection kept = moved.Release();
    { ScopedConnection gone = std::move(moved); }
    EXPECT_TRUE(kept.Connected());
}

struct ThrowCase {
    const char* what;
    std::function<void()> thrower;
    // Chooses between subscribing the callable with `target` as its owner and subscribing it
    // alone, which decides the context name in the log.
    bool ownedByObject;
    // The exact text expected in the log record.
    std::string text;
};
void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.what;
}

class EventThrowingListener : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(EventThrowingListener, IsLoggedAndTheRestStillCalled) {
    const ThrowCase& c = GetParam();
    CaptureLogSink log;
    Calls calls;
    Probe target("Gun", calls);
    Event<> event;
    event.Subscribe(target, &Probe::First);
    const Connection thrower =
        c.ownedByObject ? event.Subscribe(target, c.thrower) : event.Subscribe(c.thrower);
    // Comes after the thrower, so its recorded call shows that the exception did not end the
    // round.
    event.Subscribe(target, &Probe::Second);

    event.Invoke();
    EXPECT_EQ(calls, (Calls{"Gun.First", "Gun.Second"}));
    ASSERT_EQ(log.Records().size(), 1U);
    EXPECT_EQ(log.Records()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Records()[0].text, c.text);
    EXPECT_EQ(log.Records()[0].contextName, c.ownedByObject ? "Gun" : "");
    EXPECT_TRUE(thrower.Connected());  // a throw does not unsubscribe
}

// An exception derived from std::exception is logged with its what() text. The thrown 42 has none,
// so a fixed message stands in. The empty Ref throws from Get, and its message names the type that
// was asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventThrowingListener,
    ::testing::Values(
        ThrowCase{"StdErrorOwned", [] { throw std::runtime_error("jammed"); }, true, "jammed"},
        ThrowCase{"StdErrorFree", [] { throw std::logic_error("no ammo"); }, false, "no ammo"},
        ThrowCase{"MissingReference", [] { Ref<Probe>().Get(); }, true,
                  "The object of type 'Probe' has been destroyed or was never assigned, but it "
                  "is still being accessed."},
        ThrowCase{"NotAStdException", [] { throw 42; }, true,
                  std::string(EVENT_UNKNOWN_EXCEPTION)}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

TEST(Event, ThrowingMemberListenerIsLoggedWithItsObject) {
    struct Faulty : Object {
        void Fire() { throw std::runtime_error("barrel hot"); }
    };
    CaptureLogSink log;
    Faulty faulty;
    faulty.SetName("Cannon");
    Event<> event;
    event.Subscribe(faulty, &Faulty::Fire);
    event.Invoke();
    ASSERT_EQ(log.Records().size(), 1U);
    EXPECT_EQ(log.Records()[0].text, "barrel hot");
    EXPECT_EQ(log.Records()[0].contextName, "Cannon");
    // The id identifies the object even where several share a name.
    EXPECT_EQ(log.Records()[0].contextId, faulty.InstanceId());
}

TEST(Event, CallableWhoseDestructorDisconnectsAnotherListener) {
    // Destroying the first callable disconnects the second from inside the
    // removal itself.
    for (const bool byClear : {false, true}) {
        Event<> event;
        ScopedConnection second = event.Subscribe([] {});
        // Takes the subscription away from the local variable, so that the callable below can
        // become its owner.
        Connection secondHandle = second.Release();
        // The callable holds a ScopedConnection to the second listener. Destroying the callable
        // therefore disconnects that listener while the event is still busy removing this one.
        Connection first = event.Subscribe([held = ScopedConnection(secondHandle)] {});
        if (byClear) {
            event.Clear();
        } else {
            first.Disconnect();
        }
        EXPECT_FALSE(secondHandle.Connected()) << "byClear " << byClear;
        EXPECT_EQ(event.Count(), 0U);
    }
}

TEST(Event, ConnectionsOutliveTheirEvent) {
    int calls = 0;
    Connection connection;
    ScopedConnection scoped;
    {
        Event<> event;
        connection = event.Subscribe([&] { ++calls; });
        scoped = event.Subscribe([&] { ++calls; });
        EXPECT_TRUE(connection.Connected());
    }
    // The event ended with the block above; its handles remain usable and report that they are no
    // longer connected.
    EXPECT_FALSE(connection.Connected());
    EXPECT_FALSE(scoped.Connected());
    // Disconnecting after the event is gone, even repeatedly, does nothing.
    connection.Disconnect();
    connection.Disconnect();
    scoped.Disconnect();
    EXPECT_EQ(calls, 0);
}

TEST(Event, EventDestroyedByItsOwnListenerStopsTheCall) {
    struct Owner {
        Event<> died;
    };
    Calls calls;
    auto owner = std::make_unique<Owner>();
    // Captured by reference in the listener below, so it must be declared first and filled in
    // before the Invoke.
    Connection late;
    const Connection first = owner->died.Subscribe([&] {
        calls.push_back("first");
        owner.reset();
        late.Disconnect();  // the core is still there until the call unwinds
    });
    late = owner->died.Subscribe(Record(calls, "late"));
    owner->died.Invoke();
    // The event was destroyed inside its first listener, so the second one is not reached although
    // it was subscribed.
    EXPECT_EQ(calls, Calls{"first"});
    EXPECT_FALSE(first.Connected());
}

TEST(Event, MovedEventKeepsItsListenersAndConnections) {
    int calls = 0;
    Event<> source;
    const Connection connection = source.Subscribe([&] { ++calls; });
    // Listeners move along with the event, and a handle made from the source goes on working with
    // the target.
    Event<> target = std::move(source);
    target.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(connection.Connected());
    target.Unsubscribe(connection);
    EXPECT_FALSE(target.HasListeners());

    Event<> assigned;
    const Connection other = assigned.Subscribe([&] { ++calls; });
    // Assigning over an event drops the listeners it had, which ends their connections.
    assigned = Event<>();
    EXPECT_FALSE(other.Connected());
}

TEST(Event, UnsubscribeWithAnotherEventsConnectionDoesNothing) {
    Event<> first;
    Event<> second;
    const Connection a = first.Subscribe([] {});
    const Connection b = second.Subscribe([] {});
    // The handle belongs to `second`, so neither event loses a listener.
    first.Unsubscribe(b);
    EXPECT_TRUE(b.Connected());
    EXPECT_EQ(first.Count(), 1U);
    // A default-constructed handle refers to no listener and removes none.
    first.Unsubscribe(Connection());
    EXPECT_TRUE(a.Connected());
}

TEST(Event, CountClearAndHasListeners) {
    Calls calls;
    Event<> event;
    EXPECT_EQ(event.Count(), 0U);
    EXPECT_FALSE(event.HasListeners());
    event.Invoke();  // nothing subscribed yet: a no-op

    const Connection clearer = event.Subscribe([&] {
        calls.push_back("clearer");
        // Clears the list from within the call, so `after` is dropped before its turn and
        // `clearer` itself is disconnected.
        event.Clear();
    });
    const Connection after = event.Subscribe(Record(calls, "after"));
    EXPECT_EQ(event.Count(), 2U);
    EXPECT_TRUE(event.HasListeners());
    event.Invoke();
    EXPECT_EQ(calls, Calls{"clearer"});
    EXPECT_EQ(event.Count(), 0U);
    EXPECT_FALSE(clearer.Connected());

    const Connection again = event.Subscribe(Record(calls, "again"));
    // The same operation outside a call: the Invoke that follows adds nothing to the list.
    event.Clear();
    event.Invoke();
    EXPECT_EQ(calls, Calls{"clearer"});
}

TEST(Event, KeyedListenersAreRemovedByTheirKey) {
    // The kind of these keys: any address the adding code owns.
    static const char kind = 0;
    Calls calls;
    Probe target("t", calls);
    Event<> event;
    // The two keys share kind, address and object id and differ only in the last number, which is
    // enough to keep them apart.
    const ListenerKey fire = ListenerKey::Custom(&kind, &target, target.Id(), 1);
    const ListenerKey reload = ListenerKey::Custom(&kind, &target, target.Id(), 2);
    event.Subscribe(fire, &target, Record(calls, "fire"));
    event.Subscribe(reload, &target, Record(calls, "reload"));
    event.Subscribe(fire, &target, Record(calls, "fire again"));

    // Two entries carry this key and the later one goes: "fire" keeps its place and "fire again"
    // is dropped.
    EXPECT_TRUE(event.Unsubscribe(fire));
    // An empty key matches no entry.
    EXPECT_FALSE(event.Unsubscribe(ListenerKey()));
    event.Invoke();
    EXPECT_EQ(calls, (Calls{"fire", "reload"}));
    // Member-function keys are the same identity as Subscribe(object, method).
    event.Subscribe(target, &Probe::First);
    EXPECT_TRUE(event.Unsubscribe(ListenerKey::Method(target, &Probe::First)));
    EXPECT_EQ(event.Count(), 2U);
}

TEST(Event, BadListenersAreRefusedWithALoggedError) {
    CaptureLogSink log;
    Event<> event;
    Probe* missing = nullptr;
    const Connection a = event.Subscribe(missing, &Probe::First);
    // An empty std::function would throw std::bad_function_call when called, so it is refused at
    // subscription instead.
    const Connection b = event.Subscribe(std::function<void()>());
    void (*none)() = nullptr;
    const Connection c = event.Subscribe(none);
    // One error per refused listener, in the order of the attempts; the empty function and the
    // null function pointer share a message.
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{std::string(EVENT_NULL_TARGET), std::string(EVENT_EMPTY_LISTENER),
                                  std::string(EVENT_EMPTY_LISTENER)}));
    EXPECT_FALSE(a.Connected());
    EXPECT_FALSE(event.HasListeners());
    // A null target is accepted here and simply matches nothing.
    EXPECT_FALSE(event.Unsubscribe(missing, &Probe::First));
}

}  // namespace
}  // namespace platform
