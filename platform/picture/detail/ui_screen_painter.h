#pragma once
// The UI screen view's drawing, apart from what it shows (ui_screen_picture.cpp
// collects it) so that the drawing library stays inside this file's source.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace platform::detail {

struct UiPoint {
    double x = 0.0;
    double y = 0.0;  // picture pixels, y down
};

struct UiScreenItem {
    enum class Kind : std::uint8_t { Triangle, Outline, Text, Pointer };
    Kind kind = Kind::Triangle;
    // Triangle: 3 points; Outline: 4; Text: the rectangle's 4 corners; Pointer: 1.
    std::vector<UiPoint> points;
    Color color;
    std::string text;
    double size = 0.0;  // Text: font size in picture pixels; Pointer: radius
    bool filled = true;
};

struct UiScreenScene {
    int width = 1;
    int height = 1;
    UiPoint screenMin, screenMax;  // where the screen lies in the picture
    std::vector<UiScreenItem> items;
    std::string caption;
    bool backdrop = true;  // false: transparent outside the UI's shapes
};

// 0xAARRGGBB pixels, rows from the top; false with `error` when drawing fails.
bool PaintUiScreen(const UiScreenScene& scene, std::vector<std::uint32_t>& argb,
                   std::string& error);

}  // namespace platform::detail
