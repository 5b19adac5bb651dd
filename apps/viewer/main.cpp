/*
 * Runs the viewer after installing the runner's services, passing on the arguments without the
 * program name.
 */
#include <iostream>
#include <string>
#include <vector>

#include "apps/runner/runtime_services.h"
#include "apps/viewer/viewer.h"

int main(int argc, char** argv) {
    runner::InstallRuntimeServices();
    std::vector<std::string> args(argv + 1, argv + argc);
    runner::RunnerIo io{std::cout, std::cerr};
    return viewer::Main(args, io);
}
