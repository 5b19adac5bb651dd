#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileReadResult;
class JsonDocument;
class JsonNode;
struct JsonDuplicateMember;

// One problem found in a content file: the file (as the project names it), the
// JSON Pointer of the offending value ("/entities/3/components/0/fields/
// attackAreaRadius"), its line and column (0 when there is no text position,
// as for a file that could not be read) and what is wrong.
struct ContentError {
    std::string file;
    std::string path;
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;

    // "scenes/battle.json:12:5: /entities/3/name: expected a string"; the line
    // and column are left out when unknown, the path when empty.
    std::string ToString() const;
};

// Collects the content errors of a load. Each error is also logged at error
// level as it is found (unless logging is switched off), so a running game
// shows it in its log and trace while the rest of the content still loads.
class ContentReport {
  public:
    void Add(ContentError error);
    // An error at a value of a parsed file.
    void Add(std::string_view file, const JsonNode& where, std::string_view message);

    const std::vector<ContentError>& Errors() const { return errors_; }
    bool Empty() const { return errors_.empty(); }
    std::size_t Count() const { return errors_.size(); }
    void Clear() { errors_.clear(); }

    void SetLogging(bool log) { log_ = log; }

  private:
    std::vector<ContentError> errors_;
    bool log_ = true;
};

// Why a content file could not be read, for a ContentError: "the file 'x' does
// not exist", "... is larger than the read limit of 32 MiB (33554432 bytes)",
// "... can't be read".
std::string ReadFailureReason(std::string_view file, const FileReadResult& read);

// "the member \"type\" appears again; the first one, at line 3, column 5, is kept"
std::string DuplicateMemberMessage(const JsonDuplicateMember& duplicate);

// Reports every member of `document` that repeats a name earlier in its object
// (with the first one's place) and takes it out of the tree, so that every
// reader of the file sees the first one only. True when there was none.
bool ReportDuplicateMembers(std::string_view file, JsonDocument& document, ContentReport& report);

}  // namespace platform
