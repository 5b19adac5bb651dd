#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace settings {

// Buttons bound to it load a scene by build index or by name; content binds
// "NextLevelButton" with an "int" or a "string" argument.
class ButtonNextLevel : public platform::Component {
  public:
    void NextLevelButton(int index);
    void NextLevelButton(const std::string& test);

    static void Describe(platform::TypeBuilder& t) {
        t.Operation("NextLevelButton",
                    static_cast<void (ButtonNextLevel::*)(int)>(&ButtonNextLevel::NextLevelButton))
            .Operation("NextLevelButton",
                       static_cast<void (ButtonNextLevel::*)(const std::string&)>(
                           &ButtonNextLevel::NextLevelButton));
    }
};

}  // namespace settings
