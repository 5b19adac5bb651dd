/*
 * Supplies the printable names of parameter types and condition modes, and the lookups that turn
 * names and identifiers into indices. The builder already calls FindParameter while it is still
 * filling a controller, so a search sees just what has been added so far. Each lookup scans in
 * order and returns the first match, or -1.
 */
#include "platform/animation/animator_controller.h"

#include "platform/animation/animator_hash.h"

namespace platform {

std::string_view AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "unknown";
}

std::string_view AnimatorConditionModeName(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::Greater:
            return "Greater";
        case AnimatorConditionMode::Less:
            return "Less";
        case AnimatorConditionMode::True:
            return "True";
        case AnimatorConditionMode::False:
            return "False";
    }
    return "unknown";
}

int AnimatorController::FindParameter(std::string_view name) const {
    const std::int32_t hash = AnimatorHash(name);
    // The hash is a quick filter and the name comparison decides, so two names that share a hash
    // stay distinct.
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == hash && parameters_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::int32_t hash) const {
    // A layer outside the range, -1 included, gives "no state" instead of a bad index below.
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return -1;
    const std::vector<State>& states = layers_[static_cast<std::size_t>(layer)].states;
    // Full paths first: the builder keeps them unique in the whole controller, while a
    // short name may equal another state's full path only by a hash collision.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == hash) return static_cast<int>(i);
    // Reached only when no full path matched. The builder rejects equal names and equal short
    // identifiers within a layer, so one state at most can match here.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash) return static_cast<int>(i);
    return -1;
}

}  // namespace platform
