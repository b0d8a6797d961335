#pragma once
#include <cstdint>
#include "Runtime/Camera/CommandBufferExecution.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Utilities/DynamicArray.h"

class Material;
class RenderNodeQueue;
class RenderingCommandBuffer;
class RenderTexture;
class Shader;
class Texture;
class SharedMaterialData;

// What one run resolved from the buffer's side lists; lives for one ExecuteCommandBuffer call.
struct CommandBufferState
{
    enum : int32_t
    {
        kBuiltinTargetCount = 20,
        kBuiltinActiveTarget = 1,
        kBuiltinCameraTarget = 2,
    };

    RenderingCommandBuffer* buffer = nullptr;
    bool setUp = false;
    dynamic_array<TempRTPair>* temporaries = nullptr;
    dynamic_array<TempRTPair> ownTemporaries{kMemDynamicArray};
    RenderTexture* builtinTargets[kBuiltinTargetCount] = {};
    dynamic_array<RenderTexture*> targets{kMemDynamicArray};
    dynamic_array<Texture*> textures{kMemDynamicArray};
    dynamic_array<Material*> materials{kMemDynamicArray};
    dynamic_array<Shader*> shaders{kMemDynamicArray};
    dynamic_array<SharedMaterialData*> materialData{kMemDynamicArray};
    dynamic_array<int32_t> nodeIndices{kMemDynamicArray};
    RenderNodeQueue* nodeQueue = nullptr;

    // Entries of the side lists, null for an index outside them.
    RenderTexture* TargetAt(int32_t index) const;
    Texture* TextureAt(int32_t index) const;
};

// Whether the identifier is usable, the render texture it names in the out value (which a plain
// identifier leaves as the caller set it). Missing built-ins and temporaries warn once per text.
bool GetAndCheckRT(CommandBufferState& state, RenderCommandIdentifier identifier, const char* context,
                   RenderTexture*& texture);
// The same for commands whose own object may be any texture.
bool GetAndCheckTexture(CommandBufferState& state, RenderCommandIdentifier identifier, const char* context,
                        Texture*& texture);
// The live render texture of an instance id; null for 0, a gone object or another class.
RenderTexture* DereferenceRenderTexture(int32_t instanceID);
const TempRTPair* FindTempRTPair(CommandBufferState& state, int32_t nameID);
// The object of a non-zero instance id (null when gone), else what the identifier names.
Texture* ResolveTarget(CommandBufferState& state, const PluginBlitTarget& target, const char* context);
