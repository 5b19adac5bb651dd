#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/math/color.h"

namespace platform {

// A text label of the retained UI toolkit: the string it shows, its font size
// in points and its colour. Gameplay writes `text`; the toolkit draws it.
class Text : public Component {
  public:
    std::string text;
    int fontSize = 14;
    Color color = Color::Black();

    static void Describe(TypeBuilder& t) {
        t.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("color", &Text::color);
    }
};

}  // namespace platform
