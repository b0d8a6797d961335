#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Utilities/DynamicArray.h"

class ShaderFormPass;
class SharedMaterialData;

enum DepthTextureModeBits : int32_t
{
    kDepthTextureModeDepth = 1 << 0,
    kDepthTextureModeDepthNormals = 1 << 1,
    kDepthTextureModeMotionVectors = 1 << 2,
};

enum MotionVectorMode : uint32_t
{
    kMotionVectorsCameraOnly = 0,
    kMotionVectorsObject = 1,
    kMotionVectorsForceNoMotion = 2,
};

// One object draw of the motion-vector texture.
struct MotionVectorItem
{
    const SharedMaterialData* material; // null: the built-in motion-vector material
    Shader* shader;
    ShaderFormPass* pass;
    int32_t passIndex;
    uint32_t entryIndex;
    Matrix4x4f previousWorldMatrix;
};

// Motion vectors need the depth bit as well as the motion-vector bit of the depth texture mode.
bool CameraWantsMotionVectors(int32_t depthTextureMode);
// The built-in motion-vector shader is set and supported and the device renders the motion format.
bool MotionVectorsSupported();
// Renderer flag bit 9, or moved this frame by more than 1e-5 in some matrix element.
bool RenderNodeMoved(const RenderNode& node, int32_t currentFrame);
// The object items of the opaque list, in list order: nodes without object motion are skipped, and a
// node that did not move is drawn only with a pass of its own or in force-no-motion mode.
void BuildMotionVectorItems(const CameraLoopContext& context, const DrawList& opaqueList,
                            dynamic_array<MotionVectorItem>& items);

// The motion-vector step of the driver; draws nothing unless the camera wants and the device
// supports motion vectors.
void DoMotionVectorRenderLoop(CameraLoopContext& context);
