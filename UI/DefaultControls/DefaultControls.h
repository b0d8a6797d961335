#pragma once
#include "UI/Selectables/Selectable.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Sprite.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.UI.DefaultControls/Resources: the sprites the factory puts on what it makes; any may
// be null.
struct VuruzEngine_UI_DefaultControls_Resources
{
    VuruzEngine_Sprite* standard;
    VuruzEngine_Sprite* background;
    VuruzEngine_Sprite* inputField;
    VuruzEngine_Sprite* knob;
    VuruzEngine_Sprite* checkmark;
    VuruzEngine_Sprite* dropdown;
    VuruzEngine_Sprite* mask;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_DefaultControls_Resources);

struct VuruzEngine_UI_DefaultControls
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_DefaultControls);

struct VuruzEngine_UI_DefaultControls_StaticFields
{
    VuruzEngine_Vector2 s_ThickElementSize;
    VuruzEngine_Vector2 s_ThinElementSize;
    VuruzEngine_Vector2 s_ImageElementSize;
    VuruzEngine_Color s_DefaultSelectableColor;
    VuruzEngine_Color s_PanelColor;
    VuruzEngine_Color s_TextColor;
};

typedef VuruzEngine_UI_DefaultControls_Resources DefaultControlsResources;

// VuruzEngine.UI.DefaultControls: builds each standard widget as a working hierarchy of new objects.
// The root is left at the top of the scene for the caller to place under a canvas.
VuruzEngine_GameObject* DefaultControls_CreateUIElementRoot(ScriptingString* name, VuruzEngine_Vector2 size);
VuruzEngine_GameObject* DefaultControls_CreateUIObject(ScriptingString* name, VuruzEngine_GameObject* parent);
// Nothing for a null parent; otherwise the child takes the parent's place and layer, all the way down.
void DefaultControls_SetParentAndAlign(VuruzEngine_GameObject* child, VuruzEngine_GameObject* parent);
void DefaultControls_SetLayerRecursively(VuruzEngine_GameObject* gameObject, int32_t layer);
void DefaultControls_SetDefaultTextValues(VuruzEngine_UI_Text* text);
void DefaultControls_SetDefaultColorTransitionValues(VuruzEngine_UI_Selectable* selectable);

VuruzEngine_GameObject* DefaultControls_CreatePanel(DefaultControlsResources resources);
VuruzEngine_GameObject* DefaultControls_CreateButton(DefaultControlsResources resources);
VuruzEngine_GameObject* DefaultControls_CreateText();
VuruzEngine_GameObject* DefaultControls_CreateImage();
VuruzEngine_GameObject* DefaultControls_CreateRawImage();
VuruzEngine_GameObject* DefaultControls_CreateSlider(DefaultControlsResources resources);
VuruzEngine_GameObject* DefaultControls_CreateScrollbar(DefaultControlsResources resources);
VuruzEngine_GameObject* DefaultControls_CreateToggle(DefaultControlsResources resources);
VuruzEngine_GameObject* DefaultControls_CreateInputField(DefaultControlsResources resources);
// The template is returned inactive and the caption shows the first of three sample options.
VuruzEngine_GameObject* DefaultControls_CreateDropdown(DefaultControlsResources resources);
VuruzEngine_GameObject* DefaultControls_CreateScrollView(DefaultControlsResources resources);
