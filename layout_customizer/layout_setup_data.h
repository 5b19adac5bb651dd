#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout_customizer/layout_data.h"
#include "layout_customizer/layout_rect_data.h"
#include "platform/json/json_error.h"

namespace platform {
class Object;
}

namespace layout_customizer {

class qx_ModifiableLayout;

// A saved controls layout: one entry per customizable control, in the order in
// which they were added, no two with the same key. Stored as compact JSON in
// the preference store under the product name + ".layoutsetup." + setup key.
//
//     {"Layouts":[{"Key":"k1","Data":{"AnchorPosition":{"x":-140.5,"y":96.25},...,"Opacity":0.75}}]}
struct LayoutSetupData {
    static constexpr std::string_view PREFERENCE_KEY_INFIX = ".layoutsetup.";
    static constexpr std::string_view DUPLICATE_KEY_WARNING =
        "There is a layout with the same key.";

    std::vector<LayoutData> Layouts;

    // The record of the first entry with this key (keys compare exactly); null
    // when there is none.
    std::shared_ptr<LayoutRectData> GetDataFor(std::string_view layoutKey) const;

    // Appends the control's own record (ThisRectData, made from its rectangle
    // if it had none) under its layout key; a key already present is refused
    // with DUPLICATE_KEY_WARNING, the control as context.
    void AddData(qx_ModifiableLayout& layout);
    // The same for a key and a record; `context` names the control in the
    // warning. True when the entry was added.
    bool AddData(std::string key, std::shared_ptr<LayoutRectData> data,
                 const platform::Object* context = nullptr);

    // product name + ".layoutsetup." + setupKey.
    static std::string PreferenceKeyFor(std::string_view setupKey);

    // Stores the compact JSON text of `data` under the setup key's preference
    // key, replacing what was there.
    static void SaveFor(std::string_view setupKey, const LayoutSetupData& data);
    // The stored setup; null when the store has no value under the key. A
    // stored value that does not read as a setup (damaged or hand-edited) is
    // logged as an error naming the key and the place of the fault, and gives
    // an empty setup; the stored value is left as it is.
    static std::shared_ptr<LayoutSetupData> LoadSetup(std::string_view setupKey);
    // A setup from JSON text. Never null: text that does not read as a setup
    // gives an empty one and an error in the log (naming `source` when given).
    static std::shared_ptr<LayoutSetupData> LoadSetupFromJson(std::string_view json,
                                                              std::string_view source = {});
    // Reads `json` into `setup` (missing members keep their defaults, unknown
    // ones are ignored); on malformed text or a member of the wrong type gives
    // the error and leaves `setup` unchanged.
    static std::optional<platform::JsonError> ReadFromJson(std::string_view json,
                                                           LayoutSetupData& setup);
    // Reads text that is to become a stored setup (an imported preset): as
    // ReadFromJson, and further refuses a text without "Layouts", an entry
    // without a key or without a record, a key given twice and an opacity
    // outside 0 to 1. The problem as text (with its place), or none; `setup`
    // is changed only on success.
    static std::optional<std::string> ReadPreset(std::string_view json, LayoutSetupData& setup);
    // The compact JSON text of the stored form.
    static std::string ToJsonText(const LayoutSetupData& data);

    template <class V>
    void Describe(V& v) {
        v("Layouts", Layouts);
    }
};

}  // namespace layout_customizer
