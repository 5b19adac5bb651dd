#pragma once
// The picture's palette and sizes: a dark ground, since gameplay draws its
// gizmos and debug lines in bright colours (white by default) meant for a
// dark scene view.

#include "platform/math/color.h"

namespace platform::detail::picture_style {

inline constexpr Color BACKGROUND{0.11f, 0.12f, 0.14f, 1.0f};
inline constexpr Color GRID{0.22f, 0.24f, 0.27f, 1.0f};
inline constexpr Color AXIS{0.38f, 0.41f, 0.46f, 1.0f};
inline constexpr Color GRID_TEXT{0.58f, 0.61f, 0.66f, 1.0f};
inline constexpr Color TEXT{0.88f, 0.90f, 0.93f, 1.0f};
inline constexpr Color PANEL{0.0f, 0.0f, 0.0f, 0.62f};
inline constexpr Color PANEL_EDGE{0.45f, 0.48f, 0.53f, 1.0f};

inline constexpr Color ENTITY{0.38f, 0.72f, 1.0f, 1.0f};
inline constexpr Color PART{0.62f, 0.66f, 0.72f, 1.0f};
inline constexpr Color FOLLOWED{1.0f, 0.62f, 0.18f, 1.0f};
inline constexpr Color NAME{0.82f, 0.86f, 0.92f, 1.0f};
// What a text of the scene says, set apart from the names.
inline constexpr Color WORLD_TEXT{1.0f, 0.86f, 0.45f, 1.0f};
inline constexpr Color GIZMO_LEGEND{0.85f, 0.85f, 0.85f, 1.0f};
inline constexpr Color DEBUG_LEGEND{0.55f, 0.95f, 0.55f, 1.0f};
inline constexpr Color GUI_LEGEND{1.0f, 1.0f, 1.0f, 1.0f};
// Post-processing effects in the legend: on, off.
inline constexpr Color POST_ON{1.0f, 0.85f, 0.35f, 1.0f};
inline constexpr Color POST_OFF{0.55f, 0.55f, 0.55f, 1.0f};
inline constexpr Color COLLIDER{0.55f, 0.85f, 0.45f, 1.0f};
inline constexpr Color TRIGGER{0.85f, 0.5f, 1.0f, 1.0f};
// Collider shapes are filled faintly under their outline.
inline constexpr float COLLIDER_FILL_ALPHA = 0.14f;

// Solid gizmos are filled at this share of their alpha, so that what lies
// beneath them stays visible from above.
inline constexpr float SOLID_ALPHA = 0.45f;

inline constexpr float ENTITY_DOT = 3.5f;
inline constexpr float PART_DOT = 2.0f;
inline constexpr float FOLLOWED_DOT = 2.5f;
inline constexpr float ENTITY_HEADING = 13.0f;
inline constexpr float PART_HEADING = 9.0f;
inline constexpr float TRAIL_WIDTH = 2.0f;

inline constexpr double LABEL_FONT = 11.0;
inline constexpr double GRID_FONT = 10.0;
inline constexpr double PANEL_FONT = 12.0;
inline constexpr double GUI_FONT = 13.0;  // at screen scale; follows the overlay's scale
// Grid lines are at least this far apart on the picture.
inline constexpr double MIN_GRID_PIXELS = 48.0;

}  // namespace platform::detail::picture_style
