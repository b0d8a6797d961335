#include "UI/Effects/BaseMeshEffect.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/GraphicModifiers.h"
#include "UI/Core/VertexHelper.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Component.h"

namespace
{
typedef VuruzEngine_UI_BaseMeshEffect BaseMeshEffect;

void Hook(BaseMeshEffect* self)
{
    UIBehaviour_Hook(&self->base);
    BaseMeshEffect_SetGraphicVerticesDirty(self);
}
} // namespace

void BaseMeshEffect_ctor(VuruzEngine_UI_BaseMeshEffect* self)
{
    UIBehaviour_ctor(&self->base);
}

VuruzEngine_UI_Graphic* BaseMeshEffect_get_graphic(VuruzEngine_UI_BaseMeshEffect* self)
{
    if (!UIExists(self->m_Graphic))
        self->m_Graphic = reinterpret_cast<VuruzEngine_UI_Graphic*>(
            Component_GetComponent(reinterpret_cast<VuruzEngine_Component*>(self),
                                   scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_Graphic))));
    return UIExists(self->m_Graphic) ? self->m_Graphic : nullptr;
}

void BaseMeshEffect_SetGraphicVerticesDirty(VuruzEngine_UI_BaseMeshEffect* self)
{
    if (VuruzEngine_UI_Graphic* graphic = BaseMeshEffect_get_graphic(self))
        UI_VIRTUAL(void (*)(VuruzEngine_UI_Graphic*), graphic, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetVerticesDirty",
                   0)(graphic);
}

void BaseMeshEffect_ModifyMesh(VuruzEngine_UI_BaseMeshEffect* self, VuruzEngine_Mesh* mesh)
{
    auto* vh = reinterpret_cast<VuruzEngine_UI_VertexHelper*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_UI_VertexHelper)));
    VertexHelper_ctor(vh, mesh);
    // The helper's pooled lists go back even when the effect throws.
    try
    {
        IMeshModifier_ModifyMesh(reinterpret_cast<ScriptingObject*>(self), vh);
        VertexHelper_FillMesh(vh, mesh);
    }
    catch (...)
    {
        VertexHelper_Dispose(vh);
        throw;
    }
    VertexHelper_Dispose(vh);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_BaseMeshEffect, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "BaseMeshEffect",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
    builder.Attribute("VuruzEngine.ExecuteAlways");
    builder.Interface("VuruzEngine.UI.IMeshModifier");
    VO2ROD_FIELD(m_Graphic, "VuruzEngine.UI.Graphic", kFieldAttrPrivate | kFieldAttrNotSerialized);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", BaseMeshEffect_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_graphic", BaseMeshEffect_get_graphic, "VuruzEngine.UI.Graphic", "",
                  kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("OnEnable", Hook, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Hook, "System.Void", "", message);
    VO2ROD_METHOD("OnDidApplyAnimationProperties", Hook, "System.Void", "", message);
    VO2ROD_METHOD("ModifyMesh", BaseMeshEffect_ModifyMesh, "System.Void", "VuruzEngine.Mesh", pub | kMethodAttrVirtual);
    VO2ROD_ABSTRACT_METHOD("ModifyMesh", "System.Void", "VuruzEngine.UI.VertexHelper", pub);
VO2ROD_CLASS_END()
