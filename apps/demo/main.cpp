#include "platform/core/log.h"

int main() {
    platform::Log::Info("demo: the runtime is being built");
    return 0;
}
