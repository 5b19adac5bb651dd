#pragma once

#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace platform {

// A sound asset: its name and its length. The runtime plays nothing; sources
// record which clip they played. Owned by whoever loaded it (content, a test);
// sources refer to it through Ref<AudioClip>.
class AudioClip final : public Object {
  public:
    // A negative or non-finite length is taken as 0 with a logged error.
    explicit AudioClip(std::string name = {}, float lengthSeconds = 0.0f);

    std::string_view TypeName() const override { return "AudioClip"; }
    float Length() const { return length_; }

  private:
    float length_ = 0.0f;
};

}  // namespace platform
