#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ScriptingRuntimeHooks.h"
#include "Runtime/Utilities/DynamicArray.h"

class RenderNodeQueue;
class RenderingCommandBuffer;
class RenderTexture;
class ShaderPassContext;
struct AsyncGPUReadbackRequest;

// A temporary render texture a run registered under a property name.
struct TempRTPair
{
    int32_t nameID;
    RenderTexture* texture;
};

// Runs a recorded buffer against the current device: resolves what it names, walks the stream once
// and restores the state commands may change (unless keep-state bit 0). Global values and keyword
// toggles go into the pass context and outlive the run; the viewport is not restored. The nodes of
// the buffer's renderer and mesh draws go into nodeQueue (a queue of the run's own when null).
// Temporaries the buffer acquired and never released go back to the pool at the end of the run.
void ExecuteCommandBuffer(RenderingCommandBuffer& buffer, ShaderPassContext& context, uint32_t keepState,
                          dynamic_array<TempRTPair>* sharedTemporaries, int32_t queueType,
                          RenderTexture* cameraTargetOverride, RenderNodeQueue* nodeQueue = nullptr);

// Read-back commands carry managed completion delegates; the scripting layer calls their Invoke with
// the request. Without an invoker the delegates are not called.
typedef void (*CommandBufferReadbackInvoker)(ScriptingObjectPtr callback, const AsyncGPUReadbackRequest& request);
void SetCommandBufferReadbackInvoker(CommandBufferReadbackInvoker invoker);
