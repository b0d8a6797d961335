#pragma once

// Lets the cameras, which sit below the render textures, reach them: a target texture's size and
// surfaces, the release of its surfaces and the screen's size; and gives the temporary-buffer pool
// the current camera's pixel size for camera-relative requests. Installed at start-up next to the
// frame steps; removing them leaves the cameras answering from their own stand-ins.
void InstallRenderTargetCameraHooks();
void RemoveRenderTargetCameraHooks();
