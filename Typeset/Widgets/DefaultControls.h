#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Sprite.h"
#include "VuruzEngine/CoreModule/Vector2.h"

struct Typeset_TYP_Text;

// Typeset.TYP_DefaultControls/Resources: the sprites the factory puts on what it makes; any may be null.
struct Typeset_TYP_DefaultControls_Resources
{
    VuruzEngine_Sprite* standardSprite;
    VuruzEngine_Sprite* backgroundSprite;
    VuruzEngine_Sprite* inputFieldBackground;
    VuruzEngine_Sprite* knobSprite;
    VuruzEngine_Sprite* checkmarkSprite;
    VuruzEngine_Sprite* dropdownArrowSprite;
    VuruzEngine_Sprite* maskSprite;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_DefaultControls_Resources);

struct Typeset_TYP_DefaultControls
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_DefaultControls);

struct Typeset_TYP_DefaultControls_StaticFields
{
    VuruzEngine_Vector2 thickElementSize;
    VuruzEngine_Vector2 thinElementSize;
    VuruzEngine_Color defaultSelectableColor;
    VuruzEngine_Color textColor;
};

typedef Typeset_TYP_DefaultControls_Resources TYP_DefaultControlsResources;

// Typeset.TYP_DefaultControls: builds the text widgets as working hierarchies of new objects, each
// root left at the top of the scene for the caller to place under a canvas. The object helpers are
// the managed UI factory's own.
void TYP_DefaultControls_SetDefaultTextValues(Typeset_TYP_Text* text);
// A canvas text of 200 x 50 with a sample text.
VuruzEngine_GameObject* TYP_DefaultControls_CreateText(TYP_DefaultControlsResources resources);
VuruzEngine_GameObject* TYP_DefaultControls_CreateScrollbar(TYP_DefaultControlsResources resources);
VuruzEngine_GameObject* TYP_DefaultControls_CreateInputField(TYP_DefaultControlsResources resources);
// The template is returned inactive, the caption shows the first of three sample options, value 0.
VuruzEngine_GameObject* TYP_DefaultControls_CreateDropdown(TYP_DefaultControlsResources resources);
