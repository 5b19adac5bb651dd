/*
 * Builds scenes from JSON in a World through its ContentLibrary, then checks the entities,
 * components and references that result and the errors that were reported. Most tests write files
 * into the fixture's folder or pass the text directly, build once, and look entities up by name or
 * path. Values are also checked by writing a component back as JSON and reading that again.
 * Template tests compare copies with the template they came from, and a table of error cases runs
 * through one shared test body. Building continues past faulty parts, so the usual proof is a
 * report together with what was still created.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/content/content_library.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/json/json_writer.h"
#include "platform/storage/read_limits.h"
#include "tests/content/content_files.h"
#include "tests/content/content_test_types.h"

namespace platform {
namespace {

using content_test::Gun;
using content_test::Probe;
using content_test::Strategy;
using content_test::Tower;

// Writes references back in content form, {"entity": id, "component": type},
// with the ids the test gave the entities.
class ContentFormWriter final : public FieldWriteContext {
  public:
    // Must hold each entity a written component refers to, since WriteReference looks ids up with
    // at(), which throws for a missing one.
    std::map<const Entity*, int> ids;
    // Sorts the object by what it turns out to be: null, a component, an entity, or else an asset
    // written by name. A component is located through its entity and adds its type name, so a
    // reference to the Gun on entity 2 becomes {"entity":2,"component":"Gun"}.
    void WriteReference(JsonWriter& w, const Object* object) const override {
        if (object == nullptr) {
            w.Null();
            return;
        }
        const auto* component = dynamic_cast<const Component*>(object);
        const Entity* entity =
            component != nullptr ? &component->GetEntity() : dynamic_cast<const Entity*>(object);
        // Neither a component nor an entity, so there is no id to write and the object is
        // identified by its name instead.
        if (entity == nullptr) {
            w.StartObject();
            w.Key("asset");
            w.String(object->Name());
            w.EndObject();
            return;
        }
        w.StartObject();
        w.Key("entity");
        w.Int64(ids.at(entity));
        if (component != nullptr) {
            w.Key("component");
            w.String(component->TypeName());
        }
        w.EndObject();
    }
};

// Writes the fields of a component as compact JSON, going by its runtime type. The context decides
// how references are written, and the tests pass a ContentFormWriter so that the result can be
// read as content again.
std::string Fields(const Component& c, const FieldWriteContext& context = FieldWriteContext()) {
    std::string out;
    JsonWriter w(out);
    WriteFields(*c.Type(), c, w, context);
    return out;
}

class SceneLoadingTest : public ::testing::Test {
  protected:
    // The layer name and the asset must exist before a test builds anything, because scenes name
    // both "Enemies" and "Least life". The root must be set before a scene can reach files by a
    // relative name such as "bullet.json".
    void SetUp() override {
        content_test::RegisterTypes();
        world.GetLayers().SetName(8, "Enemies");
        library.SetRoot(files.Path());
        strategy->SetName("Least life");
        library.AddAsset("Least life", strategy);
        files.Write("bullet.json", R"({"entities": [{"name": "Bullet"}]})");
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const ContentError& e : library.Report().Errors())
            out.push_back(e.ToString());
        return out;
    }

    CaptureLogSink log;
    ContentFolder files;
    // Declared ahead of the library, which is obtained from it: members are initialised in the
    // order they are declared.
    World world;
    ContentLibrary& library = ContentLibrary::Of(world);
    // Shared with the library under "Least life". Tests compare this pointer with what a component
    // holds to prove that a reference leads to the very same object.
    std::shared_ptr<Strategy> strategy = std::make_shared<Strategy>();
};

// Gives a value to every field of Tower that the UnknownField case lists. Several are in a short
// form that comes back longer: colours without alpha, references without a component type, and a
// mask that mixes a layer name with a number. Entity 1 refers to entity 2, which stands later in
// the file.
constexpr std::string_view EVERY_KIND_SCENE = R"({"entities": [
  {"id": 1, "name": "Tower", "components": [{"type": "Tower", "fields": {
    "armed": true, "count": -3, "level": 200, "attackAreaRadius": 12.5, "precise": 0.1,
    "title": "héllo", "stance": "Attack", "offset2": [1, 2], "offset": [1, 2, 3],
    "turn": [0, 0, 0, 1], "tint": [1, 0.5, 0], "tint32": [10, 20, 30], "area": [0, 0, 100, 50],
    "mask": ["Enemies", 0], "steps": [3, 1, 2],
    "barrels": [{"label": "left", "muzzle": {"entity": 2}, "gun": {"entity": 2}, "spread": [0.5, 1]}],
    "target": {"entity": 2}, "gun": {"entity": 2}, "pivot": {"entity": 2},
    "strategy": {"asset": "Least life"}, "prefab": null,
    "onFire": [{"target": {"entity": 2, "component": "Gun"}, "operation": "Fire"}]}}]},
  {"id": 2, "name": "Gun", "components": [{"type": "Gun", "fields": {"damage": 3}}]}
]})";

TEST_F(SceneLoadingTest, RepeatedMembersAreErrorsAndTheFirstIsKept) {
    const std::string scene = R"({"entities": [
  {"name": "First", "name": "Second", "components": [
    {"type": "Tower", "type": "Gun", "fields": {"count": 1, "count": 2}}]}]})";
    files.Write("dup.json", scene);
    // The build succeeds in spite of three errors, because a repeated member is dropped rather
    // than failing the file.
    ASSERT_TRUE(library.BuildScene("dup.json"));
    Entity* entity = world.Find("First");
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(world.Find("Second"), nullptr);
    // Keeping the first "type" makes this a Tower, and its fields are then read as Tower fields.
    ASSERT_NE(entity->GetComponent<Tower>(), nullptr);
    EXPECT_EQ(entity->GetComponent<Gun>(), nullptr);
    EXPECT_EQ(entity->GetComponent<Tower>()->count, 1);
    const auto at = [&](std::string_view marker) { return files.At("dup.json", marker); };
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  at("\"name\": \"Second\"") +
                      ": /entities/0/name: the member \"name\" appears again; the first one, at "
                      "line 2, column 4, is kept",
                  at("\"type\": \"Gun\"") +
                      ": /entities/0/components/0/type: the member \"type\" appears again; the "
                      "first one, at line 3, column 6, is kept",
                  at("\"count\": 2") +
                      ": /entities/0/components/0/fields/count: the member \"count\" appears "
                      "again; the first one, at line 3, column 49, is kept"}));
}

TEST_F(SceneLoadingTest, AFileOverTheReadLimitIsAnErrorNamingTheLimit) {
    // The name alone is 3000 characters, well over the 2048 bytes set next.
    files.Write("huge.json", R"({"entities": [{"name": ")" + std::string(3000, 'x') + R"("}]})");
    ReadLimits::SetDataFileBytes(2048);
    EXPECT_FALSE(library.BuildScene("huge.json"));
    // The limit is process-wide and the fixture doesn't restore it. It is reset before the checks,
    // so a failing check can't leave it behind for other tests.
    ReadLimits::Reset();
    // The error has no line or column, since it concerns the file as a whole and not a place in
    // it.
    EXPECT_EQ(Errors(), std::vector<std::string>{"huge.json: the file 'huge.json' is larger than "
                                                 "the read limit of 2 KiB (2048 bytes)"});
    EXPECT_TRUE(world.AllEntities().empty());
}

TEST_F(SceneLoadingTest, EveryFieldKindReadsAndWritesBackToTheSameContent) {
    ASSERT_TRUE(library.BuildSceneFromText("scene.json", EVERY_KIND_SCENE));
    EXPECT_TRUE(library.Report().Empty()) << Errors()[0];
    Tower& tower = *world.Find("Tower")->GetComponent<Tower>();
    Entity& gunEntity = *world.Find("Gun");
    // The file says just {"entity": 2}. The type of the field picks the component, so a Gun
    // reference finds that entity's Gun, while the plain entity reference below gets the entity
    // itself.
    EXPECT_EQ(tower.gun.Get(), gunEntity.GetComponent<Gun>());
    EXPECT_EQ(tower.pivot.Get(), &gunEntity.GetTransform());  // the entity's Transform fits
    EXPECT_EQ(tower.target.Get(), &gunEntity);
    EXPECT_EQ(tower.strategy.Get(), strategy.get());
    // Calls the operation named in the content, which shows that the event was bound to the Gun in
    // the scene.
    tower.onFire.Invoke();
    EXPECT_EQ(gunEntity.GetComponent<Gun>()->shots, 1);

    ContentFormWriter writer;
    // The ids are the ones the scene text uses, so written references can be compared with it
    // directly.
    writer.ids = {{world.Find("Tower"), 1}, {&gunEntity, 2}};
    const std::string written = Fields(tower, writer);
    // Short forms come out complete: "tint" gains alpha 1 and "tint32" gains 255. The mask
    // ["Enemies", 0] becomes 1 << 8 plus 1 << 0, which is 256 + 1 = 257.
    EXPECT_EQ(
        written,
        R"({"armed":true,"count":-3,"level":200,"attackAreaRadius":12.5,"precise":0.1,)"
        R"("title":"héllo","stance":"Attack","offset2":[1,2],"offset":[1,2,3],)"
        R"("turn":[0,0,0,1],"tint":[1,0.5,0,1],"tint32":[10,20,30,255],"area":[0,0,100,50],)"
        R"("mask":257,"steps":[3,1,2],"barrels":[{"label":"left",)"
        R"("muzzle":{"entity":2,"component":"Transform"},"gun":{"entity":2,"component":"Gun"},)"
        R"("spread":[0.5,1]}],"target":{"entity":2},"gun":{"entity":2,"component":"Gun"},)"
        R"("pivot":{"entity":2,"component":"Transform"},"strategy":{"asset":"Least life"},)"
        R"("prefab":null,"onFire":[{"target":{"entity":2,"component":"Gun"},"operation":"Fire"}]})");

    // What was written is content again, and reads back to the same values.
    World second;
    // Named assets belong to one library, so the second one needs "Least life" added as well.
    // Otherwise the written reference would have nothing to resolve to.
    ContentLibrary& other = ContentLibrary::Of(second);
    other.AddAsset("Least life", strategy);
    second.GetLayers().SetName(8, "Enemies");
    // The Gun is left without fields because only the Tower is compared, but it must be there with
    // id 2 for the references to resolve.
    const std::string again = R"({"entities": [{"id": 1, "name": "Tower", "components": [)"
                              R"({"type": "Tower", "fields": )" +
                              written +
                              R"(}]}, {"id": 2, "name": "Gun", "components": [{"type": "Gun"}]}]})";
    ASSERT_TRUE(other.BuildSceneFromText("again.json", again));
    EXPECT_TRUE(other.Report().Empty()) << other.Report().Errors()[0].ToString();
    ContentFormWriter secondWriter;
    secondWriter.ids = {{second.Find("Tower"), 1}, {second.Find("Gun"), 2}};
    // Comparing with the first output, and not with the scene text, allows for the completed
    // forms: from the second pass on nothing may change.
    EXPECT_EQ(Fields(*second.Find("Tower")->GetComponent<Tower>(), secondWriter), written);
}

TEST_F(SceneLoadingTest, EntityTreeKeysSetNameTagLayerActivityAndLocalTransform) {
    ASSERT_TRUE(library.BuildSceneFromText("scene.json", R"({"entities": [
      {"name": "Root", "tag": "Enemy", "layer": "Enemies", "position": [1, 2, 3],
       "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
         {"name": "Child", "layer": 9, "position": [0, 0, 1], "active": false,
          "components": [{"type": "Gun", "enabled": false}]}]}]})"));
    EXPECT_TRUE(library.Report().Empty()) << Errors()[0];
    Entity& root = *world.Find("Root");
    // Unlike in a project that defines its own tags, "Enemy" is accepted here without any setup by
    // the fixture.
    EXPECT_EQ(root.Tag(), "Enemy");
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_TRUE(root.GetTransform().LocalScale() == Vector3(2, 2, 2));
    // The rotation in the file is given as Euler angles in degrees.
    EXPECT_TRUE(root.GetTransform().LocalRotation() == Quaternion::Euler(0, 90, 0));
    Transform* child = root.GetTransform().Find("Child");
    ASSERT_NE(child, nullptr);
    // "active" is set on the entity itself. It is still found through its parent's Transform while
    // inactive.
    EXPECT_FALSE(child->GetEntity().ActiveSelf());
    // A layer given by number needs no name: the fixture names only layer 8, and 9 is taken
    // without an error.
    EXPECT_EQ(child->GetEntity().Layer(), 9);
    EXPECT_TRUE(child->LocalPosition() == Vector3(0, 0, 1));
    // The local (0, 0, 1) is doubled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0), and
    // moved by the root's (1, 2, 3) to (3, 2, 3).
    EXPECT_TRUE(child->Position() == Vector3(1 + 2, 2, 3));  // turned right and doubled
    // "enabled" belongs to the component and is separate from the entity's "active" flag, so each
    // is checked by itself.
    EXPECT_FALSE(child->GetEntity().GetComponent<Gun>()->Enabled());
}

// Ids count within this file: 1 is the root, 2 the Body with the Gun, 3 the Muzzle below it. The
// Tower refers to its own entity, to both descendants, from inside a list, from an event, and out
// to a template and an asset, so a copy has both references to repoint and references to keep.
constexpr std::string_view TURRET_TEMPLATE = R"({"entities": [
  {"id": 1, "name": "Turret", "components": [{"type": "Tower", "fields": {
     "gun": {"entity": 2}, "pivot": {"entity": 3}, "target": {"entity": 1},
     "barrels": [{"muzzle": {"entity": 3}, "gun": {"entity": 2}}],
     "onFire": [{"target": {"entity": 2, "component": "Gun"}, "operation": "Fire"}],
     "prefab": {"template": "bullet.json"}, "strategy": {"asset": "Least life"}}}],
   "children": [
     {"id": 2, "name": "Body", "components": [{"type": "Gun", "fields": {"bullet": {"template": "bullet.json"}}}],
      "children": [{"id": 3, "name": "Muzzle", "position": [0, 0, 1]}]}]}]})";

TEST_F(SceneLoadingTest, CopiesOfATemplateRepointReferencesInsideTheCopyAndTakeOverrides) {
    files.Write("turret.json", TURRET_TEMPLATE);
    // An entry under "components" changes the component of that type if the copy has one: Tower
    // and Gun get new values. The Muzzle has no Probe, so there the entry adds one. "child" is a
    // path below the copy's root. "./turret.json" is another spelling of the same template.
    ASSERT_TRUE(library.BuildSceneFromText("scene.json", R"({"entities": [
      {"id": 10, "template": "turret.json", "name": "Left", "position": [-5, 0, 0],
       "rotation": [0, 90, 0], "components": [
         {"type": "Tower", "fields": {"attackAreaRadius": 20}},
         {"child": "Body", "type": "Gun", "fields": {"damage": 7}},
         {"child": "Body/Muzzle", "type": "Probe"}]},
      {"id": 11, "template": "./turret.json", "name": "Right", "position": [5, 0, 0]},
      {"name": "Watcher", "components": [{"type": "Tower", "fields": {
         "gun": {"entity": 10, "child": "Body"}, "pivot": {"entity": 11, "child": "Body/Muzzle"}}}]}
    ]})"));
    EXPECT_TRUE(library.Report().Empty()) << Errors()[0];

    Entity& left = *world.Find("Left");
    Entity& right = *world.Find("Right");
    // Gives the template that the scene build already loaded, so the checks below can look at the
    // original beside its copies.
    Entity& templateRoot = *library.LoadTemplate("turret.json");
    Tower& leftTower = *left.GetComponent<Tower>();
    Tower& rightTower = *right.GetComponent<Tower>();
    Gun& leftGun = *world.Find("Left/Body")->GetComponent<Gun>();
    Gun& rightGun = *world.Find("Right/Body")->GetComponent<Gun>();
    Transform& leftMuzzle = world.Find("Left/Body/Muzzle")->GetTransform();

    // Each copy must point at its own Gun. If references weren't repointed, both would hold the
    // template's Gun.
    EXPECT_EQ(leftTower.gun.Get(), &leftGun);
    EXPECT_EQ(rightTower.gun.Get(), &rightGun);
    EXPECT_EQ(leftTower.pivot.Get(), &leftMuzzle);
    EXPECT_EQ(leftTower.target.Get(), &left);
    // References inside a list of structs have to be repointed too, not just those directly on the
    // component.
    EXPECT_EQ(leftTower.barrels.at(0).muzzle.Get(), &leftMuzzle);
    EXPECT_EQ(leftTower.barrels.at(0).gun.Get(), &leftGun);
    // Firing the left tower must leave the right one's count at 0, which proves that the event's
    // target was repointed as well.
    leftTower.onFire.Invoke();
    EXPECT_EQ(leftGun.shots, 1);
    EXPECT_EQ(rightGun.shots, 0);

    // References out of the template stay as they are: to another template, to an asset.
    Entity* bullet = library.LoadTemplate("bullet.json");
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(world.IsTemplate(*bullet));
    EXPECT_EQ(leftTower.prefab.Get(), bullet);
    EXPECT_EQ(leftGun.bullet.Get(), bullet);
    EXPECT_EQ(leftTower.strategy.Get(), strategy.get());

    // Overrides on the copy and on its children; the other copy keeps the template's values.
    EXPECT_EQ(leftTower.attackAreaRadius, 20.0f);
    // Neither the template nor the scene sets this radius on the right copy, so 5 is Tower's
    // default. The same goes for the damage of 1 below.
    EXPECT_EQ(rightTower.attackAreaRadius, 5.0f);
    EXPECT_EQ(leftGun.damage, 7.0f);
    EXPECT_EQ(rightGun.damage, 1.0f);
    EXPECT_NE(leftMuzzle.GetEntity().GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(left.GetTransform().Position() == Vector3(-5, 0, 0));
    // The Muzzle's local (0, 0, 1) turns with the root's 90 degrees about y into (1, 0, 0). Added
    // to (-5, 0, 0), that gives (-4, 0, 0).
    EXPECT_TRUE(leftMuzzle.Position() == Vector3(-5 + 1, 0, 0));
    EXPECT_TRUE(right.GetTransform().Position() == Vector3(5, 0, 0));

    // The scene refers into the copies by id and child path.
    Tower& watcher = *world.Find("Watcher")->GetComponent<Tower>();
    // Id 10 means the copy's root, and "Body" leads on from there. The template's inner ids aren't
    // used from the scene.
    EXPECT_EQ(watcher.gun.Get(), &leftGun);
    EXPECT_EQ(watcher.pivot.Get(), &world.Find("Right/Body/Muzzle")->GetTransform());

    // The template itself is loaded once, never found and never run.
    EXPECT_EQ(library.LoadedTemplates(), (std::vector<std::string>{"bullet.json", "turret.json"}));
    // Making copies must leave the template's own references alone. They still lead to its own
    // Body.
    EXPECT_EQ(templateRoot.GetComponent<Tower>()->gun.Get(),
              templateRoot.GetTransform().Find("Body")->GetEntity().GetComponent<Gun>());
    // Left, Right and Watcher. A fourth Tower sits on the template and isn't counted.
    EXPECT_EQ(world.FindAll<Tower>().size(), 3u);
}

TEST_F(SceneLoadingTest, TemplatesInsideTemplatesRepointThroughEveryLevel) {
    files.Write("turret.json", TURRET_TEMPLATE);
    // In this file id 2 is the nested turret "Keep", while inside turret.json id 2 is the Body.
    // Ids of the two files don't mix, so the reference reaches the Gun by id 2 plus the child path
    // "Body".
    files.Write("fort.json", R"({"entities": [{"id": 1, "name": "Fort",
      "components": [{"type": "Tower", "fields": {"gun": {"entity": 2, "child": "Body"}}}],
      "children": [{"id": 2, "template": "turret.json", "name": "Keep", "position": [0, 5, 0]}]}]})");
    ASSERT_TRUE(library.BuildSceneFromText("scene.json", R"({"entities": [
      {"template": "fort.json", "name": "North"}, {"template": "fort.json", "name": "South"}]})"));
    EXPECT_TRUE(library.Report().Empty()) << Errors()[0];
    for (const char* fort : {"North", "South"}) {
        SCOPED_TRACE(fort);
        const std::string name = fort;
        Entity& root = *world.Find(name);
        Gun& gun = *world.Find(name + "/Keep/Body")->GetComponent<Gun>();
        Tower& keep = *world.Find(name + "/Keep")->GetComponent<Tower>();
        // Two references from different files, the Fort's and the Keep's, must meet at the one Gun
        // inside this fort. A copy that repointed just one level would leave one of them in a
        // template.
        EXPECT_EQ(root.GetComponent<Tower>()->gun.Get(), &gun);
        EXPECT_EQ(keep.gun.Get(), &gun);
        EXPECT_EQ(keep.target.Get(), &keep.GetEntity());
        // The Keep stands at (0, 5, 0) in the fort and the Muzzle at (0, 0, 1) in the turret,
        // which add up to (0, 5, 1).
        EXPECT_TRUE(world.Find(name + "/Keep/Body/Muzzle")->GetTransform().Position() ==
                    Vector3(0, 5, 1));
    }
    // Two forts with two Towers each, one on the root and one on the Keep.
    EXPECT_EQ(world.FindAll<Tower>().size(), 4u);  // templates are never found
}

TEST_F(SceneLoadingTest, HooksRunOnceTheWholeFileExistsAndValueHooksFollowTheFields) {
    // "First" refers to an entity that comes after it, so its creation hook can see the other one
    // only if hooks wait until the file has been built and its references are set.
    ASSERT_TRUE(library.BuildSceneFromText("scene.json", R"({"entities": [
      {"name": "First", "components": [{"type": "Probe", "fields": {"other": {"entity": 2}}}]},
      {"id": 2, "name": "Second"}]})"));
    Entity* first = world.Find("First");
    ASSERT_NE(first, nullptr);
    Probe* found = first->GetComponent<Probe>();
    ASSERT_NE(found, nullptr);
    Probe& probe = *found;
    EXPECT_TRUE(probe.created);
    EXPECT_TRUE(probe.sawOtherOnCreate);
    // One call for the component as a whole, however many fields were read.
    EXPECT_EQ(probe.valueChanged, 1);

    // Checking content runs no game code.
    World checked;
    ContentLibrary& quiet = ContentLibrary::Of(checked);
    // Both switches are set before the build, one on the library and one on the world. Deferring
    // is not ended in this test, so the creation hook stays pending while the component itself
    // exists.
    quiet.SetRunHooks(false);
    checked.BeginDeferHooks();
    quiet.BuildSceneFromText("scene.json", R"({"entities": [{"name": "P", "components": [
        {"type": "Probe", "fields": {}}]}]})");
    const Probe* held = checked.AllEntities().at(0)->GetComponent<Probe>();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->valueChanged, 0);
    EXPECT_FALSE(held->created);
}

// One row of the error table: the files to write, the scene to build and the complete list of
// errors expected in order.
struct ErrorCase {
    const char* name;
    std::map<std::string, std::string> files;  // besides scene.json
    std::string scene;
    // Each expected error: file, marker of its place in that file, path, message.
    std::vector<std::array<std::string, 4>> errors;
};

// GoogleTest finds this function by argument lookup when it prints a parameter. Without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the world, folder and library from SceneLoadingTest, whose SetUp also runs for each case,
// and adds access to the current ErrorCase.
class ContentErrorTest : public SceneLoadingTest,
                         public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrorTest, IsReportedWithFilePathAndPositionAndTheRestStillLoads) {
    const ErrorCase& c = GetParam();
    // Extra files go first because building the scene opens the templates it names.
    for (const auto& [name, text] : c.files)
        files.Write(name, text);
    files.Write("scene.json", c.scene);
    library.BuildScene("scene.json");
    std::vector<std::string> expected;
    // The expected text is put together in the form that ContentError prints. An empty path leaves
    // out its part along with the separator, as for text that isn't valid JSON and so has no
    // element to name.
    for (const auto& [file, marker, path, message] : c.errors)
        expected.push_back(files.At(file, marker) + ": " + (path.empty() ? "" : path + ": ") +
                           message);
    // Comparing complete lists also catches follow-on errors, where one fault would be reported
    // twice.
    EXPECT_EQ(Errors(), expected);
    // Every error is in the log too.
    EXPECT_EQ(log.Texts(LogLevel::Error), expected);
    // Applies to cases whose scene ends with SURVIVOR. The NotJson case doesn't, because nothing
    // can be built from text that fails to parse.
    if (c.scene.find("Survivor") != std::string::npos) {
        EXPECT_NE(world.Find("Survivor"), nullptr);
    }
}

// Begins with a comma and closes the entity array and the outer object. A case must therefore
// leave its scene open after the last entity, and the result is valid JSON with one good entity
// behind the faulty one.
const std::string SURVIVOR = R"(, {"name": "Survivor", "components": [{"type": "Tower"}]}]})";

// The last argument turns each case's name into part of the test name, so the names must be unique
// and made of letters, digits or underscores. Markers follow the place being blamed: for templates
// that include each other the error is in b.json, where "a.json" comes up a second time and closes
// the circle, and not in the scene that started it.
INSTANTIATE_TEST_SUITE_P(
    Errors, ContentErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownType",
                  {},
                  R"({"entities": [{"name": "A", "components": [{"type": "Nope"}]})" + SURVIVOR,
                  {{"scene.json", "\"Nope\"", "/entities/0/components/0/type",
                    "unknown component type 'Nope'"}}},
        ErrorCase{
            "RenamedType",
            {},
            R"({"entities": [{"name": "A", "components": [{"type": "Rigidbody"}]})" + SURVIVOR,
            {{"scene.json", "\"Rigidbody\"", "/entities/0/components/0/type",
              "unknown component type 'Rigidbody' (renamed to 'RigidBody')"}}},
        ErrorCase{"UnknownField",
                  {},
                  R"({"entities": [{"name": "A", "components": [{"type": "Tower", "fields": )"
                  R"({"attackAreaRadius": 3, "radius": 4}}]})" +
                      SURVIVOR,
                  {{"scene.json", "4}", "/entities/0/components/0/fields/radius",
                    "unknown field 'radius' of Tower; the fields are armed, count, level, "
                    "attackAreaRadius, precise, title, stance, offset2, offset, turn, tint, "
                    "tint32, area, mask, steps, barrels, target, gun, pivot, strategy, prefab, "
                    "onFire"}}},
        ErrorCase{"WrongValueType",
                  {},
                  R"({"entities": [{"name": "A", "components": [{"type": "Tower", "fields": )"
                  "{\n  \"attackAreaRadius\": \"far\", \"stance\": \"Asleep\"}}]}" +
                      SURVIVOR,
                  {{"scene.json", "\"far\"", "/entities/0/components/0/fields/attackAreaRadius",
                    "expected a number"},
                   {"scene.json", "\"Asleep\"", "/entities/0/components/0/fields/stance",
                    "expected one of the names of Stance: Idle, Alert, Attack"}}},
        ErrorCase{
            "UnresolvedReferences",
            {},
            R"({"entities": [{"id": 1, "name": "A", "components": [{"type": "Tower", "fields": )"
            R"({"target": {"entity": 99}, "gun": {"entity": 1}, "strategy": {"asset": "Best"},)"
            R"( "pivot": {"entity": 1, "child": "Arm"}, "prefab": {"file": "x"}}}]})" +
                SURVIVOR,
            {{"scene.json", "99", "/entities/0/components/0/fields/target/entity",
              "no entity with the id 99 in this file"},
             {"scene.json", "{\"entity\": 1}", "/entities/0/components/0/fields/gun",
              "'A' has nothing that a reference to Gun can hold"},
             {"scene.json", "\"Best\"", "/entities/0/components/0/fields/strategy/asset",
              "no named asset 'Best'"},
             {"scene.json", "\"Arm\"", "/entities/0/components/0/fields/pivot/child",
              "'A' has no child 'Arm'"},
             {"scene.json", "\"x\"", "/entities/0/components/0/fields/prefab/file",
              "unknown key 'file' of a reference"}}},
        ErrorCase{"MissingTemplateFile",
                  {},
                  "{\"entities\": [\n {\"template\": \"ghost.json\"}" + SURVIVOR,
                  {{"scene.json", "\"ghost.json\"", "/entities/0/template",
                    "the file 'ghost.json' does not exist"}}},
        ErrorCase{
            "TemplateThatIncludesItself",
            {{"a.json", R"({"entities": [{"name": "A", "children": [{"template": "b.json"}]}]})"},
             {"b.json", R"({"entities": [{"name": "B", "children": [{"template": "a.json"}]}]})"}},
            R"({"entities": [{"template": "a.json"})" + SURVIVOR,
            {{"b.json", "\"a.json\"", "/entities/0/children/0/template",
              "the template includes itself: 'a.json' -> 'b.json' -> 'a.json'"}}},
        ErrorCase{
            "EntityKeys",
            {},
            R"({"entities": [{"id": 1, "name": "A", "layer": "Clouds", "colour": 1, "tag": 3},)"
            R"( {"id": 1, "name": "B", "layer": 32}, {"name": "C", "components": [)"
            R"({"type": "Abstract"}, {"type": "Transform"}, {"type": "Strategy"}]})" +
                SURVIVOR,
            {{"scene.json", "\"Clouds\"", "/entities/0/layer", "unknown layer 'Clouds'"},
             {"scene.json", "1, \"tag\"", "/entities/0/colour",
              "unknown key 'colour' of an entity"},
             {"scene.json", "3}", "/entities/0/tag", "expected the tag as a string"},
             {"scene.json", "1, \"name\": \"B\"", "/entities/1/id",
              "the id 1 is already used by 'A' in this file"},
             {"scene.json", "32", "/entities/1/layer",
              "expected a layer name or a layer number from 0 to 31"},
             {"scene.json", "\"Abstract\"", "/entities/2/components/0/type",
              "'Abstract' can't be created from content: it is abstract or has no default "
              "constructor"},
             {"scene.json", "\"Transform\"", "/entities/2/components/1/type",
              "the Transform is part of every entity: set its \"position\", \"rotation\" "
              "and \"scale\" on the entity"},
             {"scene.json", "\"Strategy\"", "/entities/2/components/2/type",
              "'Strategy' is not a component type"}}},
        ErrorCase{
            "NotJson",
            {},
            "{\"entities\": [\n  {\"name\": \"A\",]}",
            {{"scene.json", "]}", "", "not valid JSON: expected a member name in double quotes"}}}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace platform
