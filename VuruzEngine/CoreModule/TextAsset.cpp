/*
 * Hands an asset's text and bytes from the engine to managed code; both getters pass the object
 * header to their binding, and ToString returns the same string as the text getter.
 */
#include "VuruzEngine/CoreModule/TextAsset.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

ScriptingString* TextAsset_get_text(VuruzEngine_TextAsset* self)
{
    return Binding::TextAsset_get_text::Call(reinterpret_cast<ScriptingObjectPtr>(self));
}

ScriptingArray* TextAsset_get_bytes(VuruzEngine_TextAsset* self)
{
    return Binding::TextAsset_get_bytes::Call(reinterpret_cast<ScriptingObjectPtr>(self));
}

ScriptingString* TextAsset_ToString(VuruzEngine_TextAsset* self)
{
    return TextAsset_get_text(self);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_TextAsset, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "TextAsset",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    VO2ROD_METHOD("get_text", TextAsset_get_text, "System.String", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_bytes", TextAsset_get_bytes, "System.Byte[]", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // Marked virtual so that a call made through System.Object's ToString reaches the asset's
    // text.
    VO2ROD_METHOD("ToString", TextAsset_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
