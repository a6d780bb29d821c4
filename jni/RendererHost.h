// RendererHost: what a native host program (the `dokkly` desktop program) tells the renderer
// natives beyond the Java calls themselves.
//
// On Android and in a JVM the renderer natives step exactly 1/60 s a frame and draw every frame.
// The desktop program measures real time in a window and may skip drawing in long headless
// runs, so it sets those here; it also restarts the game for its random-input runs and closes
// everything down at the end. All of these belong to the engine thread. Defined in
// GameRendererNatives.cpp.
#pragma once

namespace dokkly::host {

// Which renderer nativeInit opens when the host gives the director no backend.
enum class RendererChoice {
    Auto,  // GLES in the current EGL context, or in one of the natives' own; SDL without EGL
    Sdl,   // SDL's offscreen surface
    Gles,  // as Auto (a missing EGL still falls back to SDL, logged)
};
// Set before the first nativeInit. Auto until changed; then DOKKLY_RENDERER ("sdl", "gles")
// decides.
void setRenderer(RendererChoice choice);
// The stand-in for a phone's lost context: destroys the EGL context the natives made for
// themselves and makes a new one current; the host then calls nativeInit again. False when the
// natives have no context of their own (SDL, or the host's context).
bool loseOwnContext();

// Seconds each following nativeDrawFrame advances (1/60 until changed). Values that are not
// positive are refused with a log line.
void setFrameDelta(double seconds);
// Whether the following nativeDrawFrame calls draw (true until changed).
void setDrawEnabled(bool draw);
// Draws the running scene again without stepping time, so the last frame can be read back after
// frames that were not drawn. Does nothing before the first nativeInit.
void redrawFrame();
// Drops every scene and scheduled callback and runs the application's launch again (the game
// ended, and a random-input run goes on): the natives take calls again, and the next end is
// told to the host again. False when there is no application yet.
bool restartGame();
// Whether the first nativeInit has created the application.
bool hasApplication();
// Destroys the application, stops the director and closes the offscreen surface the natives
// opened, so a program can end cleanly. A later nativeInit starts from scratch.
void shutdown();

}  // namespace dokkly::host
