#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderCommandLayouts.h"

class GfxDevice;
class RenderTexture;
class ShaderPassContext;
struct CommandBufferState;

// The texture a run switched to another shadow sampling mode, put back by the restore.
struct ShadowSamplingRestore
{
    RenderTexture* texture = nullptr;
    int32_t filterMode = 0;
};

// The commands of a run that bind compute and random-write resources, copy and convert textures, set
// global textures, buffers and arrays, change a shadow map's sampling, call native plug-ins, make
// mips, resolve anti-aliasing and read back. Payloads are read in place; the variable ones carry
// their values behind the head.
void ExecuteComputeValueParam(const uint8_t* payload);
void ExecuteComputeTextureParam(CommandBufferState& state, const ComputeTextureParamCommand& command);
void ExecuteComputeBufferParam(const ComputeBufferParamCommand& command);
void ExecuteComputeDispatch(ShaderPassContext& context, const ComputeDispatchCommand& command);
void ExecuteRandomWriteTexture(GfxDevice& device, CommandBufferState& state, const RandomWriteTextureCommand& command);
void ExecuteRandomWriteBuffer(GfxDevice& device, const RandomWriteBufferCommand& command);
void ExecuteCopyTexture(CommandBufferState& state, const CopyTextureCommand& command);
void ExecuteConvertTexture(CommandBufferState& state, const ConvertTextureCommand& command);
void ExecuteGlobalTexture(ShaderPassContext& context, CommandBufferState& state, const GlobalTextureCommand& command);
void ExecuteGlobalBuffer(ShaderPassContext& context, const GlobalBufferCommand& command);
// Kind 0 floats, 1 vectors, 2 matrices.
void ExecuteGlobalArray(ShaderPassContext& context, int32_t kind, const uint8_t* payload);
void ExecuteShadowSampling(CommandBufferState& state, const ShadowSamplingCommand& command,
                           ShadowSamplingRestore& restore);
void RestoreShadowSampling(const ShadowSamplingRestore& restore);
void ExecutePluginBlit(GfxDevice& device, CommandBufferState& state, const PluginBlitCommand& command);
void ExecutePluginTextureUpdate(GfxDevice& device, const PluginTextureUpdateCommand& command);
void ExecuteGenerateMips(int32_t renderTextureID);
void ExecuteResolveAA(GfxDevice& device, const ResolveAACommand& command);
void ExecuteReadbackBuffer(const ReadbackBufferCommand& command);
void ExecuteReadbackTexture(const ReadbackTextureCommand& command);
