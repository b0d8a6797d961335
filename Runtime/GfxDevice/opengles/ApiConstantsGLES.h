#pragma once
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

// Engine enumerations to GL enumerants, indexed in the engine's declared order.
namespace gles
{
extern const GLenum kSRGBDecode[2];
extern const GLenum kSwizzleSource[6];
extern const GLenum kBlendFactor[11];
extern const GLenum kBlendEquation[36];
extern const GLenum kStencilOperation[8];
extern const GLenum kComparisonFunction[9];
// By texture dimension 0..7 (2 two-dimensional ... 7 texture buffer; 0 and 1 hold no target).
extern const GLenum kTextureTarget[8];
extern const GLenum kPrimitiveTopology[6];
extern const GLenum kShaderStage[6];
extern const GLbitfield kFramebufferBlitMask[4];
extern const GLenum kReadDrawBuffer[11];
extern const GLenum kWrapMode[4];
extern const GLenum kMagFilter[3];
extern const GLenum kMinFilterNoMipmaps[3];
extern const GLenum kMinFilterMipmapped[3];
extern const GLenum kMinFilterExternal[3];
extern const GLenum kBufferTarget[10];
extern const GLenum kEnableCapability[18];
} // namespace gles
