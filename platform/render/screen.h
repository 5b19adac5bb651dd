#pragma once

namespace platform {

// Class-level access to the current world's screen size (see Display). Without
// a world the calls are logged and the sizes are Display's defaults.
class Screen {
  public:
    static int Width();
    static int Height();
    // Refused with a logged error unless both are positive.
    static bool SetSize(int width, int height);
};

}  // namespace platform
