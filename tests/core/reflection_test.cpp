/*
 * Reads component fields from JSON by way of their Describe functions, writes them back, and calls
 * the operations that content events name. A test parses a text and passes its root to ReadFields
 * together with a context that turns entity names into objects and collects errors. It then
 * compares the fields, the errors or the text produced by WriteFields. One local component has a
 * broad mix of field kinds and the operations to call; the other holds the events that call them.
 */
#include "platform/core/reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/content_event.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

namespace platform {

enum class Mode : std::uint8_t { Idle, Attack, Retreat };
// Gives the enum its names in content: "Attack" is read as Mode::Attack, and an unknown name is
// answered with the names in this order. A specialisation must stand in a namespace enclosing the
// template, so it cannot move into the unnamed one below.
template <>
struct EnumNames<Mode> {
    static constexpr std::array<std::pair<Mode, std::string_view>, 3> entries{
        {{Mode::Idle, "Idle"}, {Mode::Attack, "Attack"}, {Mode::Retreat, "Retreat"}}};
};

namespace {

// Element type of Everything::slots. It covers a described struct inside an array that itself
// holds an array and a reference, so error paths get several levels deep, as in
// /slots/1/weights/1.
struct Slot {
    std::string label = "slot";
    std::vector<float> weights;
    Ref<Transform> mount;
    static void Describe(TypeBuilder& t) {
        t.Field("label", &Slot::label)
            .Field("weights", &Slot::weights)
            .Field("mount", &Slot::mount);
    }
};

struct Everything : Component {
    bool flag = false;
    int count = 0;
    std::uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    std::string title;
    Mode mode = Mode::Idle;
    Vector2 v2;
    Vector3 v3;
    Quaternion turn;
    Color tint;
    ColorBytes tint32;
    Rect area;
    LayerMask mask;
    std::vector<Slot> slots;
    Ref<Entity> target;
    // This counter and lastHeard are left out of Describe, so they are not content fields; they
    // only record what the operations did.
    int heard = 0;
    float lastHeard = 0;

    void Ping() { ++heard; }
    void Hear(float value) { lastHeard = value; }

    // The order here shows outside: fields are written in it, and the unknown-field error lists
    // them in it. A new field therefore changes the expected texts in the tests below.
    static void Describe(TypeBuilder& t) {
        t.Field("flag", &Everything::flag)
            .Field("count", &Everything::count)
            .Field("small", &Everything::small)
            .Field("speed", &Everything::speed)
            .Field("precise", &Everything::precise)
            .Field("title", &Everything::title)
            .Field("mode", &Everything::mode)
            .Field("v2", &Everything::v2)
            .Field("v3", &Everything::v3)
            .Field("turn", &Everything::turn)
            .Field("tint", &Everything::tint)
            .Field("tint32", &Everything::tint32)
            .Field("area", &Everything::area)
            .Field("mask", &Everything::mask)
            .Field("slots", &Everything::slots)
            .Field("target", &Everything::target)
            .Operation("Ping", &Everything::Ping)
            .Operation("Hear", &Everything::Hear);
    }
};

struct Wiring : Component {
    ContentEvent<> onClick;
    ContentEvent<float> onValue;
    static void Describe(TypeBuilder& t) {
        t.Field("onClick", &Wiring::onClick).Field("onValue", &Wiring::onValue);
    }
};

// Resolves {"entity": "name"} by name and keeps every error with its JSON path.
class TestContext final : public FieldReadContext {
  public:
    explicit TestContext(World& world) : world_(world) {}
    // An unknown name, or a value without one, adds an error and gives null. A name that is found
    // gives the entity itself if the field can hold it, as for target, and otherwise its
    // Transform, as for mount.
    Object* ResolveReference(const JsonNode& value, const FieldCodec& codec) override {
        const auto name = value["entity"].AsString();
        Entity* e = name ? world_.Find(*name) : nullptr;
        if (e == nullptr) {
            Error(value, "no such entity");
            return nullptr;
        }
        if (codec.ReferenceAccepts(*e)) return e;
        return &e->GetTransform();
    }
    void Error(const JsonNode& where, std::string_view reason) override {
        errors.push_back(where.Path() + ": " + std::string(reason));
    }
    std::vector<std::string> errors;

  private:
    World& world_;
};

JsonDocument Parse(std::string_view text) {
    JsonParseResult result = JsonReader::Parse(text);
    EXPECT_TRUE(result.Ok()) << text;
    return std::move(result.Document());
}

class ReflectionTest : public ::testing::Test {
  protected:
    // Gives layer 8 a name, so that a mask in content can say "Enemies".
    void SetUp() override { world.GetLayers().SetName(8, "Enemies"); }
    // Takes the field list from the object's own Type(), so a plain Component reference is enough
    // to write the derived fields.
    std::string Written(const Component& c) {
        std::string out;
        JsonWriter w(out);
        WriteFields(*c.Type(), c, w);
        return out;
    }

    // Declared before context, which keeps a reference to it, so the world is also destroyed after
    // it.
    World world;
    TestContext context{world};
};

TEST_F(ReflectionTest, EveryFieldKindReadsFromContentAndWritesBack) {
    Entity& enemy = world.CreateEntity("enemy");
    Everything& e = world.CreateEntity("holder").AddComponent<Everything>();
    JsonDocument doc =
        Parse(R"({"flag":true,"count":-3,"small":200,"speed":2.5,"precise":0.1,"title":"héllo",
        "mode":"Attack","v2":[1,2],"v3":[1,2,3],"turn":[0,90,0],"tint":[1,0.5,0],"tint32":[10,20,30],
        "area":[0,0,100,50],"mask":["Enemies",0],"slots":[{"label":"a","weights":[1,2],"mount":{"entity":"enemy"}}],
        "target":{"entity":"enemy"}})");
    EXPECT_TRUE(ReadFields(*e.Type(), e, doc.Root(), context));
    // The streamed text is evaluated only when the check fails, so errors[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(context.errors.empty()) << context.errors[0];
    EXPECT_EQ(e.mode, Mode::Attack);
    EXPECT_EQ(e.small, 200);
    // Content gives the rotation as Euler angles in degrees, and reading turns them into a
    // quaternion.
    EXPECT_TRUE(e.turn == Quaternion::Euler(0, 90, 0));
    // A mask array may mix names and numbers: "Enemies" is layer 8 and gives 256, layer 0 gives 1,
    // and together they make the 257 that is written back.
    EXPECT_EQ(e.mask.value, (1u << 8) | 1u);
    EXPECT_EQ(e.slots[0].mount.Get(), &enemy.GetTransform());
    EXPECT_EQ(e.target.Get(), &enemy);

    // The output is compared in pieces: up to turn, then tint to mask, then the start of target.
    // How turn, slots and the rest of target are written is left open here.
    const std::string written = Written(e);
    EXPECT_EQ(
        written.substr(0, written.find("\"turn\"")),
        R"({"flag":true,"count":-3,"small":200,"speed":2.5,"precise":0.1,"title":"héllo","mode":"Attack",)"
        R"("v2":[1,2],"v3":[1,2,3],)");
    // The colours were read with three channels and come back with four: a missing alpha is filled
    // in as opaque, 1 for tint and 255 for tint32.
    EXPECT_NE(written.find(
                  R"("tint":[1,0.5,0,1],"tint32":[10,20,30,255],"area":[0,0,100,50],"mask":257,)"),
              std::string::npos);
    EXPECT_NE(written.find(R"("target":{"name":"enemy","type":"Entity")"), std::string::npos);
}

TEST_F(ReflectionTest, BadValuesAreReportedWithTheirPathAndLeaveFieldsAsTheyWere) {
    Everything& e = world.CreateEntity("holder").AddComponent<Everything>();
    e.speed = 4;
    // One default slot is there beforehand, so that a half-read array would show: the content has
    // two slots, and the first of them is good and labelled "ok".
    e.slots = {Slot{}};
    JsonDocument doc =
        Parse(R"({"speed":"fast","count":2.5,"small":300,"mode":"Sideways","v3":[1,2],
        "slots":[{"label":"ok"},{"weights":[1,"x"]}],"tnit":[1,1,1],"target":{"entity":"ghost"},"title":"kept"})");
    EXPECT_FALSE(ReadFields(*e.Type(), e, doc.Root(), context));
    // One read gathers all the errors instead of stopping at the first, and they come in the order
    // of the document. The misspelt key tnit is reported between /slots and /target, where it
    // stands in the text.
    EXPECT_EQ(context.errors,
              (std::vector<std::string>{
                  "/speed: expected a number",
                  "/count: expected a whole number from -2147483648 to 2147483647",
                  "/small: expected a whole number from 0 to 255",
                  "/mode: expected one of the names of Mode: Idle, Attack, Retreat",
                  "/v3: expected a 3-vector as an array of 3 numbers",
                  "/slots/1/weights/1: expected a number",
                  "/tnit: unknown field 'tnit' of Everything; the fields are flag, count, small, "
                  "speed, precise, title, mode, v2, v3, turn, tint, tint32, area, mask, slots, "
                  "target (did you mean 'tint'?)",
                  "/target: no such entity"}));
    EXPECT_EQ(e.speed, 4.0f);
    ASSERT_EQ(e.slots.size(), 1u);  // the array is read whole or not at all
    EXPECT_EQ(e.slots[0].label, "slot");
    EXPECT_EQ(e.title, "kept");  // the good fields are still read
}

// Both components sit on the template itself, so in the copy the listeners must call the copy's
// own Everything and not the template's.
TEST_F(ReflectionTest, ContentEventsCallOperationsByNameAndCopiesRepointTheirTargets) {
    CaptureLogSink log;
    Entity& tmpl = world.CreateTemplate("button");
    Wiring& wiring = tmpl.AddComponent<Wiring>();
    Everything& receiver = tmpl.AddComponent<Everything>();
    JsonDocument doc = Parse(R"({"onClick":[{"target":{"entity":"outside"},"operation":"Ping"}],
                                 "onValue":[{"target":null,"operation":"Hear"}]})");
    // The entity must exist before the document is read, or the error would be "no such entity".
    // Its component does have Ping, but the name leads to the entity, which does not.
    Everything& outside = world.CreateEntity("outside").AddComponent<Everything>();
    // The reference resolves to the entity; the listener needs the component.
    wiring.onClick.AddPersistentCall(receiver, "Ping");
    wiring.onValue.AddPersistentCall(receiver, "Hear");
    // A listener with an unknown operation costs one logged error and does not keep Hear, on the
    // same event, from being called.
    wiring.onValue.AddPersistentCall(receiver, "Nothing");

    Entity& copy = world.Copy(tmpl);
    Wiring& copied = *copy.GetComponent<Wiring>();
    Everything& copiedReceiver = *copy.GetComponent<Everything>();
    copied.onClick.Invoke();
    copied.onValue.Invoke(0.75f);
    EXPECT_EQ(copiedReceiver.heard, 1);
    EXPECT_EQ(copiedReceiver.lastHeard, 0.75f);
    // The template's counter is still 0, so the copied listener no longer points at the template.
    EXPECT_EQ(receiver.heard, 0);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "'Everything' has no operation 'Nothing'; the listener is skipped."}));

    // Read from content: listeners are checked against the target's operations.
    Wiring& loaded = world.CreateEntity("loaded").AddComponent<Wiring>();
    (void)outside;
    // Only onClick is reported: the listener with a null target in onValue adds no error.
    EXPECT_FALSE(ReadFields(*loaded.Type(), loaded, doc.Root(), context));
    EXPECT_EQ(context.errors,
              (std::vector<std::string>{"/onClick/0/operation: 'Entity' has no operation 'Ping'"}));
}

}  // namespace
}  // namespace platform
