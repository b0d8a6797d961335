/*
 * Registers the camera clear modes as a managed enum and stores their numbers when its class
 * constructor runs. The struct's static fields hold the values, and the block at the end ties each
 * name to its field.
 */
#include "VuruzEngine/CoreModule/CameraClearFlags.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
void CameraClearFlags_cctor()
{
    VuruzEngine_CameraClearFlags_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_CameraClearFlags);
    // Numbering starts at 1, so a zeroed variable matches no member.
    statics->Skybox = 1;
    statics->Color = 2;
    // Deliberately equal to Color: comparing values cannot tell the two names apart.
    statics->SolidColor = 2;
    statics->Depth = 3;
    statics->Nothing = 4;
}
} // namespace

#define CLEAR_FLAGS "VuruzEngine.CameraClearFlags"

VO2ROD_ENUM_BEGIN(VuruzEngine_CameraClearFlags, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "CameraClearFlags",
                  kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    const uint32_t literal = kFieldAttrPublic | kFieldAttrLiteral;
    VO2ROD_STATIC_FIELD(VuruzEngine_CameraClearFlags_StaticFields, Skybox, CLEAR_FLAGS, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_CameraClearFlags_StaticFields, Color, CLEAR_FLAGS, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_CameraClearFlags_StaticFields, SolidColor, CLEAR_FLAGS, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_CameraClearFlags_StaticFields, Depth, CLEAR_FLAGS, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_CameraClearFlags_StaticFields, Nothing, CLEAR_FLAGS, literal);
    // Supplies the numbers for the literal fields above.
    builder.ClassConstructor(&CameraClearFlags_cctor);
VO2ROD_CLASS_END()
