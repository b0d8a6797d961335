#include "UI/Layout/DelayedSetDirtyRoutine.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/Layout/LayoutGroup.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_LayoutGroup_DelayedSetDirtyRoutine Routine;

ScriptingObject* Routine_get_Current(Routine* self)
{
    return self->m_Current;
}

void Routine_Reset(Routine*)
{
    RaiseCorlibException("System", "NotSupportedException", nullptr);
}
} // namespace

Routine* DelayedSetDirtyRoutine_New(VuruzEngine_RectTransform* rectTransform)
{
    Routine* routine = vo2rod_collections::NewObject<Routine>(VO2ROD_CLASS(VuruzEngine_UI_LayoutGroup_DelayedSetDirtyRoutine));
    routine->rectTransform = rectTransform;
    return routine;
}

bool DelayedSetDirtyRoutine_MoveNext(Routine* self)
{
    const int32_t state = self->m_State;
    self->m_State = -1;
    if (state == 0)
    {
        // Yielding null: the runner resumes it in the next frame.
        self->m_Current = nullptr;
        if (!self->m_Disposing)
            self->m_State = 1;
        return true;
    }
    if (state == 1)
        LayoutRebuilder_MarkLayoutForRebuild(self->rectTransform);
    return false;
}

void DelayedSetDirtyRoutine_Dispose(Routine* self)
{
    self->m_Disposing = true;
    self->m_State = -1;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_LayoutGroup_DelayedSetDirtyRoutine, VUZ_UI_LIBRARY_IMAGE, "", "DelayedSetDirtyRoutine",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_LayoutGroup));
    builder.Interface("System.Collections.IEnumerator");
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_State, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Current, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Disposing, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(rectTransform, "VuruzEngine.RectTransform", kFieldAttrPublic);
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("MoveNext", DelayedSetDirtyRoutine_MoveNext, "System.Boolean", "", member);
    VO2ROD_METHOD("get_Current", Routine_get_Current, "System.Object", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", Routine_Reset, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", DelayedSetDirtyRoutine_Dispose, "System.Void", "", member);
VO2ROD_CLASS_END()
