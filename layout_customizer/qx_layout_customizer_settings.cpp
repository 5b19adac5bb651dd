/*
 * Supplies the look of the marks from a cached settings asset, with built-in defaults when the
 * asset is missing. Both value getters read the asset afresh on each call, so changed values take
 * effect the next time a mark asks.
 */
#include "layout_customizer/qx_layout_customizer_settings.h"

#include <memory>

#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace layout_customizer {

platform::Ref<qx_LayoutCustomizerSettings> qx_LayoutCustomizerSettings::Instance() {
    if (!m_Data) {
        const std::shared_ptr<qx_LayoutCustomizerSettings> asset =
            platform::Assets::Find<qx_LayoutCustomizerSettings>(ASSET_NAME);
        // The asset store owns it; the Ref stops existing when it goes.
        m_Data = platform::Ref<qx_LayoutCustomizerSettings>(asset.get());
    }
    return m_Data;
}

const qx_LayoutCustomizerSettings* qx_LayoutCustomizerSettings::InstanceOrWarn() {
    const qx_LayoutCustomizerSettings* settings = Instance().TryGet();
    if (settings != nullptr) {
        // Finding the asset re-arms the warning: calls that see missing, missing, found, missing
        // log it twice.
        warnedMissing_ = false;
    } else if (!warnedMissing_) {
        warnedMissing_ = true;
        platform::Log::Warning(MISSING_ASSET_WARNING);
    }
    return settings;
}

float qx_LayoutCustomizerSettings::MarkSizeMargin() {
    const qx_LayoutCustomizerSettings* settings = InstanceOrWarn();
    return settings != nullptr ? settings->markSizeMargin : DEFAULT_MARK_SIZE_MARGIN;
}

platform::Color qx_LayoutCustomizerSettings::MarkSelectedColor() {
    const qx_LayoutCustomizerSettings* settings = InstanceOrWarn();
    return settings != nullptr ? settings->markSelectedColor : DEFAULT_MARK_SELECTED_COLOR;
}

}  // namespace layout_customizer
