/*
 * Builds render texture descriptors and registers their type with the scripting runtime. Depth
 * precision is held as an index, not as a bit count: the setter turns bits into an index, and the
 * getter looks that index up in a static managed array. The class constructor fills that array, so
 * the getter makes sure it has run before touching the statics. The constructor goes through the
 * same setter, which keeps both routes to the same encoding.
 */
#include "VuruzEngine/CoreModule/RenderTextureDescriptor.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// The order is the encoding: the setter's results 0, 1 and 2 are positions in this table, so
// reordering it changes what stored descriptors mean.
constexpr int32_t kDepthFormatBits[] = {0, 16, 24};
// The engine's default flags: mips generated automatically, vertical flip allowed.
constexpr uint32_t kDefaultFlags = 0x2 | 0x80;
constexpr int32_t kDimension2D = 2;
constexpr int32_t kShadowSamplingNone = 2;

void RenderTextureDescriptor_cctor()
{
    // The length 3 here and in the loop must follow the table above; an entry added there alone
    // would never reach the managed array.
    ScriptingArray* bits = scripting_array_new(VO2ROD_CLASS(System_Int32), sizeof(int32_t), 3);
    for (uint32_t i = 0; i < 3; ++i)
        *static_cast<int32_t*>(scripting_array_element_address(bits, sizeof(int32_t), i)) = kDepthFormatBits[i];
    // Published only once all elements are written.
    VO2ROD_STATICS(VuruzEngine_RenderTextureDescriptor)->depthFormatBits = bits;
}

void RenderTextureDescriptor_ctor_Size(VuruzEngine_RenderTextureDescriptor* self, int32_t width, int32_t height,
                                       int32_t colorFormat, int32_t depthBufferBits)
{
    RenderTextureDescriptor_ctor(self, width, height, colorFormat, depthBufferBits);
}
} // namespace

void RenderTextureDescriptor_ctor(VuruzEngine_RenderTextureDescriptor* self, int32_t width, int32_t height,
                                  int32_t colorFormat, int32_t depthBufferBits)
{
    *self = VuruzEngine_RenderTextureDescriptor();
    self->width = width;
    self->height = height;
    self->msaaSamples = 1;
    self->volumeDepth = 1;
    self->_colorFormat = colorFormat;
    self->dimension = kDimension2D;
    self->shadowSamplingMode = kShadowSamplingNone;
    self->_flags = kDefaultFlags;
    // Stores an index rather than the argument: 24 becomes 2, and 0 stays 0.
    RenderTextureDescriptor_set_depthBufferBits(self, depthBufferBits);
}

int32_t RenderTextureDescriptor_get_depthBufferBits(VuruzEngine_RenderTextureDescriptor* self)
{
    // Without this the array could still be unset, since only the class constructor assigns it.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_RenderTextureDescriptor));
    ScriptingArray* bits = VO2ROD_STATICS(VuruzEngine_RenderTextureDescriptor)->depthFormatBits;
    // The setter yields only 0 to 2, but a descriptor filled in elsewhere can carry another value,
    // hence the range check.
    const int32_t index = self->_depthBufferBits;
    if (index < 0 || index >= scripting_array_length(bits))
        RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    return *static_cast<int32_t*>(scripting_array_element_address(bits, sizeof(int32_t), static_cast<uintptr_t>(index)));
}

void RenderTextureDescriptor_set_depthBufferBits(VuruzEngine_RenderTextureDescriptor* self, int32_t bits)
{
    // Rounds up to the next size and caps at the last: 1 gives index 1 and reads back as 16, 17
    // gives 2 and reads back as 24, and so does 32.
    self->_depthBufferBits = bits <= 0 ? 0 : bits <= 16 ? 1 : 2;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_RenderTextureDescriptor, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                       "RenderTextureDescriptor", kTypeAttrPublic | kTypeAttrSequentialLayout)
    constexpr uint32_t kAccessor = kMethodAttrPublic | kMethodAttrSpecialName;
    // Fields are listed in struct order, eleven of four bytes each, which makes the 44 bytes the
    // engine expects.
    VO2ROD_FIELD(width, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(height, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(msaaSamples, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(volumeDepth, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_colorFormat, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_depthBufferBits, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(dimension, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(shadowSamplingMode, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(vrUsage, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_flags, "System.UInt32", kFieldAttrPrivate);
    VO2ROD_FIELD(memoryless, "System.UInt32", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_RenderTextureDescriptor_StaticFields, depthFormatBits, "System.Int32[]",
                        kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&RenderTextureDescriptor_cctor);
    VO2ROD_METHOD(".ctor", RenderTextureDescriptor_ctor_Size, "System.Void",
                  "System.Int32,System.Int32,VuruzEngine.RenderTextureFormat,System.Int32", kAccessor);
    VO2ROD_METHOD("get_depthBufferBits", RenderTextureDescriptor_get_depthBufferBits, "System.Int32", "", kAccessor);
    VO2ROD_METHOD("set_depthBufferBits", RenderTextureDescriptor_set_depthBufferBits, "System.Void", "System.Int32",
                  kAccessor);
VO2ROD_CLASS_END()
