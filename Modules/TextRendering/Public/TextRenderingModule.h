#pragma once

// The static module's callbacks: its load registers the font texture rebuild that runs once the
// graphics device exists, its unload takes it back.
void InstallTextRenderingModuleCallbacks();
