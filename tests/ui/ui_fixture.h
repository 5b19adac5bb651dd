/*
 * Gives UI tests a new world for each test and short ways to build canvases, rectangles and images
 * in it, then to send pointer events and run frames. The builders create their entities with a
 * UiRect, which RectOf relies on when it dereferences its lookup. The pointer helpers meet in
 * Post, which stamps an event for the coming frame, so what a test posts waits until it calls
 * Step.
 */
#pragma once
// A world with an 800 x 600 screen and helpers that build UI in a few lines
// and drive the pointer through the input service.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace platform {

inline constexpr float NEAR = 1e-4f;

// The arguments are copied into locals first, so each is evaluated once although two components
// are compared. A braced list with commas would split into several macro arguments; write
// Vector2(1, 2) with parentheses.
#define EXPECT_VEC2_NEAR(a, b)              \
    do {                                    \
        const Vector2 va_ = (a), vb_ = (b); \
        EXPECT_NEAR(va_.x, vb_.x, 1e-3f);   \
        EXPECT_NEAR(va_.y, vb_.y, 1e-3f);   \
    } while (false)

#define EXPECT_VEC3_NEAR(a, b)              \
    do {                                    \
        const Vector3 va_ = (a), vb_ = (b); \
        EXPECT_NEAR(va_.x, vb_.x, 1e-3f);   \
        EXPECT_NEAR(va_.y, vb_.y, 1e-3f);   \
        EXPECT_NEAR(va_.z, vb_.z, 1e-3f);   \
    } while (false)

class UiFixture : public testing::Test {
  protected:
    World world;

    // The base constructor runs before the member initialisers of a derived fixture, so entities
    // those create already meet the 800 x 600 screen.
    UiFixture() { Screen::SetSize(800, 600); }

    // An overlay canvas at the root.
    Canvas& MakeCanvas(const std::string& name = "Canvas", float scale = 1.0f, int sortOrder = 0) {
        Entity& e = world.CreateEntity<UiRect>(name);
        Canvas& canvas = e.AddComponent<Canvas>();
        canvas.sortOrder = sortOrder;
        canvas.SetScaleFactor(scale);
        return canvas;
    }

    static UiRect& RectOf(Entity& e) { return *UiRect::Of(e.GetTransform()); }
    static UiRect& RectOf(Component& c) { return RectOf(c.GetEntity()); }

    // A rectangle with fixed anchors at `anchor`, centred pivot, at `position`.
    UiRect& MakeRect(const std::string& name, Transform& parent, Vector2 size,
                     Vector2 position = {0.0f, 0.0f}, Vector2 anchor = {0.5f, 0.5f}) {
        Entity& e = world.CreateEntity<UiRect>(name);
        e.GetTransform().SetParent(&parent, false);
        UiRect& rect = RectOf(e);
        // Equal anchors span none of the parent, so the size delta is the size itself: {200, 20}
        // gives 200 x 20 whatever the parent measures.
        rect.SetAnchorMin(anchor);
        rect.SetAnchorMax(anchor);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    UiImage& MakeImage(const std::string& name, Transform& parent, Vector2 size,
                       Vector2 position = {0.0f, 0.0f}) {
        return MakeRect(name, parent, size, position).GetEntity().AddComponent<UiImage>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(1.0 / 50.0);
    }

    // Input applied at the start of the next frame, which is then run.
    void Post(InputEventType type, int finger, Vector2 position, int button = 0) {
        InputEvent event;
        // Two posts without a Step between them get the same frame number; a test that wants a
        // press and a move on separate frames must step after each.
        event.frame = static_cast<std::int64_t>(world.GetTime().FrameCount()) + 1;
        event.type = type;
        event.finger = finger;
        event.button = button;
        event.position = position;
        world.GetService<InputSystem>().Post(event);
    }
    void TouchBegin(int finger, Vector2 at) { Post(InputEventType::TouchBegin, finger, at); }
    void TouchMove(int finger, Vector2 at) { Post(InputEventType::TouchMove, finger, at); }
    void TouchEnd(int finger, Vector2 at) { Post(InputEventType::TouchEnd, finger, at); }
    void MouseMove(Vector2 at) { Post(InputEventType::MouseMove, 0, at); }
    void MouseDown() { Post(InputEventType::MouseButtonDown, 0, {}, 0); }
    void MouseUp() { Post(InputEventType::MouseButtonUp, 0, {}, 0); }
};

}  // namespace platform
