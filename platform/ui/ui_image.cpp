/*
 * Describes the sprite asset and the image that refers to it; assigning through SetSprite also
 * queues the image's geometry for a rebuild.
 */
#include "platform/ui/ui_image.h"

#include "platform/core/reflection.h"

namespace platform {

void Sprite::Describe(TypeBuilder& t) {
    t.Field("texture", &Sprite::texture)
        .Field("size", &Sprite::size)
        .Field("color", &Sprite::color);
}

void UiImage::SetSprite(Ref<Sprite> newSprite) {
    sprite = newSprite;
    SetGeometryDirty();
}

void UiImage::Describe(TypeBuilder& t) {
    UiGraphic::Describe(t);
    t.Field("sprite", &UiImage::sprite);
}

}  // namespace platform
