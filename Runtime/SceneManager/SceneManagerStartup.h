#pragma once

// Fills, and empties again, the seams through which the layers below reach the scene manager: the
// scene bindings, the transforms' scene roots, the world destruction of single-mode loads, the
// player's start-up services and the preloading step of the player loop.
void InstallSceneManagerHooks();
void UninstallSceneManagerHooks();
