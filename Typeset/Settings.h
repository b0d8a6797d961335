#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "Typeset/LineBreakingRules.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/TextAsset.h"
#include "VuruzEngine/CoreModule/Vector2.h"

struct Typeset_TYP_FontAsset;
struct Typeset_TYP_SpriteAsset;
struct Typeset_TYP_StyleSheet;

// Typeset.TYP_Settings: the project's text settings asset, loaded from the resources on first use
// and looked for again while it is missing. The class sets no defaults of its own.
struct Typeset_TYP_Settings
{
    VuruzEngine_ScriptableObject base;
#define TYP_SETTING(type, name, managed) type name;
#include "Typeset/SettingsFieldList.inc"
    Typeset_LineBreakingRules* lineBreakingRules;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Settings);
VO2ROD_MANAGED_TYPE(Typeset_TYP_Settings*, "Typeset.TYP_Settings", Typeset_TYP_Settings);

struct Typeset_TYP_Settings_StaticFields
{
    Typeset_TYP_Settings* s_Instance;
};

Typeset_TYP_Settings* TYP_Settings_New();
// The loaded asset, null while there is none (every call then tries the load again).
Typeset_TYP_Settings* TYP_Settings_get_instance();
// Stores only an asset the load found.
Typeset_TYP_Settings* TYP_Settings_LoadDefaultSettings();
#define TYP_SETTING(type, name, managed) type TYP_Settings_get_##name();
#include "Typeset/SettingsFieldList.inc"
void TYP_Settings_set_settingsRevision(int32_t value);
// Built from the two character assets on first request; a missing asset gives an empty set.
Typeset_LineBreakingRules* TYP_Settings_get_lineBreakingRules();
void TYP_Settings_BuildLineBreakingRules();
ManagedDictionary<int32_t, System_Char>* TYP_Settings_BuildCharacterSet(VuruzEngine_TextAsset* asset);
// Forgets the loaded asset.
void TYP_Settings_ResetForTests();
