#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/math/color.h"

namespace platform {

// A label drawn by the signed-distance-field text renderer, which keeps text
// sharp at any scale. The same component serves labels placed in the world and
// labels inside a UI canvas (where its entity sits under the canvas).
class DistanceFieldText : public Component {
  public:
    std::string text;
    float fontSize = 36.0f;
    Color color = Color::White();

    static void Describe(TypeBuilder& t) {
        t.Field("text", &DistanceFieldText::text)
            .Field("fontSize", &DistanceFieldText::fontSize)
            .Field("color", &DistanceFieldText::color);
    }
};

}  // namespace platform
