/*
 * Checks the type registry against a fixed table of names. After registration each listed type is
 * looked up by name, must be a component that can be created, and must show exactly the listed
 * fields in the listed order. A last check looks up the dashboard button's click operation by
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/register_level_types.h"
#include "platform/core/reflection.h"

namespace level::test {
namespace {

// Content names every type and designer value by these names; a rename in the
// code must not silently break a scene file.
TEST(LevelContentNames, EveryTypeIsRegisteredWithItsFieldsInOrder) {
    // Has to come first: the lookups below search the registry this call fills.
    RegisterLevelTypes();
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    // The names are the registered ones, underscores and spelling included. An empty list means
    // that the type must have no registered fields.
    const Case cases[] = {
        {"TriggerChanger",
         {"_isChangerTrigger", "_isDisableTrigger", "_isDestroyAfterUse", "_targetObjects",
          "_changerObjects", "_tagsDetect"}},
        {"TriggerEnterTrue", {"obj"}},
        {"TriggerEnterTrue1", {"obj"}},
        {"TriggerEnterTrue2", {"obj"}},
        {"TriggerEnterTrue3", {"obj"}},
        {"TriggerEnterTrue4", {"obj"}},
        {"TriggerEnterTrue5", {"obj"}},
        {"TriggerObjectActivation", {"objectToActivate"}},
        {"EdgeClimbTriggerActivate", {"triggerToActivate"}},
        {"ObjectManager",
         {"objects", "enableTimes", "durations", "currentIndex", "timer", "allObjectsEnabled"}},
        {"Controller", {"moveSpots", "randomSpot", "waitTime", "startWaitTime"}},
        {"Rotation", {"axisRotation"}},
        {"Kit_DestroyTimed", {"destroyAfter"}},
        {"PinchZoom", {"perspectiveZoomSpeed", "orthoZoomSpeed"}},
        {"ForceEnableCursor", {}},
        {"ExplosionsParticleSystemScaler", {"particlesScale"}},
        {"Zarvik_UIDashboardButton", {"_buttonType"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const platform::TypeInfo* type = platform::TypeRegistry::Find(c.type);
        // Fatal, because the next lines dereference the pointer; types later in the table then go
        // unchecked in that run.
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->isComponent);
        EXPECT_TRUE(type->create) << "content can't make one";
        std::vector<std::string> names;
        for (const platform::FieldInfo& field : type->fields)
            names.push_back(field.name);
        // Comparing whole lists catches a field that is added, missing, renamed or moved.
        EXPECT_EQ(names, c.fields);
    }
    const platform::TypeInfo* button = platform::TypeRegistry::Find("Zarvik_UIDashboardButton");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->FindOperation("OnClicked"), nullptr);
}

}  // namespace
}  // namespace level::test
