#pragma once

#include <vector>

#include "localization/device_language.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace localization {

// Data asset in which the content author lists the languages the game offers
// (the built-in asset "Active Languages"). The list may hold duplicates; the
// start-up component removes them.
class ActiveLanguagesSet : public platform::Object {
  public:
    std::vector<DeviceLanguage> activeLanguagesList;

    // Raised when a tool changed a value of the asset. No game code listens.
    platform::Event<>& OnValuesChangedEvent() { return onValuesChanged_; }

    // A tool changed a value: tell the listeners, if there are any.
    void OnValueChanged() {
        if (onValuesChanged_.HasListeners()) onValuesChanged_.Invoke();
    }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("activeLanguagesList", &ActiveLanguagesSet::activeLanguagesList);
    }

  private:
    platform::Event<> onValuesChanged_;
};

}  // namespace localization
