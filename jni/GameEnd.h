// GameEnd: the end of the game as the natives see it.
//
// When a frame leaves the director ended (the menu key, the quit dialog's yes), nativeDrawFrame
// tells the host once, on the engine thread, through GameActivity.finishGame, so that the host
// closes the activity. From then on the game is over for every native the host calls: each is
// ignored, and says so in one log line the first time it is called after the end. Only the
// desktop program's own restart and shutdown (RendererHost.h) begin a new game.
//
// Depends on the director, the engine log and the engine activity's bridge. Defined in
// GameEnd.cpp.
#pragma once

namespace dokkly::host {

// Engine thread, after each frame: when the director has ended and the host has not been told
// yet, marks the game as ended (first, so natives the host calls in answer are ignored already)
// and calls GameActivity.finishGame. Returns whether the game has ended.
bool finishIfEnded();
// Any thread: true once the game has ended. `native` names the caller ("nativeTouch",
// "AdsHandler.bannerLoaded") for its one log line, "<native>: the game has ended; ignored".
bool ignoredAfterEnd(const char* native);
// Engine thread: the next game begins (the desktop program's restart and shutdown).
void forgetEnd();

}  // namespace dokkly::host
