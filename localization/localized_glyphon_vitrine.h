#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace localization {

// Shows the text of `key` in the current language in a signed-distance-field text label inside a UI
// canvas (the DistanceFieldText on the same entity), when it starts; the rules are those of
// LocalizedText.
class LocalizedGlyphonVitrine : public platform::Component {
  public:
    std::string key;

    void OnStart() override { Localize(); }
    void Localize();

    static void Describe(platform::TypeBuilder& t) {
        t.Field("key", &LocalizedGlyphonVitrine::key)
            .Operation("Localize", &LocalizedGlyphonVitrine::Localize);
    }
};

}  // namespace localization
