#pragma once
#include <functional>
#include "Modules/VuruzConnect/VuruzConnectSettings.h"

// The connect settings the client reads, made and published as the player's would be; null when the
// class cannot be made.
VuruzConnectSettings* PublishTestConnectSettings();
void WithdrawTestConnectSettings(VuruzConnectSettings*& settings);
// Runs the main thread's share until done holds; false after 20 s.
bool RunMainThreadUntil(const std::function<bool()>& done);
