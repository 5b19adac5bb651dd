#pragma once

namespace layout_customizer {

// Makes the layout customizer's components creatable by class name for
// content, and the asset type qx_LayoutCustomizerSettings for the built-in
// asset "LayoutCustomizerSettings".
void RegisterLayoutCustomizerTypes();

}  // namespace layout_customizer
