/*
 * Registers the form class with the scripting runtime and answers its one registered method, a
 * private static getter, with the ASCII encoding object that the runtime's core library hands out.
 */
#include "VuruzEngine/VuruzWebRequestModule/WWWForm.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

System_Text_Encoding* WWWForm_get_DefaultEncoding()
{
    return Encoding_get_ASCII();
}

VO2ROD_CLASS_BEGIN(VuruzEngine_WWWForm, VUZ_WEB_REQUEST_MODULE_IMAGE, "VuruzEngine", "WWWForm", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("get_DefaultEncoding", WWWForm_get_DefaultEncoding, "System.Text.Encoding", "",
                  kMethodAttrPrivate | kMethodAttrStatic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
