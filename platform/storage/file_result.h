#pragma once

#include <string>
#include <utility>

namespace platform {

// Why a read failed, for callers that treat a missing file differently from a
// damaged or oversized one.
enum class FileReadFailure {
    None,      // the read succeeded
    Missing,   // no such file (or no such entry in a package)
    TooLarge,  // over the read limit (ReadLimits); nothing past the limit was kept
    Damaged,   // a package that is not a readable archive, an entry that fails its check
    Other,     // any other error of the system (permissions, a folder, an I/O error)
};

// The outcome of reading a whole file: its bytes, or why it could not be read.
class FileReadResult {
  public:
    static FileReadResult Success(std::string bytes) {
        FileReadResult r;
        r.ok_ = true;
        r.bytes_ = std::move(bytes);
        return r;
    }
    // `reason` names the file and what went wrong ("'data/x.json': No such file
    // or directory").
    static FileReadResult Failure(std::string reason,
                                  FileReadFailure kind = FileReadFailure::Other) {
        FileReadResult r;
        r.error_ = std::move(reason);
        r.failure_ = kind == FileReadFailure::None ? FileReadFailure::Other : kind;
        return r;
    }

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty on failure.
    const std::string& Bytes() const { return bytes_; }
    std::string TakeBytes() { return std::move(bytes_); }
    // Empty on success.
    const std::string& Error() const { return error_; }
    FileReadFailure FailureKind() const { return failure_; }

  private:
    FileReadResult() = default;

    bool ok_ = false;
    FileReadFailure failure_ = FileReadFailure::None;
    std::string bytes_;
    std::string error_;
};

// The outcome of writing a file: success, or why it failed (the file is then
// left as it was).
class FileWriteResult {
  public:
    static FileWriteResult Success() { return FileWriteResult(true, {}); }
    static FileWriteResult Failure(std::string reason) {
        return FileWriteResult(false, std::move(reason));
    }

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& Error() const { return error_; }

  private:
    FileWriteResult(bool ok, std::string error) : ok_(ok), error_(std::move(error)) {}

    bool ok_;
    std::string error_;
};

}  // namespace platform
