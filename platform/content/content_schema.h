#pragma once

#include <string>

namespace platform {

// A JSON Schema (draft 2020-12) of the content files, made from the type
// registry, so that an editor can complete and check what a designer writes:
// project files, scene and template files (components by registered type,
// their fields by name with their value forms, enumerations by name, each
// field's one-line meaning as its description), and input timelines.
//
// The document's root accepts any of the three kinds; each kind is also a
// definition of its own for an editor that maps files to schemas:
// "#/$defs/project", "#/$defs/scene" (templates too), "#/$defs/input".
// Register every type first (host::InstallGameLogic()); the schema describes
// what content may name in this process. Indented with two spaces.
std::string ContentSchemaJson();

}  // namespace platform
