#pragma once

#include <string>
#include <utility>

namespace platform {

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
    static FileReadResult Failure(std::string reason) {
        FileReadResult r;
        r.error_ = std::move(reason);
        return r;
    }

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty on failure.
    const std::string& Bytes() const { return bytes_; }
    std::string TakeBytes() { return std::move(bytes_); }
    // Empty on success.
    const std::string& Error() const { return error_; }

  private:
    FileReadResult() = default;

    bool ok_ = false;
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
