/*
 * Writes the text found for a key into the entity's text label; the label is sought second, so its
 * absence is reported only when there was text to show.
 */
#include "localization/localized_text.h"

#include "localization/detail/label_text.h"
#include "platform/core/entity.h"
#include "platform/ui/text.h"

namespace localization {

void LocalizedText::Localize() {
    std::optional<std::string> text = detail::LabelText(*this, key);
    if (!text) return;
    auto* label = GetComponent<platform::Text>();
    if (label == nullptr) {
        detail::ReportMissingLabel(*this, "text label", key);
        return;
    }
    label->text = std::move(*text);
}

}  // namespace localization
