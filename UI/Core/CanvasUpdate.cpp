/*
 * Registers the CanvasUpdate enum as a managed type whose value is stored in a single Int32 field.
 */
#include "UI/Core/CanvasUpdate.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

VO2ROD_ENUM_BEGIN(VuruzEngine_UI_CanvasUpdate, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "CanvasUpdate", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
