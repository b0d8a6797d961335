/*
 * Constructs the common base of the text assets, gives null-tolerant access to their instance ids
 * and registers the type with the scripting runtime.
 */
#include "Typeset/Asset.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

void TYP_Asset_ctor(Typeset_TYP_Asset* self)
{
    ScriptableObject_ctor(&self->base);
}

// The untyped parameter lets callers pass any asset pointer without a cast, but the object must
// really begin with a VuruzEngine_Object, because the cast below is unchecked.
int32_t TYP_Asset_InstanceID(const void* asset)
{
    if (asset == nullptr)
        return 0;
    return EngineObject_GetInstanceID(static_cast<VuruzEngine_Object*>(const_cast<void*>(asset)));
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_Asset, VUZ_TYPESET_IMAGE, "Typeset", "TYP_Asset", VO2ROD_DEF(VuruzEngine_ScriptableObject),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(hashCode, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(material, "VuruzEngine.Material", kFieldAttrPublic);
    VO2ROD_FIELD(materialHashCode, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", TYP_Asset_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
