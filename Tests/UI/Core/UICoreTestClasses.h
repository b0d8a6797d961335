#pragma once
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/Graphic.h"

#define VUZ_UI_CORE_TEST_IMAGE "UICoreTests.dll"

// What the test classes were asked to do, in order.
std::vector<std::string>& UICoreCalls();

// A plain canvas element: logs "<name> <stage>" per rebuild and its completions.
struct UICoreTests_Element
{
    ScriptingObject header;
    ScriptingString* name;
    VuruzEngine_Transform* target;
    bool destroyed;
    ScriptingObject* registersDuringGraphics; // queued for graphics from inside its own graphic rebuild
    ScriptingObject* unregistersDuringLayout; // taken out of both queues from inside its own layout rebuild
};
VO2ROD_DECLARE_CLASS(UICoreTests_Element);
// Colours heard by the element class's static HearColor.
extern std::vector<VuruzEngine_Color> g_HeardColors;
UICoreTests_Element* NewElement(const char* name, VuruzEngine_Transform* target);

// A graphic built through the vertex helper; it logs its geometry and material updates and, when
// vertexCount is set, fills that many vertices instead of the quad.
struct UICoreTests_Graphic
{
    VuruzEngine_UI_Graphic base;
};
VO2ROD_DECLARE_CLASS(UICoreTests_Graphic);
extern int32_t g_TestGraphicVertexCount;

// An enabled layout group (a controller of its children) that does nothing.
struct UICoreTests_Group
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(UICoreTests_Group);

// A layout element answering one value for every size, at a priority.
struct UICoreTests_LayoutElement
{
    VuruzEngine_MonoBehaviour base;
    float value;
    int32_t priority;
};
VO2ROD_DECLARE_CLASS(UICoreTests_LayoutElement);
