/*
 * Sets the world's time scale while a key is held and leaves it there on release, since nothing
 * here restores it; the hint label is drawn separately.
 */
#include "turret/enemy_spawn_scene.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/rect.h"
#include "platform/render/gui.h"

namespace turret {

void EnemySpawnScene::OnUpdate() {
    platform::Time& time = GetWorld().GetTime();
    if (platform::Input::GetKey(platform::KeyCode::J)) time.SetTimeScale(SLOW_TIME_SCALE);
    if (platform::Input::GetKey(platform::KeyCode::K)) time.SetTimeScale(1.0f);
}

void EnemySpawnScene::OnGui() {
    platform::Gui::Label(platform::Rect(0.0f, 10.0f, 300.0f, 50.0f), HINT);
}

}  // namespace turret
