#pragma once

// Installs the canvas module's callbacks into the static module list; the player calls it before
// the modules are registered.
void InstallUIModuleCallbacks();
bool IsUIModuleInitialized();
