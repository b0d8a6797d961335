/*
 * Holds the lookup tables that turn engine enumeration values into GL enumerants by plain array
 * indexing. The order of entries is the contract: moving one changes what an engine value means to
 * GL. An array does not check its index, so callers must stay within the declared size.
 */
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"

namespace gles
{
// Used as a flag: 0 samples sRGB texels as stored, 1 converts them to linear.
const GLenum kSRGBDecode[2] = {GL_SKIP_DECODE_EXT, GL_DECODE_EXT};
// Indices 0 to 3 pick a channel, 4 and 5 a constant: the swizzle 0, 0, 0, 5 spreads red over the
// colour with alpha 1.
const GLenum kSwizzleSource[6] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA, GL_ZERO, GL_ONE};
// Source factor 5 with destination factor 10 gives ordinary alpha blending.
const GLenum kBlendFactor[11] = {GL_ZERO,          GL_ONE,          GL_DST_COLOR,           GL_SRC_COLOR,
                                 GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA,
                                 GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA};
// Three families share this index range: 0 to 4 are blend equations, 5 to 20 are logic operations,
// which GL takes through glLogicOp instead, and 21 to 35 are the advanced equations, which need
// extension support.
const GLenum kBlendEquation[36] = {
    GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX,
    GL_CLEAR, GL_SET, GL_COPY, GL_COPY_INVERTED, GL_NOOP, GL_INVERT, GL_AND, GL_NAND, GL_OR, GL_NOR, GL_XOR,
    GL_EQUIV, GL_AND_REVERSE, GL_AND_INVERTED, GL_OR_REVERSE, GL_OR_INVERTED,
    GL_MULTIPLY_KHR, GL_SCREEN_KHR, GL_OVERLAY_KHR, GL_DARKEN_KHR, GL_LIGHTEN_KHR, GL_COLORDODGE_KHR,
    GL_COLORBURN_KHR, GL_HARDLIGHT_KHR, GL_SOFTLIGHT_KHR, GL_DIFFERENCE_KHR, GL_EXCLUSION_KHR, GL_HSL_HUE_KHR,
    GL_HSL_SATURATION_KHR, GL_HSL_COLOR_KHR, GL_HSL_LUMINOSITY_KHR};
// Entries 3 and 4 clamp while 6 and 7 wrap: in an 8-bit stencil, 255 incremented stays 255 with
// index 3 and becomes 0 with index 6.
const GLenum kStencilOperation[8] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                     GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
// Comparison 0 means disabled and passes everything.
const GLenum kComparisonFunction[9] = {GL_ALWAYS,  GL_NEVER,   GL_LESS,     GL_EQUAL, GL_LEQUAL,
                                       GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenum kTextureTarget[8] = {0, 0, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_2D_ARRAY,
                                  GL_TEXTURE_CUBE_MAP_ARRAY, GL_TEXTURE_BUFFER};
// Index 2 has no topology; its 0 equals the value of GL_POINTS, so the result alone can't tell it
// from index 5.
const GLenum kPrimitiveTopology[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, 0, GL_LINES, GL_LINE_STRIP, GL_POINTS};
const GLenum kShaderStage[6] = {GL_VERTEX_SHADER,   GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER,
                                GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER,     GL_COMPUTE_SHADER};
// The index is a choice, not a bit mask: 3 means colour with depth, not depth with stencil.
const GLbitfield kFramebufferBlitMask[4] = {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT,
                                            GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
// Colour attachment n sits at index n + 3, so attachment 7 is the last entry, 10.
const GLenum kReadDrawBuffer[11] = {GL_NONE,
                                    GL_NONE,
                                    GL_BACK,
                                    GL_COLOR_ATTACHMENT0,
                                    GL_COLOR_ATTACHMENT1,
                                    GL_COLOR_ATTACHMENT2,
                                    GL_COLOR_ATTACHMENT3,
                                    GL_COLOR_ATTACHMENT4,
                                    GL_COLOR_ATTACHMENT5,
                                    GL_COLOR_ATTACHMENT6,
                                    GL_COLOR_ATTACHMENT7};
const GLenum kWrapMode[4] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT, GL_MIRROR_CLAMP_TO_EDGE};
const GLenum kMagFilter[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
// Trilinear without mipmaps has nothing to blend between levels: plain linear, as the other tables.
const GLenum kMinFilterNoMipmaps[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
// Index 1 filters inside the nearest level; only index 2 also blends two levels.
const GLenum kMinFilterMipmapped[3] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
const GLenum kMinFilterExternal[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
// The first six indices equal the single binding slots of ApiGLES, but later ones part: transform
// feedback is 7 here and slot 70 there, after 64 uniform slots.
const GLenum kBufferTarget[10] = {GL_ELEMENT_ARRAY_BUFFER,    GL_ARRAY_BUFFER,          GL_COPY_WRITE_BUFFER,
                                  GL_COPY_READ_BUFFER,       GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER,
                                  GL_UNIFORM_BUFFER,         GL_TRANSFORM_FEEDBACK_BUFFER, GL_SHADER_STORAGE_BUFFER,
                                  GL_ATOMIC_COUNTER_BUFFER};
// Must keep the order of GLESCapability, whose values also serve as mask bits: kGLESCapScissorTest
// is 13, as is GL_SCISSOR_TEST here.
const GLenum kEnableCapability[18] = {GL_BLEND,
                                      GL_CULL_FACE,
                                      GL_DEBUG_OUTPUT,
                                      GL_DEBUG_OUTPUT_SYNCHRONOUS,
                                      GL_DEPTH_TEST,
                                      GL_DITHER,
                                      GL_FRAMEBUFFER_SRGB,
                                      GL_LINE_SMOOTH,
                                      GL_MULTISAMPLE,
                                      GL_POLYGON_OFFSET_FILL,
                                      GL_POLYGON_OFFSET_LINE,
                                      GL_RASTERIZER_DISCARD,
                                      GL_SAMPLE_ALPHA_TO_COVERAGE,
                                      GL_SCISSOR_TEST,
                                      GL_STENCIL_TEST,
                                      GL_TEXTURE_CUBE_MAP_SEAMLESS,
                                      GL_PROGRAM_POINT_SIZE,
                                      GL_DEPTH_CLAMP};
} // namespace gles
