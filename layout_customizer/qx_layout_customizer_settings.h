#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/math/color.h"

namespace layout_customizer {

// The look of the layout editor's marks: the built-in data asset
// "LayoutCustomizerSettings".
class qx_LayoutCustomizerSettings : public platform::Object {
  public:
    static constexpr std::string_view ASSET_NAME = "LayoutCustomizerSettings";
    static constexpr std::string_view MISSING_ASSET_WARNING =
        "There is no built-in asset 'LayoutCustomizerSettings' of type "
        "qx_LayoutCustomizerSettings: the marks use a margin of 10 and an opaque green "
        "selection colour.";
    static constexpr float DEFAULT_MARK_SIZE_MARGIN = 10.0f;
    static constexpr platform::Color DEFAULT_MARK_SELECTED_COLOR{0.0f, 1.0f, 0.0f, 1.0f};

    float markSizeMargin = DEFAULT_MARK_SIZE_MARGIN;  // added to a mark's width and height
    platform::Color markSelectedColor = DEFAULT_MARK_SELECTED_COLOR;  // tint of a selected mark

    // The built-in asset, looked up on first use and again once the cached one
    // is gone; none when it is missing or of another type.
    static platform::Ref<qx_LayoutCustomizerSettings> Instance();

    // The values the marks use: the asset's, or the defaults above when there
    // is no asset (then MISSING_ASSET_WARNING is logged, once until an asset is
    // found again).
    static float MarkSizeMargin();
    static platform::Color MarkSelectedColor();

    // Forgets the cached asset and the warning (tools and tests that replace
    // the assets).
    static void ResetCache() {
        m_Data.Reset();
        warnedMissing_ = false;
    }

    static void Describe(platform::TypeBuilder& t) {
        t.Field("markSizeMargin", &qx_LayoutCustomizerSettings::markSizeMargin)
            .Field("markSelectedColor", &qx_LayoutCustomizerSettings::markSelectedColor);
    }

  private:
    static const qx_LayoutCustomizerSettings* InstanceOrWarn();

    inline static platform::Ref<qx_LayoutCustomizerSettings> m_Data;
    inline static bool warnedMissing_ = false;
};

}  // namespace layout_customizer
