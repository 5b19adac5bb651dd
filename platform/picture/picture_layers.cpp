/*
 * Keeps a list of named shape providers and runs them one after another on a canvas. The position
 * in the list is also the depth, since later layers draw over earlier ones. Names act as keys:
 * adding replaces a layer of the same name, so there is at most one of each that was added.
 */
#include "platform/picture/picture_layers.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/picture/collider_layers.h"
#include "platform/picture/picture_canvas.h"

namespace platform {
namespace {

constexpr std::string_view LAYER_NEEDS_NAME =
    "A picture layer needs a name and a draw function; it is not added.";

}  // namespace

// The physics layers take the first places, so layers added under new names draw over them.
PictureLayers::PictureLayers(World& world) : world_(world) {
    layers_.push_back(ColliderPictureLayer());
    layers_.push_back(TriggerPictureLayer());
    layers_.push_back(Collider2DPictureLayer());
    layers_.push_back(Trigger2DPictureLayer());
}

bool PictureLayers::Add(PictureLayer layer) {
    // Calling an empty std::function throws, so such a layer would fail on each picture.
    if (layer.name.empty() || !layer.draw) {
        Log::Error(LAYER_NEEDS_NAME);
        return false;
    }
    auto same = std::find_if(layers_.begin(), layers_.end(),
                             [&layer](const PictureLayer& l) { return l.name == layer.name; });
    // Replacing in place keeps the layer's depth; removing and adding it again would bring it to
    // the top.
    if (same != layers_.end()) {
        *same = std::move(layer);
    } else {
        layers_.push_back(std::move(layer));
    }
    return true;
}

bool PictureLayers::Remove(std::string_view name) {
    return std::erase_if(layers_, [name](const PictureLayer& l) { return l.name == name; }) > 0;
}

bool PictureLayers::Has(std::string_view name) const {
    return std::any_of(layers_.begin(), layers_.end(),
                       [name](const PictureLayer& l) { return l.name == name; });
}

std::vector<PictureLayer> PictureLayers::DrawAll(PictureCanvas& canvas) const {
    std::vector<PictureLayer> drew;
    // A layer may add or remove layers while it draws; walk a copy.
    const std::vector<PictureLayer> layers = layers_;
    for (const PictureLayer& layer : layers) {
        const std::size_t before = canvas.Count();
        try {
            layer.draw(world_, canvas);
        } catch (const std::exception& e) {
            Log::Error("Picture layer '" + layer.name + "' failed: " + e.what());
        } catch (...) {
            Log::Error("Picture layer '" + layer.name + "' failed with an unknown error.");
        }
        // Judged by the shape count, not by success: a layer that threw halfway still counts,
        // because the shapes it added before stay on the canvas.
        if (canvas.Count() > before) drew.push_back(layer);
    }
    return drew;
}

}  // namespace platform
