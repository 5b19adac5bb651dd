#pragma once
// One line per frame of what gameplay can read from input, so that two runs can
// be compared as text and a failure shows the frame that differs.

#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/input_timeline.h"

namespace platform::testing_input {

inline std::string KeyList(const InputSystem& input, bool (InputSystem::*probe)(KeyCode) const) {
    std::string out;
    for (const auto& [key, name] : EnumNames<KeyCode>::entries) {
        if (!(input.*probe)(key)) continue;
        if (!out.empty()) out += ",";
        out += name;
    }
    return out;
}

inline std::string TouchText(const Touch& t) {
    return std::to_string(t.fingerId) + " " + std::string(EnumToName(t.phase)) + " " +
           t.position.ToString() + " d" + t.deltaPosition.ToString();
}

inline std::string FrameState(const InputSystem& input) {
    std::string line = "held[" + KeyList(input, &InputSystem::GetKey) + "] down[" +
                       KeyList(input, &InputSystem::GetKeyDown) + "] up[" +
                       KeyList(input, &InputSystem::GetKeyUp) + "] mouse" +
                       Vector2(input.MousePosition()).ToString();
    for (const Touch& t : input.Touches())
        line += " | " + TouchText(t);
    line += " | H " + math::FloatToText(input.GetAxis("Horizontal")) + " V " +
            math::FloatToText(input.GetAxis("Vertical"));
    return line;
}

// Plays the timeline in a new world and records each frame's state.
inline std::vector<std::string> Replay(InputTimeline timeline, int frames) {
    World world;
    InputSystem& input = world.GetService<InputSystem>();
    input.Play(std::move(timeline));
    std::vector<std::string> trace;
    for (int i = 0; i < frames; ++i) {
        world.Step(0.02);
        trace.push_back(FrameState(input));
    }
    return trace;
}

}  // namespace platform::testing_input
