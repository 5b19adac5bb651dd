#pragma once

#include <memory>
#include <string>

#include "layout_customizer/layout_rect_data.h"

namespace layout_customizer {

// One entry of a saved layout: a control's layout key and its record. `Data`
// is the control's own record, not a copy.
struct LayoutData {
    std::string Key;
    std::shared_ptr<LayoutRectData> Data;

    template <class V>
    void Describe(V& v) {
        v("Key", Key);
        v("Data", Data);
    }
};

}  // namespace layout_customizer
