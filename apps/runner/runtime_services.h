#pragma once

namespace runner {

// Wires what this build has into the runner and the content loader: the
// gameplay types (so that content can name them), the services that take a
// project's settings, and the runner's optional services (scripted input,
// pictures). Called once by the command's main.
void InstallRuntimeServices();

}  // namespace runner
