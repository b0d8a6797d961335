#pragma once

// Start-up and clean-up of the GUI module, each run once: the interface slot, the queued-events step,
// the per-display repaint hook, the manager and the eight display states.
void IMGUIModuleLoad();
void IMGUIModuleUnload();
// Hands both to the module list; the player calls it before the modules initialise.
void InstallIMGUIModuleCallbacks();
