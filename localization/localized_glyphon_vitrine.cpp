#include "localization/localized_glyphon_vitrine.h"

#include "localization/detail/label_text.h"
#include "platform/core/entity.h"
#include "platform/ui/distance_field_text.h"

namespace localization {

void LocalizedGlyphonVitrine::Localize() {
    std::optional<std::string> text = detail::LabelText(*this, key);
    if (!text) return;
    auto* label = GetComponent<platform::DistanceFieldText>();
    if (label == nullptr) {
        detail::ReportMissingLabel(*this, "distance-field text label", key);
        return;
    }
    label->text = std::move(*text);
}

}  // namespace localization
