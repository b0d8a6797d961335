#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/DynamicArray.h"

class Camera;
class RenderNodeQueue;
class ShaderFormPass;
class ShaderPassContext;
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

// The view-projections one camera render's motion vectors compare; the stereo pairs only in
// single-pass stereo.
struct CameraMotionMatrices
{
    Matrix4x4f previousViewProjection;
    Matrix4x4f nonJitteredViewProjection;
    Matrix4x4f stereoPreviousViewProjection[2];
    Matrix4x4f stereoNonJitteredViewProjection[2];
    bool singlePassStereo;
};

// One object draw of the motion-vector texture: the entry's own material and motion pass, or the
// built-in material with its default object pass.
struct MotionVectorItem
{
    const SharedMaterialData* material;
    Shader* shader;
    ShaderFormPass* pass;
    int32_t passIndex;
    uint32_t entryIndex;
    CameraMotionMatrices matrices;
    Matrix4x4f previousWorldMatrix;
};

// The built-in material's share of the object items.
struct MotionVectorDefaults
{
    const SharedMaterialData* material;
    Shader* shader;
    ShaderFormPass* pass;
    int32_t passIndex;
};

// The object draws of one camera's motion vectors; holds a context reference, a copy of the opaque
// list and a reference to the built-in material's data. Lives for one call.
class MotionVectorRenderLoop : public ThreadSharedObject
{
public:
    MotionVectorRenderLoop(CameraLoopContext& context, const DrawList& opaqueList, SharedMaterialData* material);

    CameraLoopContext& context;
    DrawList entries;
    dynamic_array<MotionVectorItem> items;
    SharedMaterialData* material;

    // Draws the items in jobs of at least 128 items each after the sort fence.
    static void RunJobs(MotionVectorRenderLoop& loop, ShaderPassContext& passContext);

protected:
    ~MotionVectorRenderLoop() override;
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
                            const MotionVectorDefaults& defaults, const CameraMotionMatrices& matrices,
                            dynamic_array<MotionVectorItem>& items);
// The draw order of the items (a before b).
bool MotionVectorItemLess(const DrawList& entries, const RenderNodeQueue& queue, const MotionVectorItem& a,
                          const MotionVectorItem& b);
void SortMotionVectorItems(MotionVectorRenderLoop& loop);
// Draws the items [first, end) of the loop.
void MotionVectorJob(MotionVectorRenderLoop& loop, ShaderPassContext& passContext, size_t first, size_t end);

// Eye 2 is mono: the device-adjusted non-jittered projection times the world-to-camera matrix.
Matrix4x4f ComputeNonJitteredViewProjection(const Camera& camera, int32_t eye);
void ComputeCameraMotionMatrices(const Camera& camera, CameraMotionMatrices& outBlock);
// This frame's non-jittered view-projection becomes the camera's previous one.
void StoreCameraMotionMatrices(Camera& camera, const CameraMotionMatrices& block);

// The motion-vector step of the driver: the camera motion quad, then the object items, into the
// stack's motion-vector temporary, published as "_CameraMotionVectorsTexture". Nothing unless the
// camera wants and the device supports motion vectors.
void DoMotionVectorRenderLoop(CameraLoopContext& context);
