/*
 * Checks that a Ref follows the life of its object: once the object is destroyed the reference
 * acts as a null one, even if a new object takes over the slot, and also when it was made from an
 * interface.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/object.h"

namespace platform {
namespace {

struct Thing : Object {};
struct Named {
    virtual ~Named() = default;
};
// Named is not an Object but is polymorphic, which is what lets a dynamic_cast get from it to the
// Object beside it.
struct NamedThing : Object, Named {};

TEST(Ref, ExistsWhileAliveAndComparesEqualToNoneAfter) {
    auto thing = std::make_unique<Thing>();
    Ref<Thing> ref(thing.get());
    Ref<Thing> copy = ref;
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref, copy);
    EXPECT_FALSE(ref == nullptr);

    thing.reset();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(ref, Ref<Thing>());
    EXPECT_THROW(ref.Get(), MissingReference);
    EXPECT_EQ(ref.TryGet(), nullptr);
}

TEST(Ref, StaleHandleNeverNamesTheObjectReusingItsSlot) {
    auto first = std::make_unique<Thing>();
    Ref<Thing> stale(first.get());
    // Copied out before the reset, because first owns no object to ask afterwards.
    const ObjectId oldId = first->Id();
    first.reset();
    auto second = std::make_unique<Thing>();
    EXPECT_EQ(second->Id().index, oldId.index);  // the slot is reused
    EXPECT_FALSE(stale);
    EXPECT_FALSE(stale == Ref<Thing>(second.get()));
}

TEST(Ref, InterfaceReferencesFollowTheObjectsLife) {
    auto thing = std::make_unique<NamedThing>();
    Ref<Named> named(static_cast<Named*>(thing.get()));
    EXPECT_TRUE(named);
    Ref<NamedThing> back = named.As<NamedThing>();
    EXPECT_EQ(back.Get(), thing.get());
    Ref<Object> base = back;
    EXPECT_TRUE(base);
    thing.reset();
    EXPECT_FALSE(named);
    EXPECT_FALSE(base);
    EXPECT_FALSE(named.As<NamedThing>());
}

}  // namespace
}  // namespace platform
