/*
 * Forwards each static query to the InputSystem of the current world. The system is looked up anew
 * on every call and no pointer is kept, so a query follows whichever world is current at that
 * moment. Each query tests for null first and falls back to a neutral value.
 */
#include "platform/input/input.h"

#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace platform {

// GetService makes the InputSystem if this world has none yet, so even a plain query can be what
// creates it.
InputSystem* Input::Current() {
    World* world = World::Current();
    return world == nullptr ? nullptr : &world->GetService<InputSystem>();
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* input = Current();
    return input != nullptr && input->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* input = Current();
    return input != nullptr && input->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* input = Current();
    return input != nullptr && input->GetKeyUp(key);
}

bool Input::GetMouseButton(int button) {
    const InputSystem* input = Current();
    return input != nullptr && input->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* input = Current();
    return input != nullptr && input->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* input = Current();
    return input != nullptr && input->GetMouseButtonUp(button);
}

Vector3 Input::MousePosition() {
    const InputSystem* input = Current();
    return input == nullptr ? Vector3::Zero() : input->MousePosition();
}

int Input::TouchCount() {
    const InputSystem* input = Current();
    return input == nullptr ? 0 : input->TouchCount();
}

// Without a world the index is ignored and a default Touch is returned.
Touch Input::GetTouch(int index) {
    const InputSystem* input = Current();
    return input == nullptr ? Touch{} : input->GetTouch(index);
}

float Input::GetAxis(std::string_view name) {
    const InputSystem* input = Current();
    return input == nullptr ? 0.0f : input->GetAxis(name);
}

}  // namespace platform
