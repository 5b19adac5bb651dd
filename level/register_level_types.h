#pragma once

namespace level {

// Registers every level scripting component type with the TypeRegistry so that
// content can create them by class name. Safe to call more than once.
void RegisterLevelTypes();

}  // namespace level
