#pragma once

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace platform {

class TypeBuilder;

// A picture that images show: a named data asset (content makes it in the
// project's "assets", `{"type": "Sprite", ...}`, and images refer to it by
// name). The runtime draws no textures: `texture` names the file a game's
// renderer would use, `size` is its size in pixels, and `color` is the colour
// that pictures paint the sprite with.
class Sprite : public Object {
  public:
    std::string texture;
    Vector2 size{32.0f, 32.0f};
    Color color = Color::White();

    std::string_view TypeName() const override { return "Sprite"; }

    static void Describe(TypeBuilder& t);
};

}  // namespace platform
