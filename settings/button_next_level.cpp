/*
 * Both overloads forward their argument unchanged to the owning world's LoadScene, with no check
 * here.
 */
#include "settings/button_next_level.h"

#include "platform/core/world.h"

namespace settings {

void ButtonNextLevel::NextLevelButton(int index) {
    GetWorld().LoadScene(index);
}

void ButtonNextLevel::NextLevelButton(const std::string& test) {
    GetWorld().LoadScene(test);
}

}  // namespace settings
