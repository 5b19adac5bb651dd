#pragma once

#include <string>
#include <utility>

namespace platform {

// Whether a picture was made, and why not when it was not.
struct PictureResult {
    bool ok = false;
    std::string error;  // empty on success

    static PictureResult Success() { return {true, {}}; }
    static PictureResult Failure(std::string reason) { return {false, std::move(reason)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace platform
