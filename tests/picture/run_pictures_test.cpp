/*
 * Checks which frames of a run leave a picture file and which plane a picture is drawn in. The
 * first test steps one world and hands each frame number to TakeRunPicture, then looks at the
 * files in a freshly emptied directory. The second changes the scene between calls to
 * ChoosePicturePlane and expects the answer to follow.
 */
#include "platform/picture/run_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/sphere_collider.h"
#include "platform/picture/picture.h"
#include "platform/picture/picture_trails.h"
#include "platform/render/camera.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Empties the directory first, because the series test counts its entries and files left from an
// earlier run would raise the count.
fs::path FreshDir(const std::string& name) {
    const char* root = std::getenv("GAME_TEST_TMP");
    const fs::path dir = fs::path(root != nullptr ? root : "/tmp") / "picture-tests" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class RunPicturesTest : public ::testing::Test {
  protected:
    CaptureLogSink log;
    World world;
};

TEST_F(RunPicturesTest, EveryNthFrameAndTheLastAreWritten) {
    world.CreateEntity("Bullet 1");
    const fs::path dir = FreshDir("series");
    const std::string path = (dir / "run.png").string();
    RunPictureSettings settings;
    settings.options.width = 64;
    settings.options.height = 48;
    std::string error;
    for (std::int64_t frame = 0; frame <= 5; ++frame) {
        // Frame 0 is offered before any step and leaves no file. With an interval of 2, frames 2
        // and 4 get numbered names, and frame 5, being the last, gets the plain path.
        if (frame > 0) world.Step(0.02);
        ASSERT_TRUE(TakeRunPicture(world, path, 2, frame, frame == 5, error, settings)) << error;
    }
    EXPECT_TRUE(fs::exists(dir / "run-000002.png"));
    EXPECT_TRUE(fs::exists(dir / "run-000004.png"));
    EXPECT_TRUE(fs::exists(dir / "run.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
    // The first call installed the trails.
    EXPECT_EQ(world.GetService<PictureTrails>().Trails().size(), 1u);

    // Without a series only the last frame is written; a failure reports why.
    const std::string missing = (dir / "missing" / "run.png").string();
    // Succeeds although the directory is absent, since no file is due at this frame.
    EXPECT_TRUE(TakeRunPicture(world, missing, 0, 6, false, error, settings));
    EXPECT_FALSE(TakeRunPicture(world, missing, 0, 7, true, error, settings));
    EXPECT_EQ(error, "Cannot write the picture to '" + missing + "': No such file or directory.");
}

TEST_F(RunPicturesTest, PlaneFollowsTheScene) {
    EXPECT_EQ(ChoosePicturePlane(world), PicturePlane::TopDownXZ);
    Entity& view = world.CreateEntity("Camera");
    view.SetTag(std::string(Camera::MAIN_CAMERA_TAG));
    Camera& camera = view.AddComponent<Camera>();
    EXPECT_EQ(ChoosePicturePlane(world), PicturePlane::TopDownXZ);  // perspective
    camera.orthographic = true;
    EXPECT_EQ(ChoosePicturePlane(world), PicturePlane::PlaneXY);
    Entity& ball = world.CreateEntity("Ball");
    ball.AddComponent<SphereCollider>();
    // The 3D collider outweighs the orthographic camera.
    EXPECT_EQ(ChoosePicturePlane(world), PicturePlane::TopDownXZ);
    camera.orthographic = false;
    ball.SetActive(false);
    world.CreateEntity("Disc").AddComponent<CircleCollider2D>();
    // The inactive ball no longer counts, so the 2D collider decides even under a perspective
    // camera.
    EXPECT_EQ(ChoosePicturePlane(world), PicturePlane::PlaneXY);
}

}  // namespace
}  // namespace platform
