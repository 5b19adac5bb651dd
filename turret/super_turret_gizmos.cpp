// The full turret's scene-view drawing: its ranges as circles in the turret's
// own frame (scale included) and its angle limits as lines in frames of unit
// scale, so that the limit lines keep their lengths on a scaled turret.

#include <cmath>

#include "platform/math/color.h"
#include "platform/math/matrix4.h"
#include "platform/render/gizmos.h"
#include "turret/super_turret.h"

namespace turret {

using platform::Color;
using platform::Gizmos;
using platform::Matrix4;
using platform::Vector3;

namespace {
constexpr float CIRCLE_SEGMENT = 0.2f;
constexpr float FULL_TURN = 6.2831855f;
constexpr float DEG2RAD = 0.017453292f;

// A limit in the limit frame as an angle from straight ahead, in radians.
float FromAhead(float limit) {
    float a = limit - 180.0f;
    if (a < 0.0f) a += 360.0f;
    return a * DEG2RAD;
}
}  // namespace

void SuperTurret::OnDrawGizmos() {
    if (!debugMode) return;
    Gizmos::SetColor(Color::Red());
    DrawCircleGizmo(CIRCLE_SEGMENT, attackAreaRadius);
    Gizmos::SetColor(Color::Blue());
    DrawCircleGizmo(CIRCLE_SEGMENT, minimumDistance);
    if (hasTargetingArea) {
        Gizmos::SetColor(Color::Yellow());
        DrawCircleGizmo(CIRCLE_SEGMENT, targetingAreaRadius);
    }
    Gizmos::SetColor(Color::White());
    DrawHAnglesGizmo(cannonMinHAngle, cannonMaxHAngle);
    if (mode == Mode::game3D) DrawVAnglesGizmo(cannonMinVAngle, cannonMaxVAngle);
}

void SuperTurret::DrawCircleGizmo(float _segmentSize, float _radius) const {
    // A step that does not advance would never end the circle.
    if (!(_segmentSize > 0.0f)) return;
    Gizmos::SetMatrix(GetTransform().LocalToWorldMatrix());
    const bool flat = mode == Mode::game2D;
    const auto point = [&](float a) {
        const float s = std::sin(a) * _radius;
        const float c = std::cos(a) * _radius;
        return flat ? Vector3{s, c, 0.0f} : Vector3{s, 0.0f, c};
    };
    const Vector3 first = point(0.0f);
    Vector3 previous = first;
    for (float a = _segmentSize; a < FULL_TURN; a += _segmentSize) {
        const Vector3 next = point(a);
        Gizmos::DrawLine(previous, next);
        previous = next;
    }
    Gizmos::DrawLine(previous, first);
}

void SuperTurret::DrawHAnglesGizmo(float _min, float _max) const {
    const platform::Transform& own = GetTransform();
    Gizmos::SetMatrix(Matrix4::TRS(own.Position(), own.Rotation(), Vector3::One()));
    for (const float limit : {_min, _max}) {
        const float theta = FromAhead(limit);
        const Vector3 d = mode == Mode::game2D ? Vector3{-std::sin(theta), std::cos(theta), 0.0f}
                                               : Vector3{std::sin(theta), 0.0f, std::cos(theta)};
        Gizmos::DrawLine(d * minimumDistance, d * attackAreaRadius);
    }
}

void SuperTurret::DrawVAnglesGizmo(float _min, float _max) const {
    // The lines start at the base; without one there is nothing to draw them from.
    const BodyController* body = bodyController.TryGet();
    if (body == nullptr) return;
    const platform::Transform& base = body->GetTransform();
    Gizmos::SetMatrix(Matrix4::TRS(base.Position(), base.Rotation(), Vector3::One()));
    for (const float limit : {_min, _max}) {
        const float phi = -FromAhead(limit);
        Gizmos::DrawLine(Vector3::Zero(),
                         Vector3{0.0f, std::sin(phi), std::cos(phi)} * attackAreaRadius);
    }
}

}  // namespace turret
