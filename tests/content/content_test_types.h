/*
 * Each type lists its settable members in a static Describe, which pairs a text name with a member
 * pointer. RegisterTypes then hands the object and component types to TypeRegistry, so it has to
 * run before content can name them. Members left out of Describe, such as the counters and flags
 * in Gun and Probe, are written by the types' own code and read back as evidence of what ran.
 */
#pragma once
// Component and asset types that the content tests load by class name.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/core/content_event.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace platform {

enum class Stance : std::uint8_t { Idle, Alert, Attack };
template <>
struct EnumNames<Stance> {
    // The array size is part of the type: a new enumerator needs its own pair and a larger count.
    // A count above the number of pairs would compile and leave a value-initialized entry,
    // Stance::Idle with an empty name.
    static constexpr std::array<std::pair<Stance, std::string_view>, 3> entries{
        {{Stance::Idle, "Idle"}, {Stance::Alert, "Alert"}, {Stance::Attack, "Attack"}}};
};

namespace content_test {

// A data asset (neither entity nor component).
struct Strategy : Object {
    float weight = 1.0f;
    // Refers to its own type, so assets can form chains or even a cycle; code that follows it
    // can't assume an end.
    Ref<Strategy> fallback;
    static void Describe(TypeBuilder& t) {
        t.Field("weight", &Strategy::weight).Field("fallback", &Strategy::fallback);
    }
};

struct Gun : Component {
    float damage = 1.0f;
    Ref<Entity> bullet;  // a template
    // Not in Describe; it goes up by one per Fire call, so two calls on a new Gun leave 2.
    int shots = 0;
    void Fire() { ++shots; }
    static void Describe(TypeBuilder& t) {
        t.Field("damage", &Gun::damage).Field("bullet", &Gun::bullet).Operation("Fire", &Gun::Fire);
    }
};

// Neither an Object nor a Component: it lives by value inside Tower::barrels, which puts
// references and a list one level down within a list element.
struct Barrel {
    std::string label = "barrel";
    Ref<Transform> muzzle;
    Ref<Gun> gun;
    std::vector<float> spread;
    static void Describe(TypeBuilder& t) {
        t.Field("label", &Barrel::label)
            .Field("muzzle", &Barrel::muzzle)
            .Field("gun", &Barrel::gun)
            .Field("spread", &Barrel::spread);
    }
};

// One field of every kind content can set.
struct Tower : Component {
    bool armed = false;
    int count = 0;
    // Holds 0 to 255 only, unlike the int above.
    std::uint8_t level = 0;
    // The nonzero default lets a test tell a field left alone (5) from one set to 0.
    float attackAreaRadius = 5.0f;
    double precise = 0.0;
    std::string title;
    Stance stance = Stance::Idle;
    Vector2 offset2;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    ColorBytes tint32;
    Rect area;
    LayerMask mask;
    std::vector<int> steps;
    std::vector<Barrel> barrels;
    Ref<Entity> target;
    Ref<Gun> gun;
    Ref<Transform> pivot;
    Ref<Strategy> strategy;
    Ref<Entity> prefab;
    ContentEvent<> onFire;

    static void Describe(TypeBuilder& t) {
        t.Field("armed", &Tower::armed)
            .Field("count", &Tower::count)
            .Field("level", &Tower::level)
            .Field("attackAreaRadius", &Tower::attackAreaRadius)
            .Field("precise", &Tower::precise)
            .Field("title", &Tower::title)
            .Field("stance", &Tower::stance)
            .Field("offset2", &Tower::offset2)
            .Field("offset", &Tower::offset)
            .Field("turn", &Tower::turn)
            .Field("tint", &Tower::tint)
            .Field("tint32", &Tower::tint32)
            .Field("area", &Tower::area)
            .Field("mask", &Tower::mask)
            .Field("steps", &Tower::steps)
            .Field("barrels", &Tower::barrels)
            .Field("target", &Tower::target)
            .Field("gun", &Tower::gun)
            .Field("pivot", &Tower::pivot)
            .Field("strategy", &Tower::strategy)
            .Field("prefab", &Tower::prefab)
            .Field("onFire", &Tower::onFire);
    }
};

// Records what its hooks saw, to pin the order of loading and hooks.
struct Probe : Component {
    Ref<Entity> other;
    int valueChanged = 0;
    // Taken once, inside OnCreate: if `other` is bound only later, this stays false although
    // `other` is then set.
    bool sawOtherOnCreate = false;
    bool created = false;
    void OnValueChanged() override { ++valueChanged; }
    void OnCreate() override {
        created = true;
        sawOtherOnCreate = static_cast<bool>(other);
    }
    static void Describe(TypeBuilder& t) { t.Field("other", &Probe::other); }
};

struct Puppet : Component {
    Ref<const AnimatorController> controller;
    static void Describe(TypeBuilder& t) { t.Field("controller", &Puppet::controller); }
};

// The pure virtual method means no instance can be made of this type, even though its name is
// registered.
struct Abstract : Component {
    virtual void Pure() = 0;
};

// Barrel is absent because it is reached through Tower's field, not by its own class name.
inline void RegisterTypes() {
    TypeRegistry::Register<Strategy>();
    TypeRegistry::Register<Gun>();
    TypeRegistry::Register<Tower>();
    TypeRegistry::Register<Probe>();
    TypeRegistry::Register<Abstract>();
    TypeRegistry::Register<Puppet>();
}

}  // namespace content_test
}  // namespace platform
