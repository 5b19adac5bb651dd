/*
 * Checks that render and audio component types can be looked up by name and that JSON fills their
 * fields. A parsed object goes through ReadFields together with the component's own type
 * information, and CollectErrors keeps each reason reported on the way. One context serves both
 * reads, so the single entry expected at the end also shows that the camera's read reported
 * nothing.
 */
#include "platform/render/render_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/json/json_reader.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace platform {
namespace {

class CollectErrors : public FieldReadContext {
  public:
    Object* ResolveReference(const JsonNode&, const FieldCodec&) override { return nullptr; }
    void Error(const JsonNode&, std::string_view reason) override { errors.emplace_back(reason); }
    std::vector<std::string> errors;
};

TEST(RenderTypes, ContentCreatesAndFillsTheComponentsByName) {
    RegisterRenderTypes();
    // Registering a second time must leave the lookups below working.
    RegisterRenderTypes();
    for (const char* name :
         {"Camera", "Light", "ParticleSystem", "AudioSource", "AudioListener", "Renderer"}) {
        const TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->create != nullptr) << name;
    }

    CaptureLogSink log;
    World world;
    Camera& camera = world.CreateEntity("Main Camera").AddComponent<Camera>();
    const JsonParseResult parsed =
        JsonReader::Parse(R"({"orthographic": true, "orthographicSize": 7.5, "fieldOfView": 40})");
    ASSERT_TRUE(parsed.Ok());
    CollectErrors context;
    EXPECT_TRUE(ReadFields(*camera.Type(), camera, parsed.Document().Root(), context));
    EXPECT_TRUE(camera.orthographic);
    EXPECT_EQ(camera.orthographicSize, 7.5f);
    EXPECT_EQ(camera.fieldOfView, 40.0f);

    ParticleSystem& particles = world.CreateEntity("Sparks").AddComponent<ParticleSystem>();
    const JsonParseResult bad = JsonReader::Parse(R"({"scale": "big", "loop": false})");
    // The text is valid JSON and only the type of scale is wrong, so the failure has to come from
    // ReadFields.
    ASSERT_TRUE(bad.Ok());
    EXPECT_FALSE(ReadFields(*particles.Type(), particles, bad.Document().Root(), context));
    EXPECT_EQ(context.errors, (std::vector<std::string>{"expected a number"}));
    EXPECT_EQ(particles.scale, 1.0f) << "a bad value leaves the field as it was";
    // loop follows the bad scale in the text, and its value must still be applied.
    EXPECT_FALSE(particles.loop);
}

}  // namespace
}  // namespace platform
