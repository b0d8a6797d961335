#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/ReusePool.h"

// VuruzEngine.UI.LayoutRebuilder: one queued layout root. Rebuilders are pooled and compare by their
// root's hash, so the registry holds at most one per root.
struct VuruzEngine_UI_LayoutRebuilder
{
    ScriptingObject header;
    VuruzEngine_RectTransform* m_ToRebuild;
    int32_t m_CachedHashFromTransform;
};

struct VuruzEngine_UI_LayoutRebuilder_StaticFields
{
    VuruzEngine_UI_ReusePool* s_Rebuilders;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_LayoutRebuilder);

// Queues the topmost root of the unbroken chain of enabled layout groups above rect; with no group
// above, rect itself when it carries an enabled controller, else nothing.
void LayoutRebuilder_MarkLayoutForRebuild(VuruzEngine_RectTransform* rect);
void LayoutRebuilder_ForceRebuildLayoutImmediate(VuruzEngine_RectTransform* layoutRoot);
void LayoutRebuilder_Initialize(VuruzEngine_UI_LayoutRebuilder* self, VuruzEngine_RectTransform* controller);
void LayoutRebuilder_Clear(VuruzEngine_UI_LayoutRebuilder* self);
// Only the layout stage does work: sizes bottom-up, then placement top-down, horizontal then vertical.
void LayoutRebuilder_Rebuild(VuruzEngine_UI_LayoutRebuilder* self, int32_t executing);
// Back to the pool.
void LayoutRebuilder_LayoutComplete(VuruzEngine_UI_LayoutRebuilder* self);
bool LayoutRebuilder_IsDestroyed(VuruzEngine_UI_LayoutRebuilder* self);
