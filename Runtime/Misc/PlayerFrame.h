#pragma once
#include <cstdint>

// The frame routines of the player: pause, focus, target frame rate, and drawing and presenting a
// frame. The flags they change live in PlayerFrameState.h; the subsystems they drive are reached
// through PlayerFrameServices.h. Main thread only.

// A request for kPlayerPaused while the state is kPlayerPausedByApplication is ignored. With notify,
// entering state 0 or 2 invokes the application-pause callbacks (true for 2, false for 0).
void SetPlayerPause(int32_t state, bool notify);
// An unchanged focus without force sends nothing.
void SetPlayerFocus(bool focused, bool force);
// The shell re-reads the rate for its display link and uses 30 below 1.
void SetTargetFrameRate(int32_t rate);

// Renders the frame's cameras and overlays on every active display; with present, also presents.
// A device that stays in an invalid state skips the frame with a log message.
void PlayerRenderFrame(bool present);
// Presents the drawn frame and clears present-pending.
void PresentFrame();
