#pragma once
#include <functional>

// A modal "Debug" alert with one "Ok" button on the root view controller of the application
// delegate's window; returns once the button was pressed. While it waits, the current run loop runs
// in 0.1-second slices (timers, display-link frames and input go on) and the tick function, when
// given, runs before each slice. Without an application window there is nothing to show the alert
// on and nobody to press it: it returns at once. Main thread only.
void ShowDebugAlertAndWait(const char* message, const std::function<void()>& tick = nullptr);
