/*
 * Checks how Camera maps points between world, viewport and screen, which camera counts as the
 * main one, and which boxes a camera sees. The fixture fixes an 800 x 600 display and MakeCamera
 * places cameras in its world, so expected values follow from a 4:3 view centred at (400, 300).
 * Screen points carry the depth along the view axis as z, which is what lets a point be mapped
 * back. Settings out of range are tested twice: mapping must stay finite and silent, while
 * OnValueChanged reports them.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/render/display.h"
#include "platform/render/screen.h"

namespace platform {
namespace {

// Compares axis by axis, so a failure names the axis and still shows the whole point.
void ExpectNear(const Vector3& got, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(got.x, expected.x, tolerance) << "x of " << got;
    EXPECT_NEAR(got.y, expected.y, tolerance) << "y of " << got;
    EXPECT_NEAR(got.z, expected.z, tolerance) << "z of " << got;
}

class CameraTest : public ::testing::Test {
  protected:
    // Fixed here so that the expected pixels do not depend on the display's default size. The body
    // runs after the members are built, so world is ready.
    CameraTest() { world.GetService<Display>().SetSize(800, 600); }

    // Each call adds one more camera to the same world. The default tag makes it a candidate for
    // Camera::Main; pass another tag to keep it out of that choice.
    Camera& MakeCamera(const Vector3& position, const Quaternion& rotation = Quaternion::Identity(),
                       std::string_view tag = Camera::MAIN_CAMERA_TAG) {
        Entity& e = world.CreateEntity("Camera");
        e.SetTag(std::string(tag));
        e.GetTransform().SetPositionAndRotation(position, rotation);
        return e.AddComponent<Camera>();
    }

    CaptureLogSink log;
    World world;
};

TEST_F(CameraTest, PerspectiveWorldToScreenHasItsOriginAtTheBottomLeft) {
    Camera& camera = MakeCamera({0.0f, 0.0f, -10.0f});
    camera.fieldOfView = 90.0f;  // one unit up per unit ahead; 4/3 of that across
    ExpectNear(camera.WorldToScreen({0.0f, 0.0f, 0.0f}), {400.0f, 300.0f, 10.0f}, 1e-3f);
    // At depth 10 the view reaches 10 up and 13.33 across. So y is 300 + 300 * 5 / 10 = 450 and x
    // is 400 + 400 * 5 / 13.33 = 550.
    ExpectNear(camera.WorldToScreen({5.0f, 5.0f, 0.0f}), {550.0f, 450.0f, 10.0f}, 1e-3f);
    ExpectNear(camera.WorldToScreen({-10.0f * 4.0f / 3.0f, -10.0f, 0.0f}), {0.0f, 0.0f, 10.0f},
               1e-3f);
    // Behind the camera the depth is negative.
    EXPECT_LT(camera.WorldToScreen({0.0f, 0.0f, -20.0f}).z, 0.0f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera& camera = MakeCamera({0.0f, 0.0f, -10.0f});
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    // Depth does not shrink an orthographic view: even 40 units ahead, y = 5 lies on the top edge,
    // 300 + 300 * 5 / 5 = 600.
    ExpectNear(camera.WorldToScreen({0.0f, 5.0f, 30.0f}), {400.0f, 600.0f, 40.0f}, 1e-3f);
    ExpectNear(camera.WorldToScreen({-5.0f * 4.0f / 3.0f, -5.0f, 0.0f}), {0.0f, 0.0f, 10.0f},
               1e-3f);
}

TEST_F(CameraTest, RotatedCameraLooksAlongItsForwardAxis) {
    // Turned a quarter right: it looks along +x, and +z is on its left.
    Camera& camera = MakeCamera({0.0f, 0.0f, 0.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));
    ExpectNear(camera.WorldToScreen({10.0f, 0.0f, 0.0f}), {400.0f, 300.0f, 10.0f}, 1e-3f);
    EXPECT_LT(camera.WorldToScreen({10.0f, 0.0f, 2.0f}).x, 400.0f);
    // Pitched down 30 degrees: the point on the view axis is at the centre.
    Camera& pitched =
        MakeCamera({0.0f, 5.0f, 0.0f}, Quaternion::Euler(30.0f, 0.0f, 0.0f), "Untagged");
    // Built from the transform's own Forward, which ties the camera's view axis to its entity; 7
    // units along it must come back as depth 7.
    const Vector3 alongAxis =
        pitched.GetTransform().Position() + pitched.GetTransform().Forward() * 7.0f;
    ExpectNear(pitched.WorldToScreen(alongAxis), {400.0f, 300.0f, 7.0f}, 1e-3f);
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    struct Case {
        bool orthographic;
        Quaternion rotation;
        Vector3 point;
    };
    // Both projections are tried with and without rotation. The second point lies slightly behind
    // its camera, so a negative depth must survive the round trip as well.
    const std::vector<Case> cases = {
        {false, Quaternion::Identity(), {1.0f, 2.0f, 3.0f}},
        {false, Quaternion::Euler(20.0f, 135.0f, 10.0f), {-4.0f, 1.0f, -6.0f}},
        {true, Quaternion::Identity(), {3.0f, -2.0f, 8.0f}},
        {true, Quaternion::Euler(45.0f, 30.0f, 0.0f), {2.0f, 7.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        Camera& camera = MakeCamera({0.5f, 1.0f, -2.0f}, c.rotation);
        camera.orthographic = c.orthographic;
        const Vector3 screen = camera.WorldToScreen(c.point);
        // Works because screen.z holds the depth; x and y alone would fix a ray, not a point.
        ExpectNear(camera.ScreenToWorldPoint(screen), c.point, 1e-3f);
        const Vector3 viewport = camera.WorldToViewportPoint(c.point);
        ExpectNear(camera.ViewportToWorldPoint(viewport), c.point, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    Camera& camera = MakeCamera({1.0f, 2.0f, 3.0f}, Quaternion::Euler(10.0f, -40.0f, 0.0f));
    const Transform& t = camera.GetTransform();

    const Ray centre = camera.ScreenToRay(Vector2{400.0f, 300.0f});
    ExpectNear(centre.direction, t.Forward(), 1e-5f);
    // The ray begins on the near plane, not at the camera's position.
    ExpectNear(centre.origin, t.Position() + t.Forward() * camera.nearClipPlane, 1e-5f);

    // Any point along a screen ray projects back onto the same pixel.
    const Vector2 pixel{120.0f, 530.0f};
    const Ray ray = camera.ScreenToRay(pixel);
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    // Two distances show that the ray itself, not just one point of it, falls on the pixel.
    for (float distance : {1.0f, 25.0f}) {
        const Vector3 screen = camera.WorldToScreen(ray.GetPoint(distance));
        EXPECT_NEAR(screen.x, pixel.x, 1e-2f);
        EXPECT_NEAR(screen.y, pixel.y, 1e-2f);
    }

    camera.orthographic = true;
    const Ray parallel = camera.ScreenToRay(Vector2{0.0f, 0.0f});
    ExpectNear(parallel.direction, t.Forward(), 1e-5f);
    // Undoing the rotation gives the origin in the camera's own axes. Pixel (0, 0) is the lower
    // left corner of the view, so the origin is half the width to the left, half the height down
    // and nearClipPlane ahead.
    const Vector3 offset = Quaternion::Inverse(t.Rotation()) * (parallel.origin - t.Position());
    ExpectNear(
        offset,
        {-camera.orthographicSize * 4.0f / 3.0f, -camera.orthographicSize, camera.nearClipPlane},
        1e-4f);
}

TEST_F(CameraTest, ScreenSizeIsSetByTheRunnerAndBadSizesAreRefused) {
    Camera& camera = MakeCamera({0.0f, 0.0f, -10.0f});
    EXPECT_TRUE(Screen::SetSize(1000, 500));
    EXPECT_EQ(Screen::Width(), 1000);
    EXPECT_EQ(Screen::Height(), 500);
    // The static Screen call changes the size this camera works with, so the centre moves to (500,
    // 250) without touching the camera.
    ExpectNear(camera.WorldToScreen({0.0f, 0.0f, 0.0f}), {500.0f, 250.0f, 10.0f}, 1e-3f);

    EXPECT_FALSE(Screen::SetSize(0, 500));
    EXPECT_FALSE(Screen::SetSize(640, -1));
    // A size is refused as a whole: the valid 640 is not taken over when its height is bad.
    EXPECT_EQ(Screen::Width(), 1000);
    EXPECT_EQ(Screen::Height(), 500);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "The screen size must be positive; the size is unchanged. (asked for 0 x 500)",
            "The screen size must be positive; the size is unchanged. (asked for 640 x -1)"}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveEntity) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // The order of creation is the point here: an untagged, a disabled and an inactive camera come
    // before the expected one, and an equally suitable one comes after it.
    MakeCamera({}, Quaternion::Identity(), "Untagged");
    Camera& disabled = MakeCamera({});
    disabled.SetEnabled(false);
    Camera& inactive = MakeCamera({});
    inactive.GetEntity().SetActive(false);
    Camera& main = MakeCamera({});
    MakeCamera({});
    EXPECT_EQ(Camera::Main(), &main);
    disabled.SetEnabled(true);
    // The choice is made anew on each call, so the earlier camera takes over as soon as it is
    // enabled.
    EXPECT_EQ(Camera::Main(), &disabled);
}

TEST_F(CameraTest, SettingsOutOfRangeStillGiveDefinedPoints) {
    Camera& camera = MakeCamera({0.0f, 0.0f, -10.0f});
    const Vector3 point{3.0f, -1.0f, 5.0f};
    const Vector3 atDefault = camera.WorldToScreen(point);

    camera.fieldOfView = std::numeric_limits<float>::quiet_NaN();
    // A field of view that is not a number acts as the default one, so the point lands where it
    // did before.
    ExpectNear(camera.WorldToScreen(point), atDefault, 1e-3f);

    // The tangent of half the angle is 0 at 0 degrees and has no bound at 180, so using such
    // values as they are would spoil the divisions.
    for (float fov : {0.0f, -5.0f, 180.0f, 500.0f}) {
        camera.fieldOfView = fov;
        const Vector3 s = camera.WorldToScreen(point);
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y)) << "fov " << fov;
        const Ray ray = camera.ScreenToRay(Vector2{10.0f, 10.0f});
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-4f) << "fov " << fov;
    }
    camera.fieldOfView = 60.0f;
    camera.orthographic = true;
    // A zero size would divide by zero in the projection, and the planes are both negative and in
    // the wrong order; the results must be finite all the same.
    camera.orthographicSize = 0.0f;
    camera.nearClipPlane = -1.0f;
    camera.farClipPlane = -2.0f;
    const Ray ray = camera.ScreenToRay(Vector2{10.0f, 10.0f});
    EXPECT_TRUE(std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y));
    EXPECT_TRUE(std::isfinite(camera.ProjectionMatrix().Determinant()));
    // Mapping copes with bad settings without logging.
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(CameraTest, ContentValuesOutOfRangeAreReported) {
    Camera& camera = MakeCamera({});
    camera.OnValueChanged();
    EXPECT_TRUE(log.Texts().empty());

    // Two bad settings in one call give two messages. The value 180 is itself refused, as the
    // limits are not part of the range.
    camera.fieldOfView = 180.0f;
    camera.nearClipPlane = 2.0f;
    camera.farClipPlane = 1.0f;
    camera.OnValueChanged();
    // The earlier settings are put right first, so that the second call reports the orthographic
    // size alone.
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 1000.0f;
    camera.orthographic = true;
    camera.orthographicSize = -1.0f;
    camera.OnValueChanged();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "The camera's field of view must lie between 0 and 180 degrees. (fieldOfView "
                  "is 180)",
                  "The camera's clip planes must satisfy 0 < near < far. (near is 2, far is 1)",
                  "The camera's orthographic size must be positive. (orthographicSize is -1)"}));
}

TEST_F(CameraTest, SeesBoxesInsideTheViewVolumeOnly) {
    Camera& camera = MakeCamera({0.0f, 0.0f, 0.0f});
    camera.fieldOfView = 90.0f;
    camera.farClipPlane = 100.0f;
    // A box is given by centre and full size, so it reaches half a unit each way: centred at z =
    // 100.4 it starts at 99.9, before the far plane at 100, but at 101 it starts at 100.5.
    const Vector3 unit{1.0f, 1.0f, 1.0f};
    struct Case {
        Vector3 center;
        bool seen;
    };
    // For the box at x = 15 the inner face is at 14.5, while the side plane reaches only 14 at the
    // box's far face, z = 10.5. At x = -13.5 the inner face, 13 from the axis, is within the 13.33
    // allowed at z = 10.
    const std::vector<Case> cases = {
        {{0.0f, 0.0f, 10.0f}, true},   {{0.0f, 0.0f, -10.0f}, false},  // behind
        {{0.0f, 0.0f, 0.2f}, true},                                    // straddles the near plane
        {{0.0f, 0.0f, 101.0f}, false},                                 // beyond the far plane
        {{0.0f, 0.0f, 100.4f}, true},                                  // reaches back over it
        {{0.0f, 12.0f, 10.0f}, false},  // above: the top plane is at y = z
        {{0.0f, 10.4f, 10.0f}, true},   // its lower face dips under it
        {{15.0f, 0.0f, 10.0f}, false},  // right: the side plane is at x = 4/3 z
        {{-13.5f, 0.0f, 10.0f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.Sees({c.center, unit}), c.seen) << c.center;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Ordered comparisons with NaN are false, so the answer could hinge on how a plane test is
    // phrased; such a box must count as unseen.
    EXPECT_FALSE(camera.Sees({{nan, 0.0f, 10.0f}, unit}));
}

}  // namespace
}  // namespace platform
