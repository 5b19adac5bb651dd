#pragma once

// The valid ranges of the turret examples' designer values
// (`TypeBuilder::Field(...).Range(...)`). Each is far wider than any scene can
// mean and no narrower than what the fields mean: negative values stay valid
// wherever they mean something (a negative shot interval fires every frame).
// What they keep out are magnitudes that turn a transform into infinities or
// NaN within a few frames (a recoil of 1e30 units, bullets at 1e30 units a
// second).
namespace turret::ranges {

inline constexpr double DISTANCE = 1.0e5;   // units: radii, lengths of a kick
inline constexpr double SPEED = 1.0e5;      // units a second, and speed factors
inline constexpr double TURN_RATE = 1.0e4;  // the aiming controllers' speed factors
inline constexpr double ANGLE = 3600.0;     // degrees of the angle limits
inline constexpr double SECONDS = 1.0e7;    // intervals and waits (about 116 days)
inline constexpr double AMOUNT = 1.0e9;     // life and damage

}  // namespace turret::ranges
