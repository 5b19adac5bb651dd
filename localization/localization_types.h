#pragma once

namespace localization {

// Makes the localization components creatable by class name for content, and
// the asset type ActiveLanguagesSet for the built-in asset "Active Languages".
void RegisterLocalizationTypes();

}  // namespace localization
