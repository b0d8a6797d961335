#pragma once
#include "UI/EventSystems/UIBehaviour.h"

// VuruzEngine.UI.BaseVertexEffect and VuruzEngine.UI.IVertexModifier: the vertex-list effect forms
// that mesh effects replaced. Declared so that old scripts still resolve; nothing calls them.
struct VuruzEngine_UI_BaseVertexEffect
{
    VuruzEngine_EventSystems_UIBehaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_BaseVertexEffect);
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_IVertexModifier);
