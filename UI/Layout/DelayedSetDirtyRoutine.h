#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// The routine a layout group starts when it is dirtied inside the layout pass: it waits one frame,
// then marks the rect for rebuild, so the pass that is running is not re-entered.
struct VuruzEngine_UI_LayoutGroup_DelayedSetDirtyRoutine
{
    ScriptingObject header;
    int32_t m_State; // 0 fresh, 1 after the first resume, -1 finished
    ScriptingObject* m_Current;
    bool m_Disposing;
    VuruzEngine_RectTransform* rectTransform;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_LayoutGroup_DelayedSetDirtyRoutine);

VuruzEngine_UI_LayoutGroup_DelayedSetDirtyRoutine* DelayedSetDirtyRoutine_New(VuruzEngine_RectTransform* rectTransform);
bool DelayedSetDirtyRoutine_MoveNext(VuruzEngine_UI_LayoutGroup_DelayedSetDirtyRoutine* self);
void DelayedSetDirtyRoutine_Dispose(VuruzEngine_UI_LayoutGroup_DelayedSetDirtyRoutine* self);
