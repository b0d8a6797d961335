/*
 * Keeps a caller's fallback field in step with the uses counted by the material manager, and makes
 * the copies that a child owns for itself.
 */
#include "Typeset/SubMeshMaterials.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/MaterialManager.h"
#include "Typeset/ObjectChecks.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Object.h"

using namespace typeset_objects;

void TYP_SubMeshMaterials_ReleaseFallback(VuruzEngine_Material** fallback)
{
    if (*fallback == nullptr)
        return;
    TYP_MaterialManager_ReleaseFallbackMaterial(*fallback);
    *fallback = nullptr;
}

bool TYP_SubMeshMaterials_HoldFallback(VuruzEngine_Material** fallback, VuruzEngine_Material* value)
{
    // Without this test, setting the same material again would give back its use and take it anew,
    // and the material could be dropped in between.
    if (*fallback == value)
        return false;
    if (!IsNull(*fallback))
        TYP_MaterialManager_ReleaseFallbackMaterial(*fallback);
    *fallback = value;
    TYP_MaterialManager_AddFallbackMaterialReference(value);
    return true;
}

VuruzEngine_Material* TYP_SubMeshMaterials_NewInstance(VuruzEngine_Material* source)
{
    auto* copy = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(copy, source);
    // The keywords are set explicitly on the copy, so it selects the same shader variants as
    // source.
    Material_set_shaderKeywords(copy, Material_get_shaderKeywords(source));
    EngineObject_set_name(AsObject(copy),
                          String_Concat2(EngineObject_get_name(AsObject(copy)), scripting_string_new(" (Instance)")));
    return copy;
}
