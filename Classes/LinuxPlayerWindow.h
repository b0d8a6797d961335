#pragma once
#include <string>

class FrameSink;
class SDLWindow;

// `player --window`: the main display's frames shown in a desktop window the size of the main screen
// in points, and its left mouse button as one finger on the game view. Main thread only.

// Frames go on to `next` too. False with the reason when no window can be opened.
bool OpenLinuxPlayerWindow(FrameSink* next, std::string& error);
// The window as the main display's sink; null before it opened.
FrameSink* LinuxPlayerWindowSink();
// After each frame step: shows the frame and posts the button's touches for the next frame's input.
// False once the window was closed; the caller ends the application then.
bool PumpLinuxPlayerWindow();
// Tests and tools; null before it opened.
SDLWindow* GetLinuxPlayerWindow();
