#pragma once
#include <cstdint>
#include <vector>
#include "Platform/UIKit/UIGeometry.h"

class Touch;
class View;
struct TouchesEvent;

// The shell's touch callbacks into the engine. All four record the touches with the phase each
// touch carries, not the callback's, against the whole set of the event.
void iPhonePlayerTouchesBegan(const std::vector<Touch*>& touches, const TouchesEvent& event);
void iPhonePlayerTouchesMoved(const std::vector<Touch*>& touches, const TouchesEvent& event);
void iPhonePlayerTouchesEnded(const std::vector<Touch*>& touches, const TouchesEvent& event);
void iPhonePlayerTouchesCancelled(const std::vector<Touch*>& touches, const TouchesEvent& event);

// A point in the view to screen pixels with the origin at the bottom left, against the screen
// manager's size (0 without one).
CGPoint ViewPointToScreenPixels(const CGPoint& point, const View& view);

// A key from the shell (hardware keys, controller buttons).
void iPhonePlayerSetKeyState(int32_t code, bool down);
int32_t iPhonePlayerKeyCodeFromName(const char* name);
void iPhonePlayerSetJoystickAxis(int32_t row, int32_t column, float value);

// The input manager's per-frame steps and the screen height of the mouse simulation, into the
// player loop's services.
void InstallInputFrameServices();
