#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"

namespace platform {

// A picture in memory: width x height RGBA pixels, row 0 at the bottom. Apply
// marks the pixels as uploaded (the runtime keeps no GPU copy; a runner that
// draws reads the pixels). Owned by whoever made it; GUI commands refer to it
// by ObjectId.
class Texture2D final : public Object {
  public:
    static constexpr int MAX_SIZE = 16384;

    // Sizes outside 1 to MAX_SIZE are brought into that range with a logged
    // error. Pixels start transparent black.
    Texture2D(int width, int height, std::string name = {});

    std::string_view TypeName() const override { return "Texture2D"; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // A pixel outside the picture is refused with a logged error (Get gives clear).
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    // Counts the uploads; pixels set since the last Apply are not uploaded yet.
    void Apply() { ++applyCount_; }
    int ApplyCount() const { return applyCount_; }

  private:
    bool Inside(int x, int y) const;

    int width_ = 1;
    int height_ = 1;
    std::vector<Color> pixels_;
    int applyCount_ = 0;
};

}  // namespace platform
