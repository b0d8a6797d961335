#pragma once

// Binds the render-target work to the player loop: temporary-buffer collection
// ("EarlyUpdate/PlayerCleanupCachedData"), the read-back poll ("EarlyUpdate/UpdateAsyncReadbackManager")
// and the time-sliced asynchronous upload with the current quality level's budgets
// ("Initialization/AsyncUploadTimeSlicedUpdate"), the screen's "EarlyUpdate/ProcessMouseInWindow" and
// "PostLateUpdate/UpdateResolution", and "PostLateUpdate/UpdateCustomRenderTextures". The shell installs them at start-up and removes
// them at shutdown.
void InstallRenderTargetFrameSteps();
void RemoveRenderTargetFrameSteps();
