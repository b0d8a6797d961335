#pragma once
#include "UI/Widgets/MaskableGraphic.h"

// Typeset.TYP_SelectionCaret: the graphic of the input field's caret object. The input field fills its
// canvas renderer with the caret and selection quads itself, so the graphic draws nothing of its own.
struct Typeset_TYP_SelectionCaret
{
    VuruzEngine_UI_MaskableGraphic base;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_SelectionCaret);

void TYP_SelectionCaret_ctor(Typeset_TYP_SelectionCaret* self);
// Empty: a rebuild of the graphic would otherwise replace the input field's mesh with an empty quad set.
void TYP_SelectionCaret_UpdateGeometry(Typeset_TYP_SelectionCaret* self);
