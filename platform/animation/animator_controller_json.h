#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/json/json_error.h"

namespace platform {

class JsonNode;
class Object;

// A controller read from content, or every fault that kept it from being made
// (never both). Each fault names its place in the text and its JSON Pointer.
struct AnimatorControllerJsonResult {
    std::unique_ptr<AnimatorController> controller;
    std::vector<JsonError> errors;

    bool Ok() const { return controller != nullptr; }
    // One JsonError::ToString() per line.
    std::string ErrorText() const;
};

// The content form of an AnimatorController. Every member is checked, unknown
// ones included; names are resolved as AnimatorControllerBuilder resolves them:
//
//   {
//     "name": "Turret",                                     optional
//     "parameters": [                                       optional
//       {"name": "unfold", "type": "trigger"},
//       {"name": "deploySpeed", "type": "float", "default": 1},   default 0
//       {"name": "open", "type": "bool", "default": false}        default false
//     ],
//     "layers": [{
//       "name": "Base Layer",
//       "defaultState": "Idle",                             optional: the first state
//       "states": [
//         {"name": "Idle", "loop": true},
//         {"name": "Unfolding", "length": 1.5, "speed": 1, "speedParameter": "deploySpeed"}
//       ],
//       "transitions": [                                    optional
//         {"from": "Idle", "to": "Unfolding",
//          "conditions": [{"parameter": "unfold", "mode": "True"}]},
//         {"from": "Unfolding", "to": "Deployed", "exitTime": 1, "duration": 0, "offset": 0}
//       ],
//       "anyStateTransitions": [                            optional
//         {"to": "Idle", "conditions": [{"parameter": "speed", "mode": "Less", "threshold": 0}],
//          "canTransitionToSelf": false}
//       ]
//     }]
//   }
//
// States default to length 1, no loop, speed 1; transitions to no exit time,
// duration 0 and offset 0. Condition modes are "Greater", "Less", "True" and
// "False"; a threshold is read only for the first two. When the text has
// faults of form (a missing or misspelt member, a value of the wrong type) those
// are reported alone; otherwise every fault of meaning that the builder finds
// (an unknown state, a duplicate name) is reported at the member it concerns.
class AnimatorControllerJson {
  public:
    static AnimatorControllerJsonResult Read(std::string_view text);
    // A description inside a larger document; pointers are from that document's root.
    static AnimatorControllerJsonResult Read(const JsonNode& description);

    // Read(text), logging each fault as an error "<source>: <fault>" with the
    // context; null when the controller could not be made.
    static std::unique_ptr<AnimatorController> Load(std::string_view text, std::string_view source,
                                                    const Object* logContext = nullptr);
};

}  // namespace platform
