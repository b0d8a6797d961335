#pragma once

// Writes the engine core's steps into their player-loop slots and the core's frame hook (the managed
// before-render event). Run once at the end of engine initialisation; nothing clears them.
void RegisterPlayerLoopStepCallbacks();
