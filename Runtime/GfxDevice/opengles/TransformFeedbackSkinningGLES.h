#pragma once
#include <cstdint>
#include <string>
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

class ApiGLES;
class GfxBuffer;
class TransformFeedbackSkinPoseBuffer;
class Matrix4x4f;

// Request flags: what the destination receives.
enum SkinFlagsGLES : uint32_t
{
    kSkinCapturePosition = 1 << 0,
    kSkinHasNormal = 1 << 1,
    kSkinHasTangent = 1 << 2,
};

struct SkinStreamGLES
{
    GfxBuffer* buffer;
    uint32_t stride;
};

// Writes count bone matrices (12 floats each) into the pose buffer, choosing a new method when the
// rounded bone count outgrows the current one.
void UpdateSkinPoseBufferGLES(ApiGLES& api, TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* matrices,
                              uint32_t count);
// Queues one skinning of vertexCount vertices into destination; with flush, draws every queued request.
// The source layout's channels 0 (position), 1 (normal), 2 (tangent), 5 (bone indices) and 6 (bone
// weights) are read as floats. A request is dropped when a channel it reads runs past its stream, the
// destination cannot take every captured vertex, or it names a bone count per vertex other than 1, 2, 4.
void SkinOnGPUGLES(ApiGLES& api, const SkinStreamGLES* streams, int streamCount, TransformFeedbackSkinPoseBuffer& pose,
                   GfxBuffer* destination, uint32_t vertexCount, int bonesPerVertex, const VertexChannelsInfo& layout,
                   uint32_t flags, bool flush);
// Draws every queued request; with none, only the rasteriser and the bindings are toggled.
void FlushSkinOnGPUGLES(ApiGLES& api);
// A pose buffer or a buffer is going away: queued requests that use it are dropped, never drawn.
void CancelSkinRequestsUsing(const void* object);
void ReleaseTransformFeedbackPrograms(ApiGLES& api);
// The context that held the programs is gone: drop them without GL calls.
void ForgetTransformFeedbackPrograms();

// The generated vertex text of a key (exposed for the tests).
std::string MakeSkinningVertexText(uint32_t boneCount, int methodKind, int bonesPerVertex, uint32_t flags, bool es);
