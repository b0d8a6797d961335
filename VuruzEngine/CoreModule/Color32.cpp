#include "VuruzEngine/CoreModule/Color32.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_Color32) == 4, "Color32 is one 32-bit word");
static_assert(offsetof(VuruzEngine_Color32, a) == 3, "alpha is the highest byte");

namespace
{
uint8_t ChannelToByte(float channel)
{
    // Written so that NaN fails the first test: a NaN channel gives 0, not 255.
    if (!(channel > 0.0f))
        return 0;
    const float clamped = channel < 1.0f ? channel : 1.0f;
    return static_cast<uint8_t>(static_cast<int32_t>(clamped * 255.0f));
}
} // namespace

void Color32_ctor(VuruzEngine_Color32* self, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    self->r = r;
    self->g = g;
    self->b = b;
    self->a = a;
}

VuruzEngine_Color32 Color32_op_Implicit_FromColor(VuruzEngine_Color c)
{
    return VuruzEngine_Color32{ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), ChannelToByte(c.a)};
}

VuruzEngine_Color Color32_op_Implicit_ToColor(VuruzEngine_Color32 c)
{
    return VuruzEngine_Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

ScriptingString* Color32_ToString(VuruzEngine_Color32* self)
{
    const uint8_t channels[] = {self->r, self->g, self->b, self->a};
    ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 4);
    for (uintptr_t i = 0; i < 4; ++i)
        *static_cast<ScriptingObject**>(scripting_array_element_address(args, sizeof(ScriptingObject*), i)) =
            scripting_value_box(VO2ROD_CLASS(System_Byte), &channels[i]);
    return FormatHelper_Format(scripting_string_new("RGBA({0}, {1}, {2}, {3})"), args);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Color32, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Color32",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(r, "System.Byte", kFieldAttrPublic);
    VO2ROD_FIELD(g, "System.Byte", kFieldAttrPublic);
    VO2ROD_FIELD(b, "System.Byte", kFieldAttrPublic);
    VO2ROD_FIELD(a, "System.Byte", kFieldAttrPublic);
    VO2ROD_METHOD("ToString", Color32_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
