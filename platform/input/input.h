#pragma once

#include <string_view>

#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/math/vector3.h"

namespace platform {

class InputSystem;

// Class-level input for gameplay: `Input::GetKeyDown(KeyCode::Space)`. Each call
// reads the InputSystem of World::Current() (the most recently created world
// that still exists); see InputSystem for what the values mean. Without a world
// every key is up, the mouse is at the origin, there are no touches and every
// axis is 0. Code that runs several worlds at once reads
// world.GetService<InputSystem>() instead.
class Input {
  public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int index);
    static float GetAxis(std::string_view name);

    // The current world's input; null without a world.
    static InputSystem* Current();
};

}  // namespace platform
