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

// How the touch input treats a view's touches: mode 0 ignores them, mode 1 measures them against
// the game's view (the VuruzView) instead of their own; any other mode undoes both. Retains the
// views it keeps.
void SetViewTouchProcessing(View* view, int32_t mode);
void iPhonePlayerSetViewTouchProcessing(View* view, int32_t mode);
// The game's view, for the views of mode 1 and for touches sent as mouse events.
void SetTouchVuruzViewQuery(View* (*query)());
// Tests: both view sets emptied.
void ResetViewTouchProcessing();

// Device capabilities, each found once on first use.
bool IsForceTouchAvailable();
bool IsPreciseStylusSupported();
bool IsPressureSupported();
// Tests: found again on next use.
void ResetTouchCapabilities();

// Input start-up and shutdown: the new input system's devices exist when the player settings enable
// its native backends; the legacy input manager is used unless the settings turn it off, and then
// touches become mouse events of the immediate-mode queue.
void InitNewInputSystem(bool disableOldInputManagerSupport, bool enableNativeBackends = false);
void ShutdownNewInputSystem();

// The keyboard's services: its edit view goes into the view that gameView answers.
void InstallKeyboardShellServices(View* (*gameView)());

// A key from the shell (hardware keys, controller buttons).
void iPhonePlayerSetKeyState(int32_t code, bool down);
int32_t iPhonePlayerKeyCodeFromName(const char* name);
void iPhonePlayerSetJoystickAxis(int32_t row, int32_t column, float value);

// The input manager's per-frame steps and the screen height of the mouse simulation, into the
// player loop's services.
void InstallInputFrameServices();
