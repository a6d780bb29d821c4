// Program: the `dokkly` program's run, from the parsed options and script to the exit status.
//
// It plays the host exactly as Android does: JNI_OnLoad with the in-process Java stand-in's VM
// (the desktop platform side registered in it), then the GameRenderer natives — nativeInit with
// the frame size, nativeDrawFrame every frame, nativeTouch / nativeKey for input (converted to
// pixels from the top-left corner), nativePause / nativeResume for background and foreground,
// nativeInit again for a lost context — and the AdsHandler natives for reports. When the game
// calls GameActivity.finishGame (it has ended), the program closes, as the activity would.
//
// Windowed: an SDL window, real time, mouse and keys; a script plays alongside and the program
// ends with the game (or a `quit`). Headless: an offscreen surface, exactly 1/60 s a frame as
// fast as the machine goes, drawing one frame in --draw-every; the program ends with the game or
// at the end of its script and its monkey events. The monkey starts the game again whenever it
// ends.
//
// Depends on everything: the natives, the engine, the desktop platform side, the trace.
#pragma once

#include <vector>

#include "desktop/Options.h"
#include "desktop/Script.h"

namespace desktop {

// Runs the game; returns the process exit status (0, or 1 when it could not start).
int runProgram(const Options& options, const std::vector<Command>& script);

}  // namespace desktop
