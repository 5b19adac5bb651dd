#pragma once

#include <string>
#include <vector>

#include "platform/content/content_error.h"

namespace platform {
class Project;
}

namespace runner {

// What `runner check` finds in the files that content does not build: the
// language file and the input timelines. Errors are faults the game reports
// too (a file it can't read, a value it can't show); warnings are advice
// ("file:line:column: ..." texts, or "file: ..." without a place).
struct FileCheckFindings {
    std::vector<platform::ContentError> errors;
    std::vector<std::string> warnings;
    std::size_t languages = 0;  // language objects read
    std::size_t timelines = 0;  // input timelines read
};

// The project's language file (from its shipped data, after Project::Apply):
// JSON structure, a language object per language, texts as strings (or
// objects of strings, for two-level keys), repeated keys, malformed UTF-8,
// languages that the "Active Languages" asset lists and the file lacks, and for
// each language the keys that other languages have and it lacks.
void CheckLanguageFile(const platform::Project& project, FileCheckFindings& findings);

// Every input timeline of the project: the .json files in its "input" folder.
void CheckInputTimelines(const platform::Project& project, FileCheckFindings& findings);

}  // namespace runner
