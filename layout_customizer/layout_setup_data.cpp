/*
 * Keeps, saves and reads back the set of control records. SaveFor writes the JSON text under a key
 * built by PreferenceKeyFor, and LoadSetup reads it from there. Reading has two levels of
 * strictness: a stored value goes through LoadSetupFromJson, which logs a fault and carries on
 * with an empty setup, while a preset goes through ReadPreset, which refuses it and returns the
 * reason.
 */
#include "layout_customizer/layout_setup_data.h"

#include <utility>

#include "layout_customizer/qx_modifiable_layout.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_record.h"
#include "platform/storage/preference_store.h"

namespace layout_customizer {
namespace {

// The prefix ends with a space and the suffix begins with one, because the source and the error in
// parentheses are joined between them without further spacing.
constexpr std::string_view UNREADABLE_PREFIX = "The saved controls layout ";
constexpr std::string_view UNREADABLE_SUFFIX =
    " does not read as a layout setup; the controls keep their design placement. The stored "
    "value is left as it is until a new layout is applied.";

constexpr std::string_view NO_LAYOUTS = "the text has no \"Layouts\" member";
constexpr std::string_view NO_KEY = "the entry has no \"Key\"";
constexpr std::string_view NO_RECORD = "the entry has no \"Data\" object";
constexpr std::string_view BAD_OPACITY = "the opacity is not within 0 to 1";

}  // namespace

std::shared_ptr<LayoutRectData> LayoutSetupData::GetDataFor(std::string_view layoutKey) const {
    // The first match wins, which matters for a stored setup: reading one doesn't check for
    // repeated keys. An entry read without a record gives null too, just like a missing key.
    for (const LayoutData& entry : Layouts)
        if (entry.Key == layoutKey) return entry.Data;
    return nullptr;
}

bool LayoutSetupData::AddData(std::string key, std::shared_ptr<LayoutRectData> data,
                              const platform::Object* context) {
    // Checked before anything is moved from, and a refused key leaves the earlier entry and its
    // record in place.
    for (const LayoutData& entry : Layouts) {
        if (entry.Key == key) {
            platform::Log::Warning(DUPLICATE_KEY_WARNING, context);
            return false;
        }
    }
    Layouts.push_back(LayoutData{std::move(key), std::move(data)});
    return true;
}

void LayoutSetupData::AddData(qx_ModifiableLayout& layout) {
    // The added or refused result is dropped here, so the warning is the only sign of a repeated
    // key.
    AddData(layout.layoutKey, layout.ThisRectData(), &layout);
}

std::string LayoutSetupData::PreferenceKeyFor(std::string_view setupKey) {
    // For a product named "Demo" and the setup key "main" this gives "Demo.layoutsetup.main".
    std::string key = platform::Application::ProductName();
    key += PREFERENCE_KEY_INFIX;
    key += setupKey;
    return key;
}

std::string LayoutSetupData::ToJsonText(const LayoutSetupData& data) {
    return platform::ToJson(data);
}

void LayoutSetupData::SaveFor(std::string_view setupKey, const LayoutSetupData& data) {
    platform::PreferenceStore::Current().SetString(PreferenceKeyFor(setupKey), ToJsonText(data));
}

std::shared_ptr<LayoutSetupData> LayoutSetupData::LoadSetup(std::string_view setupKey) {
    const std::string key = PreferenceKeyFor(setupKey);
    platform::PreferenceStore& store = platform::PreferenceStore::Current();
    // Keeps "nothing saved" (null) apart from "saved but unreadable" (an empty setup with an error
    // logged).
    if (!store.HasKey(key)) return nullptr;
    return LoadSetupFromJson(store.GetString(key), "under the preference key \"" + key + "\"");
}

std::optional<platform::JsonError> LayoutSetupData::ReadFromJson(std::string_view json,
                                                                 LayoutSetupData& setup) {
    return platform::FromJson(json, setup);
}

std::optional<std::string> LayoutSetupData::ReadPreset(std::string_view json,
                                                       LayoutSetupData& setup) {
    const platform::JsonParseResult parsed = platform::JsonReader::Parse(json);
    if (!parsed) return parsed.Error().ToString();
    const platform::JsonNode root = parsed.Document().Root();
    // Missing members keep their defaults, so without this test an object lacking "Layouts" would
    // pass as an empty setup. A root that isn't an object goes on to FromJsonNode, which checks
    // types.
    if (root.IsObject() && !root.HasMember("Layouts")) return std::string(NO_LAYOUTS);
    // Read into a local, so the caller's setup stays untouched until every entry has passed.
    LayoutSetupData read;
    if (const std::optional<platform::JsonError> error = platform::FromJsonNode(root, read))
        return error->ToString();
    for (std::size_t i = 0; i < read.Layouts.size(); ++i) {
        const LayoutData& entry = read.Layouts[i];
        // The index counts from 0: a fault in the third entry is reported at "/Layouts/2: ".
        const std::string where = "/Layouts/" + std::to_string(i) + ": ";
        if (entry.Key.empty()) return where + std::string(NO_KEY);
        if (entry.Data == nullptr) return where + std::string(NO_RECORD);
        // The negated range also refuses NaN, for which both comparisons are false; 0 and 1
        // themselves pass.
        if (!(entry.Data->Opacity >= 0.0f && entry.Data->Opacity <= 1.0f))
            return where + std::string(BAD_OPACITY);
        // Looks only at earlier entries, so the later of two equal keys is the one reported: for
        // k1, k2, k1 that is "/Layouts/2".
        for (std::size_t j = 0; j < i; ++j)
            if (read.Layouts[j].Key == entry.Key)
                return where + "the key \"" + entry.Key + "\" is given twice";
    }
    setup = std::move(read);
    return std::nullopt;
}

std::shared_ptr<LayoutSetupData> LayoutSetupData::LoadSetupFromJson(std::string_view json,
                                                                    std::string_view source) {
    auto setup = std::make_shared<LayoutSetupData>();
    // ReadFromJson leaves the setup unchanged on an error, so the one returned below is still
    // empty.
    if (const std::optional<platform::JsonError> error = ReadFromJson(json, *setup)) {
        std::string text(UNREADABLE_PREFIX);
        if (!source.empty()) {
            text += source;
            text += ' ';
        }
        text += "(";
        text += error->ToString();
        text += ")";
        text += UNREADABLE_SUFFIX;
        platform::Log::Error(text);
    }
    return setup;
}

}  // namespace layout_customizer
