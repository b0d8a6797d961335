#pragma once
#include <cstdint>
#include <vector>
#include "Classes/TouchScript.h"

// Plays a touch script into the game view: the lines of a frame are posted as touch callbacks on
// the main run loop's input queue, which the frame loop drains before that frame's input step.
// Main thread only.
void SetScriptedTouches(const std::vector<ScriptedTouch>& touches);
// Posts the callbacks of frame step `frame`; call once the step before it has finished.
void PostScriptedTouches(int64_t frame);
// Posts the touches as one frame's callbacks, in order; their frame numbers are not read.
void PostTouchesToGameView(const std::vector<ScriptedTouch>& touches);
// Tests: forgets the script and the fingers still down.
void ResetScriptedTouches();
