#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace localization {

// Shows the text of `key` in the current language in the UI text label on the
// same entity, once, when it starts. A language change reaches it through the
// scene reload that the language picker performs.
class LocalizedText : public platform::Component {
  public:
    std::string key;

    void OnStart() override { Localize(); }

    static void Describe(platform::TypeBuilder& t) { t.Field("key", &LocalizedText::key); }

  private:
    void Localize();
};

}  // namespace localization
