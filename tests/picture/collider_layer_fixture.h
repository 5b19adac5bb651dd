#pragma once
// What the collider-layer tests share: a world, its picture content and the
// shapes drawn in one layer's colour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/picture/picture_content.h"
#include "platform/picture/picture_layers.h"

namespace platform {

// The unfilled shapes of `kind` drawn in `color`.
inline std::vector<const PictureShape*> Outlines(const PictureContent& content,
                                                 PictureShapeKind kind, const Color& color) {
    std::vector<const PictureShape*> out;
    for (const PictureShape& s : content.world.Shapes())
        if (s.kind == kind && !s.filled && s.color == color) out.push_back(&s);
    return out;
}

inline std::vector<std::string> LegendTexts(const PictureContent& content) {
    std::vector<std::string> out;
    for (const PictureLegendEntry& e : content.legend)
        out.push_back(e.text);
    return out;
}

class ColliderLayerFixture : public ::testing::Test {
  protected:
    // The picture content of the world seen on `plane`, without the entities' marks.
    PictureContent Collect(PicturePlane plane) {
        PictureOptions options;
        options.plane = plane;
        options.drawEntities = false;
        return CollectPictureContent(world, options);
    }
    // The legend colour of the layer named `layer`.
    Color Of(const std::string& layer) {
        for (const PictureLayer& l : world.GetService<PictureLayers>().Layers())
            if (l.name == layer) return l.legendColor;
        ADD_FAILURE() << "no layer " << layer;
        return {};
    }

    CaptureLogSink log;
    World world;
};

}  // namespace platform
