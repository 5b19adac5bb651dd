#pragma once

namespace host {

// Makes this process ready to load the game's content: registers every module's
// content types (so that scenes and templates name them by class), and fills the
// settings slots through which a project reaches the runtime's services (screen
// size, quality levels). Call it once before the first project is loaded; a
// second call changes nothing. Every host calls it: the runner, a test, a game
// that embeds the library.
//
// Each module adds one line to it (its own `Register...Types()`); the process-
// wide registries it fills are main-thread only, like the rest of the runtime.
void InstallGameLogic();

}  // namespace host
