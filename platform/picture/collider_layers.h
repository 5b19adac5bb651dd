#pragma once

#include "platform/picture/picture_layer.h"

namespace platform {

// Picture layers for the physics shapes of enabled colliders on active
// entities, solid ones and triggers apart so that the legend tells them. A
// shape that physics leaves out (a radius or side not above 0) is not drawn.
// PictureLayers holds them from the start.
//
// 3D: spheres show as the circle of their shadow (radius times the largest
// |scale|), boxes as the hull of their corners' shadow.
PictureLayer ColliderPictureLayer();
PictureLayer TriggerPictureLayer();
// 2D: circles (radius times the larger |scale| of x and y) and boxes, in the
// entity's x-y plane.
PictureLayer Collider2DPictureLayer();
PictureLayer Trigger2DPictureLayer();

}  // namespace platform
