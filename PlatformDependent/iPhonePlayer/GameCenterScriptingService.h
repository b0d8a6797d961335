#pragma once

namespace GameCenter
{
// Registers this shell's Game Center as the service behind the scripts' Game Center calls. Called at
// launch; tests that reach those calls through the shell call it themselves.
void InstallGameCenterScriptingService();
} // namespace GameCenter
