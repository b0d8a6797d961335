#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/TextEventList.h"

// Typeset.Typeset_EventManager: the text engine's static change events, made together on first use.
// Only the text-changed event is raised in the player (by the layout passes, heard by the input
// field); the others keep their raise operations for scripts.
struct Typeset_Typeset_EventManager
{
    ScriptingObject header;
};
struct Typeset_Typeset_EventManager_StaticFields
{
    Typeset_TextEventList* distanceFieldEvent;         // (object, object)
    Typeset_TextEventList* materialPropertyEvent;      // (bool, object), as the four below
    Typeset_TextEventList* fontPropertyEvent;
    Typeset_TextEventList* spriteAssetPropertyEvent;
    Typeset_TextEventList* textPropertyEvent;
    Typeset_TextEventList* dragAndDropMaterialEvent;   // (object, object, object)
    Typeset_TextEventList* textStylePropertyEvent;     // (bool)
    Typeset_TextEventList* colorGradientPropertyEvent; // (object)
    Typeset_TextEventList* settingsPropertyEvent;      // ()
    Typeset_TextEventList* resourceLoadEvent;          // ()
    Typeset_TextEventList* canvasTextPropertyEvent;    // (bool, object)
    Typeset_TextEventList* preRenderObjectEvent;       // ()
    Typeset_TextEventList* textChangedEvent;           // (object): the text object
};
VO2ROD_DECLARE_CLASS(Typeset_Typeset_EventManager);

Typeset_Typeset_EventManager_StaticFields* Typeset_EventManager_Events();

void Typeset_EventManager_RaiseDistanceFieldEvent(ScriptingObject* sender, ScriptingObject* arguments);
void Typeset_EventManager_RaiseMaterialPropertyChanged(bool isChanged, ScriptingObject* material);
void Typeset_EventManager_RaiseFontPropertyChanged(bool isChanged, ScriptingObject* font);
void Typeset_EventManager_RaiseSpriteAssetPropertyChanged(bool isChanged, ScriptingObject* spriteAsset);
void Typeset_EventManager_RaiseTextPropertyChanged(bool isChanged, ScriptingObject* text);
void Typeset_EventManager_RaiseDragAndDropMaterial(ScriptingObject* target, ScriptingObject* current,
                                                   ScriptingObject* dropped);
void Typeset_EventManager_RaiseTextStylePropertyChanged(bool isChanged);
void Typeset_EventManager_RaiseColorGradientPropertyChanged(ScriptingObject* gradient);
void Typeset_EventManager_RaiseSettingsPropertyChanged();
void Typeset_EventManager_RaiseResourceLoaded();
void Typeset_EventManager_RaiseCanvasTextPropertyChanged(bool isChanged, ScriptingObject* text);
void Typeset_EventManager_RaisePreRenderObject();
void Typeset_EventManager_RaiseTextChanged(ScriptingObject* text);
