#pragma once

// Joins the rendering layers the player links: cameras render through the render loops, which call
// back into the camera for clears, command-buffer events, the skybox and halos, and the sky and sun
// come from the scene's render settings. Installed when graphics starts, removed before the device
// goes.
void InstallPlayerRendering();
void RemovePlayerRendering();
