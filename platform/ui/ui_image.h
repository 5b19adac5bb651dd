#pragma once

#include "platform/core/object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_graphic.h"

namespace platform {

class TypeBuilder;

// A graphic that shows a sprite over its rectangle, tinted by its colour;
// without a sprite it is the built-in plain quad in its colour.
class UiImage : public UiGraphic {
  public:
    Ref<Sprite> sprite;

    // Sets the sprite and marks the geometry for a rebuild.
    void SetSprite(Ref<Sprite> newSprite);

    static void Describe(TypeBuilder& t);
};

}  // namespace platform
