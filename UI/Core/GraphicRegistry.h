#pragma once
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/UniqueList.h"
#include "VuruzEngine/UIModule/Canvas.h"

struct VuruzEngine_UI_Graphic;

// VuruzEngine.UI.GraphicRegistry: per canvas, the enabled graphics that draw into it, which is all a
// graphic raycaster looks at. A canvas has an entry exactly while it has a graphic.
struct VuruzEngine_UI_GraphicRegistry
{
    ScriptingObject header;
    // Canvas to UniqueList<Graphic>.
    ManagedDictionary<ScriptingObject*, ScriptingObject*>* m_Graphics;
};

struct VuruzEngine_UI_GraphicRegistry_StaticFields
{
    VuruzEngine_UI_GraphicRegistry* s_Instance;
    VuruzEngine_UI_UniqueList* s_EmptyList;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_GraphicRegistry);

VuruzEngine_UI_GraphicRegistry* GraphicRegistry_get_instance();
// Both do nothing for a canvas that is none.
void GraphicRegistry_RegisterGraphicForCanvas(VuruzEngine_Canvas* c, VuruzEngine_UI_Graphic* graphic);
void GraphicRegistry_UnregisterGraphicForCanvas(VuruzEngine_Canvas* c, VuruzEngine_UI_Graphic* graphic);
// The canvas's set, or one shared empty list; callers only read it.
VuruzEngine_UI_UniqueList* GraphicRegistry_GetGraphicsForCanvas(VuruzEngine_Canvas* canvas);
