#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Typeset/Style.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Typeset.TYP_StyleSheet: the project's styles by name hash. One sheet is the process-wide
// instance: the settings' default sheet, else the one among the resources.
struct Typeset_TYP_StyleSheet
{
    VuruzEngine_ScriptableObject base;
    ManagedList<Typeset_TYP_Style*>* styleList;
    ManagedDictionary<int32_t, Typeset_TYP_Style*>* styleDictionary;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_StyleSheet);
VO2ROD_MANAGED_TYPE(Typeset_TYP_StyleSheet*, "Typeset.TYP_StyleSheet", Typeset_TYP_StyleSheet);

struct Typeset_TYP_StyleSheet_StaticFields
{
    Typeset_TYP_StyleSheet* s_Instance;
};

Typeset_TYP_StyleSheet* TYP_StyleSheet_New();
// Null while no sheet exists (tried again at the next call).
Typeset_TYP_StyleSheet* TYP_StyleSheet_get_instance();
Typeset_TYP_StyleSheet* TYP_StyleSheet_LoadDefaultStyleSheet();
Typeset_TYP_Style* TYP_StyleSheet_GetStyle(int32_t hashCode);
// Refreshes every style; the first of two equal hashes wins.
void TYP_StyleSheet_LoadStyleDictionaryInternal(Typeset_TYP_StyleSheet* self);
void TYP_StyleSheet_UpdateStyleDictionaryKey(Typeset_TYP_StyleSheet* self, int32_t oldHash, int32_t newHash);
void TYP_StyleSheet_RefreshStyles();
void TYP_StyleSheet_ResetForTests();
