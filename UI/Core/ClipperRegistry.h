#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/UniqueList.h"

// VuruzEngine.UI.IClipper: a rectangular clipper, asked to clip once the frame's layout is settled.
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_IClipper);
void IClipper_PerformClipping(ScriptingObject* clipper);

// VuruzEngine.UI.ClipperRegistry: the enabled clippers, each held once.
struct VuruzEngine_UI_ClipperRegistry
{
    ScriptingObject header;
    VuruzEngine_UI_UniqueList* m_Clippers;
};

struct VuruzEngine_UI_ClipperRegistry_StaticFields
{
    VuruzEngine_UI_ClipperRegistry* s_Instance;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ClipperRegistry);

VuruzEngine_UI_ClipperRegistry* ClipperRegistry_get_instance();
// Asks every clipper in list order; the count is read again before each, as a clipper may leave.
void ClipperRegistry_Cull(VuruzEngine_UI_ClipperRegistry* self);
// Nothing for a null clipper.
void ClipperRegistry_Register(ScriptingObject* clipper);
void ClipperRegistry_Unregister(ScriptingObject* clipper);
