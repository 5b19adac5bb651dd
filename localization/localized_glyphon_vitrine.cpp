#include "localization/localized_glyphon_vitrine.h"

#include "localization/detail/label_text.h"
#include "platform/core/entity.h"
#include "platform/ui/distance_field_text.h"

namespace localization {

void LocalizedGlyphonVitrine::Localize() {
    // Without a distance-field label there is nothing to fill, which is not a
    // fault: these labels may stay empty.
    auto* label = GetComponent<platform::DistanceFieldText>();
    if (label == nullptr) return;
    std::optional<std::string> text = detail::LabelText(*this, key);
    if (!text) return;
    label->text = std::move(*text);
}

}  // namespace localization
