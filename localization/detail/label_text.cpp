/*
 * Gives localized labels their text and their error lines. Both functions pass the label along as
 * the log context, so a message can be traced to its component.
 */
#include "localization/detail/label_text.h"

#include "localization/language.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace localization::detail {

std::optional<std::string> LabelText(const platform::Component& label, std::string_view key) {
    // Not const, so that the found text can be moved out instead of copied.
    Language::Lookup lookup = Language::Find(key, &label);
    if (lookup.HasValue()) return std::move(lookup.text);
    // Any other failure is reported here with language and key joined, such as 'German/play' for
    // the key "play", followed by the file and entity names.
    if (lookup.status != Language::Lookup::Status::FileError) {
        platform::Log::Error("Couldn't find '" + Language::GetLanguage() + "/" + std::string(key) +
                                 "' in " + Language::jsonFileName + " file! (" +
                                 label.GetEntity().Name() + ")",
                             &label);
    }
    return std::nullopt;
}

// Only logs; the label's type name comes from the component itself, so different label components
// can share this function.
void ReportMissingLabel(const platform::Component& label, std::string_view labelType,
                        std::string_view key) {
    platform::Log::Error(std::string(label.TypeName()) + " on '" + label.GetEntity().Name() +
                             "' has no " + std::string(labelType) + " to show '" +
                             std::string(key) + "'.",
                         &label);
}

}  // namespace localization::detail
