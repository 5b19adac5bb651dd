/*
 * Hands the localization types to the platform's two registries: the component classes go to
 * TypeRegistry, and ActiveLanguagesSet goes to Assets.
 */
#include "localization/localization_types.h"

#include "localization/active_languages_set.h"
#include "localization/demo_scene_language_options.h"
#include "localization/language_configuration.h"
#include "localization/localized_glyphon.h"
#include "localization/localized_glyphon_vitrine.h"
#include "localization/localized_text.h"
#include "platform/core/assets.h"

namespace localization {

void RegisterLocalizationTypes() {
    platform::TypeRegistry::Register<LanguageConfiguration>();
    platform::TypeRegistry::Register<LocalizedText>();
    platform::TypeRegistry::Register<LocalizedGlyphon>();
    platform::TypeRegistry::Register<LocalizedGlyphonVitrine>();
    platform::TypeRegistry::Register<DemoScene_LanguageOptions>();
    // Registered through Assets because it is loaded as an asset, not attached to an entity like
    // the types above.
    platform::Assets::RegisterType<ActiveLanguagesSet>();
}

}  // namespace localization
