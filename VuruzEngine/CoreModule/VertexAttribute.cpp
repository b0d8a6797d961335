#include "VuruzEngine/CoreModule/VertexAttribute.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
void VertexAttribute_cctor()
{
    // The literals are the channel numbers in declaration order.
    int32_t* values = reinterpret_cast<int32_t*>(VO2ROD_STATICS(VuruzEngine_Rendering_VertexAttribute));
    for (int32_t i = 0; i <= kVertexAttributeBlendIndices; ++i)
        values[i] = i;
}
} // namespace

#define VERTEX_ATTRIBUTE_LITERAL(member)                                                                         \
    VO2ROD_STATIC_FIELD(VuruzEngine_Rendering_VertexAttribute_StaticFields, member,                              \
                        "VuruzEngine.Rendering.VertexAttribute", kFieldAttrPublic | kFieldAttrLiteral)

VO2ROD_ENUM_BEGIN(VuruzEngine_Rendering_VertexAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Rendering",
                  "VertexAttribute", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    VERTEX_ATTRIBUTE_LITERAL(Position);
    VERTEX_ATTRIBUTE_LITERAL(Normal);
    VERTEX_ATTRIBUTE_LITERAL(Tangent);
    VERTEX_ATTRIBUTE_LITERAL(Color);
    VERTEX_ATTRIBUTE_LITERAL(TexCoord0);
    VERTEX_ATTRIBUTE_LITERAL(TexCoord1);
    VERTEX_ATTRIBUTE_LITERAL(TexCoord2);
    VERTEX_ATTRIBUTE_LITERAL(TexCoord3);
    VERTEX_ATTRIBUTE_LITERAL(TexCoord4);
    VERTEX_ATTRIBUTE_LITERAL(TexCoord5);
    VERTEX_ATTRIBUTE_LITERAL(TexCoord6);
    VERTEX_ATTRIBUTE_LITERAL(TexCoord7);
    VERTEX_ATTRIBUTE_LITERAL(BlendWeight);
    VERTEX_ATTRIBUTE_LITERAL(BlendIndices);
    builder.ClassConstructor(&VertexAttribute_cctor);
VO2ROD_CLASS_END()
