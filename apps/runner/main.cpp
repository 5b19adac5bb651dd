// The command-line runner: plays a project's scene with a fixed frame time and
// seeded randomness and writes its trace, or checks a project's content.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "apps/runner/runner.h"
#include "apps/runner/runtime_services.h"

int main(int argc, char** argv) {
    runner::InstallRuntimeServices();
    const std::vector<std::string> args(argv + 1, argv + argc);
    runner::RunnerIo io{std::cout, std::cerr, isatty(fileno(stderr)) != 0};
    return runner::Main(args, io);
}
