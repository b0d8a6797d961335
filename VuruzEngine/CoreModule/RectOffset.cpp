/*
 * Wraps an engine object that holds four edge offsets. The managed object keeps only the native
 * address and a reference to the style it may come from; reads, writes, sums and Remove all go to
 * the engine with the managed object as argument. A null sourceStyle means that this object owns
 * the native one and has to free it, while any other value means it is borrowed. Destroy and the
 * finaliser both decide by that field.
 */
#include "VuruzEngine/CoreModule/RectOffset.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(offsetof(VuruzEngine_RectOffset, nativePtr) == sizeof(ScriptingObject),
              "the engine reads the offset's address from the first field");

namespace
{
// The parameterless constructor, registered by name for the managed-field transfer.
void DefaultCtor(VuruzEngine_RectOffset* self)
{
    RectOffset_ctor(self);
}
} // namespace

void RectOffset_ctor(VuruzEngine_RectOffset* self)
{
    // Pairs with RectOffset_InternalDestroy: the null sourceStyle set next marks the new native
    // object as owned, so that it gets freed later.
    self->nativePtr = Binding::RectOffset_InternalCreate::Call();
    self->sourceStyle = nullptr;
}

void RectOffset_ctor(VuruzEngine_RectOffset* self, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    // Has to come first, because the setters act on the native object that this call creates.
    RectOffset_ctor(self);
    RectOffset_set_left(self, left);
    RectOffset_set_right(self, right);
    RectOffset_set_top(self, top);
    RectOffset_set_bottom(self, bottom);
}

void RectOffset_ctor(VuruzEngine_RectOffset* self, ScriptingObject* sourceStyle, intptr_t source)
{
    // Nothing is created here; the given address is borrowed from the style. Passing null for
    // sourceStyle would instead hand over ownership, and Destroy would free the address.
    self->sourceStyle = sourceStyle;
    self->nativePtr = source;
}

void RectOffset_Destroy(VuruzEngine_RectOffset* self)
{
    if (self->nativePtr == 0)
        return;
    // A style's offset may lie inside the style's own engine object: only the style frees it.
    if (self->sourceStyle == nullptr)
        Binding::RectOffset_InternalDestroy::Call(self->nativePtr);
    // Cleared for owned and borrowed offsets alike, so a second Destroy, or the finaliser after an
    // explicit one, returns at the first test and frees nothing twice.
    self->nativePtr = 0;
}

// For a borrowed offset this does nothing at all, whereas an explicit Destroy still drops the
// address.
void RectOffset_Finalize(VuruzEngine_RectOffset* self)
{
    // A style's offsets live as long as the style: freeing them here would leave it dangling.
    if (self->sourceStyle == nullptr)
        RectOffset_Destroy(self);
    // System.Object's finaliser, the base, does nothing.
}

// No value is cached on the managed side: each read asks the engine, so a change made there shows
// up at once.
int32_t RectOffset_get_left(VuruzEngine_RectOffset* self) { return Binding::RectOffset_get_left::Call(&self->header); }
void RectOffset_set_left(VuruzEngine_RectOffset* self, int32_t value) { Binding::RectOffset_set_left::Call(&self->header, value); }
int32_t RectOffset_get_right(VuruzEngine_RectOffset* self) { return Binding::RectOffset_get_right::Call(&self->header); }
void RectOffset_set_right(VuruzEngine_RectOffset* self, int32_t value) { Binding::RectOffset_set_right::Call(&self->header, value); }
int32_t RectOffset_get_top(VuruzEngine_RectOffset* self) { return Binding::RectOffset_get_top::Call(&self->header); }
void RectOffset_set_top(VuruzEngine_RectOffset* self, int32_t value) { Binding::RectOffset_set_top::Call(&self->header, value); }
int32_t RectOffset_get_bottom(VuruzEngine_RectOffset* self) { return Binding::RectOffset_get_bottom::Call(&self->header); }
void RectOffset_set_bottom(VuruzEngine_RectOffset* self, int32_t value) { Binding::RectOffset_set_bottom::Call(&self->header, value); }

int32_t RectOffset_get_horizontal(VuruzEngine_RectOffset* self)
{
    return Binding::RectOffset_get_horizontal::Call(&self->header);
}

int32_t RectOffset_get_vertical(VuruzEngine_RectOffset* self)
{
    return Binding::RectOffset_get_vertical::Call(&self->header);
}

VuruzEngine_Rect RectOffset_Remove(VuruzEngine_RectOffset* self, VuruzEngine_Rect rect)
{
    // The engine gets the addresses of two locals, the by-value rect and this result, so the
    // caller's rectangle is not altered.
    VuruzEngine_Rect result = Rect_get_zero();
    Binding::RectOffset_Remove_Injected::Call(&self->header, &rect, &result);
    return result;
}

ScriptingString* RectOffset_ToString(VuruzEngine_RectOffset* self)
{
    // Collected into an array first because boxing needs the address of each integer; the order
    // left, right, top, bottom matches {0} to {3}.
    const int32_t values[] = {RectOffset_get_left(self), RectOffset_get_right(self), RectOffset_get_top(self),
                              RectOffset_get_bottom(self)};
    ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 4);
    for (uintptr_t i = 0; i < 4; ++i)
        *static_cast<ScriptingObject**>(scripting_array_element_address(args, sizeof(ScriptingObject*), i)) =
            scripting_value_box(VO2ROD_CLASS(System_Int32), &values[i]);
    return FormatHelper_Format(scripting_string_new("RectOffset (l:{0} r:{1} t:{2} b:{3})"), args);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_RectOffset, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "RectOffset",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(nativePtr, "System.IntPtr", kFieldAttrFamily);
    VO2ROD_FIELD(sourceStyle, "System.Object", kFieldAttrPrivate);
    // Found by name: the managed-field transfer constructs missing offsets, and the collector runs
    // the finaliser.
    VO2ROD_METHOD(".ctor", DefaultCtor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // Without this entry an owned native object would be freed only by an explicit Destroy.
    VO2ROD_METHOD("Finalize", RectOffset_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", RectOffset_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
