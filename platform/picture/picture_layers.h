#pragma once

#include <string_view>
#include <vector>

#include "platform/picture/picture_layer.h"

namespace platform {

class PictureCanvas;
class World;

// The world's picture layers, drawn in the order they were added, beneath the
// gizmos, debug lines and entities. The physics layers (colliders and
// triggers, see collider_layers.h) are there from the start.
class PictureLayers {
  public:
    explicit PictureLayers(World& world);

    // A layer without a name or a draw function is refused with a logged error.
    // A layer of a name already present replaces that one in its place.
    bool Add(PictureLayer layer);
    // Whether a layer of that name was there.
    bool Remove(std::string_view name);
    bool Has(std::string_view name) const;
    const std::vector<PictureLayer>& Layers() const { return layers_; }

    // Runs every layer on the canvas. An error escaping a layer is logged with
    // the layer's name and the other layers still draw. Returns (copies of) the
    // layers that added something.
    std::vector<PictureLayer> DrawAll(PictureCanvas& canvas) const;

  private:
    World& world_;
    std::vector<PictureLayer> layers_;
};

}  // namespace platform
