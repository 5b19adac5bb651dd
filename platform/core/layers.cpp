/*
 * Keeps the table of layer names, translates between names and numbers, and turns lists of names
 * into bit masks. An unnamed layer is an empty string in the table.
 */
#include "platform/core/layers.h"

#include "platform/core/log.h"

namespace platform {

Layers::Layers() {
    names_[DEFAULT] = "Default";
    names_[IGNORE_RAYCAST] = "Ignore Raycast";
}

int Layers::NameToLayer(std::string_view name) const {
    // Without this check an empty name would match the first unnamed layer, such as 1 in a new
    // table.
    if (name.empty()) return -1;
    // SetName accepts a name already in use; the lowest layer that has it wins here.
    for (int i = 0; i < COUNT; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) const {
    if (layer < 0 || layer >= COUNT) return {};
    return names_[static_cast<std::size_t>(layer)];
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= COUNT) {
        Log::Error("A layer must be between 0 and 31: '" + name + "' is not named.");
        return false;
    }
    if (layer == DEFAULT || layer == IGNORE_RAYCAST) {
        Log::Error("Layer " + std::to_string(layer) + " is built in and can't be renamed.");
        return false;
    }
    names_[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("Unknown layer '" + std::string(name) + "' is left out of the mask.");
            continue;
        }
        // Layers 0 and 2 give 1 | 4 = 5.
        mask.value |= LayerMask::Of(layer).value;
    }
    return mask;
}

}  // namespace platform
