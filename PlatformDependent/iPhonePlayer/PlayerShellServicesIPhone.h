#pragma once

// Fills the bindings' shell services with this shell's language, reachability, URL opening and
// clipboard. Called at launch; tests that reach those bindings call it themselves.
void InstallPlayerShellServices();
