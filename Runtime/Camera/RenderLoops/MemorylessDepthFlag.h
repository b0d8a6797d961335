#pragma once
#include <atomic>
#include <cstdint>

// The engine-wide flag behind the automatic memoryless mode of the on-screen depth buffer: cleared
// when an operation needed the stored depth, set again by every scene unload. Exists between engine
// start-up and shutdown; null outside.
std::atomic<bool>* GetAutoMemorylessDepthAllowed();
void SetAutoMemorylessDepthAllowed(std::atomic<bool>* flag, bool value);

// "framebufferDepthMemorylessMode": 1 always, 2 automatic (the flag decides), anything else never.
bool IsFramebufferDepthMemoryless(const std::atomic<bool>* flag);
bool IsFramebufferDepthAlwaysMemoryless();

void ResetAutoMemorylessDepthOnSceneUnload(int32_t sceneHandle);

// Start-up and shutdown steps (also run by the static initialiser list).
void CreateAutoMemorylessDepthFlag();
void DestroyAutoMemorylessDepthFlag();
