#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/runner/runner.h"
#include "apps/runner/runner_options.h"

namespace platform {
class Project;
}

namespace runner {

// Content authoring for the controls layout customizer, and moving saved
// layouts between devices:
//   runner layout keys <project>                       fills empty layout keys
//   runner layout export <project> <setup> <file> [--prefs file]
//   runner layout import <project> <setup> <file> [--prefs file]

// Every qx_ModifiableLayout of the project's scene files whose layoutKey is
// empty or missing gets a new random key (a lowercase 8-4-4-4-12 UUID); each
// changed file is written back atomically, with only the keys' text changed.
int LayoutKeys(const RunnerOptions& options, RunnerIo& io);
// Writes the saved layout of a setup key, as stored, to a file.
int LayoutExport(const RunnerOptions& options, RunnerIo& io);
// Stores a layout file under a setup key, after checking that it reads as a
// layout setup; a refused file leaves the stored layout unchanged.
int LayoutImport(const RunnerOptions& options, RunnerIo& io);

// `runner check`'s warnings about layout keys: empty or missing ones, and a key
// used by two controls of one scene. One "file:line:column: ..." text each.
std::vector<std::string> LayoutKeyWarnings(const platform::Project& project);

// A new random layout key: 36 characters, lowercase hexadecimal digits in
// groups of 8-4-4-4-12 separated by hyphens (a version 4 UUID).
std::string NewLayoutKey();

// Fills the empty and missing layout keys of one scene text; `keys` makes each
// new key. The text is unchanged but for the keys. Sets `filled` to the number
// of keys made; false with `error` set when the text is not JSON.
bool FillLayoutKeys(std::string& text, const std::function<std::string()>& keys,
                    std::size_t& filled, std::string& error);

}  // namespace runner
