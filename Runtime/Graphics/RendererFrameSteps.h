#pragma once

// The renderer steps of the player loop: "EarlyUpdate/RendererNotifyInvisible", the bounds refresh
// of "PostLateUpdate/UpdateAllRenderers" and "PostLateUpdate/SortingGroupsUpdate".
void InstallRendererFrameSteps();
void RemoveRendererFrameSteps();
