/*
 * Implements one look of a style as an object around an engine record, which it either owns or
 * borrows. The plain constructor asks the engine for a new record, while GUIStyleState_NewOver
 * wraps an address inside a style's record. The source style field marks the difference, and the
 * finalizer relies on it.
 */
#include "VuruzEngine/IMGUIModule/GUIStyleState.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

static_assert(offsetof(VuruzEngine_GUIStyleState, m_Ptr) == sizeof(ScriptingObject),
              "the engine reads the record's address from the first field");

void GUIStyleState_ctor(VuruzEngine_GUIStyleState* self)
{
    self->m_Ptr = Binding::GUIStyleState_Init::Call();
    self->m_SourceStyle = nullptr;
}

// Skips GUIStyleState_ctor on purpose: that would create a record whose address is then
// overwritten and lost. The source style must not be null here, or the finalizer would release
// memory that belongs to a style.
VuruzEngine_GUIStyleState* GUIStyleState_NewOver(VuruzEngine_GUIStyle* sourceStyle, intptr_t source)
{
    VuruzEngine_GUIStyleState* state =
        vo2rod_collections::NewObject<VuruzEngine_GUIStyleState>(VO2ROD_CLASS(VuruzEngine_GUIStyleState));
    state->m_Ptr = source;
    state->m_SourceStyle = sourceStyle;
    return state;
}

// On a borrowed record this changes the style itself, not a copy.
void GUIStyleState_SetTextColor(VuruzEngine_GUIStyleState* self, VuruzEngine_Color color)
{
    Binding::GUIStyleState_set_textColor_Injected::Call(&self->header, &color);
}

void GUIStyleState_Finalize(VuruzEngine_GUIStyleState* self)
{
    // A state inside a style belongs to the style's record.
    if (self->m_SourceStyle == nullptr && self->m_Ptr != 0)
    {
        // The engine takes the object and reads the address from it, so m_Ptr may be cleared only
        // afterwards.
        Binding::GUIStyleState_Cleanup::Call(&self->header);
        self->m_Ptr = 0;
    }
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUIStyleState, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIStyleState",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout | kTypeAttrSerializable)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_SourceStyle, "VuruzEngine.GUIStyle", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", GUIStyleState_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finalize", GUIStyleState_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("set_textColor", GUIStyleState_SetTextColor, "System.Void", "VuruzEngine.Color",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
