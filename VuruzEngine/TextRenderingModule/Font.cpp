/*
 * Wraps the engine's font object. Queries go straight to internal calls, while a texture rebuild
 * is announced through Font_InvokeTextureRebuilt_Internal, which runs the static handlers shared
 * by all fonts and then the one callback held by the font itself. Adding and removing static
 * handlers replaces the shared delegate with an atomic exchange, because several threads may do so
 * at once.
 */
#include "VuruzEngine/TextRenderingModule/Font.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/TextRenderingModule/TextRenderingModuleImage.h"

namespace
{
ScriptingObjectPtr Self(VuruzEngine_Font* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}

System_MulticastDelegate* AsDelegate(VuruzEngine_FontAction* action)
{
    return reinterpret_cast<System_MulticastDelegate*>(action);
}

// Read, combine or remove, publish; again when another thread published in between.
void UpdateTextureRebuilt(VuruzEngine_FontAction* value, bool add)
{
    VuruzEngine_FontAction** field = &VO2ROD_STATICS(VuruzEngine_Font)->textureRebuilt;
    VuruzEngine_FontAction* current = __atomic_load_n(field, __ATOMIC_ACQUIRE);
    for (;;)
    {
        // Combine and Remove leave the current delegate as it is, so after a failed exchange the
        // result can simply be dropped. Removing the last handler gives null, which the field then
        // holds to mean that there are none.
        System_MulticastDelegate* next = add ? ManagedDelegate::Combine(AsDelegate(current), AsDelegate(value))
                                             : ManagedDelegate::Remove(AsDelegate(current), AsDelegate(value));
        // On failure the exchange puts the field's newest value into current, so the loop needs no
        // second load. If two threads add A and B to an empty field and A is published first, the
        // other exchange fails, current becomes A, and the next round publishes A and B together.
        // Without the comparison, A would be lost.
        if (__atomic_compare_exchange_n(field, &current, reinterpret_cast<VuruzEngine_FontAction*>(next), false,
                                        __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return;
    }
}

// Invoke returns an exception through the slot; raising it again ends the notification, so a
// static handler that fails keeps the font's own callback from running.
void InvokeOrRaise(System_MulticastDelegate* handlers, void** arguments)
{
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(handlers, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

template <typename S>
void DescribeNothing(ClassBuilder&)
{
}
} // namespace

void Font_ctor(VuruzEngine_Font* self)
{
    // The managed object already exists; this makes its engine counterpart, with null as the
    // second argument.
    Binding::Font_Internal_CreateFont::Call(Self(self), nullptr);
}

ScriptingObject* Font_get_material(VuruzEngine_Font* self)
{
    return Binding::Font_get_material::Call(Self(self));
}

bool Font_get_dynamic(VuruzEngine_Font* self)
{
    return Binding::Font_get_dynamic::Call(Self(self)) != 0;
}

int32_t Font_get_fontSize(VuruzEngine_Font* self)
{
    return Binding::Font_get_fontSize::Call(Self(self));
}

bool Font_HasCharacter(VuruzEngine_Font* self, uint16_t c)
{
    // The UTF-16 unit is widened without a sign, so 0xFFFF goes out as 65535. A character outside
    // the basic plane takes two units and cannot be asked for in one call.
    return Binding::Font_HasCharacter::Call(Self(self), int32_t(c)) != 0;
}

void Font_add_textureRebuilt(VuruzEngine_FontAction* value)
{
    UpdateTextureRebuilt(value, true);
}

void Font_remove_textureRebuilt(VuruzEngine_FontAction* value)
{
    UpdateTextureRebuilt(value, false);
}

void Font_InvokeTextureRebuilt_Internal(VuruzEngine_Font* font)
{
    // One load takes a snapshot of the handlers: one added or removed while they run counts from
    // the next rebuild. Null means nobody has subscribed.
    VuruzEngine_FontAction* handlers = __atomic_load_n(&VO2ROD_STATICS(VuruzEngine_Font)->textureRebuilt, __ATOMIC_ACQUIRE);
    if (handlers != nullptr)
    {
        void* arguments[] = {font};
        InvokeOrRaise(AsDelegate(handlers), arguments);
    }
    // Tested only after the static handlers have run, so they are called even with a null font,
    // before the exception is raised.
    if (font == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object.");
    // This delegate takes no parameters, hence the null argument array. A font without a callback
    // is normal and is passed over.
    if (font->m_FontTextureRebuildCallback != nullptr)
        InvokeOrRaise(&font->m_FontTextureRebuildCallback->base, nullptr);
}

VO2ROD_GENERIC_INSTANCE(VuruzEngine_FontAction, VuruzEngine_FontAction, VO2ROD_CORLIB, "System", "Action`1",
                        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, "VuruzEngine.Font",
                        DescribeNothing)

VO2ROD_CLASS_BEGIN(VuruzEngine_Font_FontTextureRebuildCallback, VUZ_TEXT_RENDERING_MODULE_IMAGE, "",
                   "FontTextureRebuildCallback", VO2ROD_DEF(System_MulticastDelegate),
                   kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Font));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Font, VUZ_TEXT_RENDERING_MODULE_IMAGE, "VuruzEngine", "Font", VO2ROD_DEF(VuruzEngine_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_FontTextureRebuildCallback, "VuruzEngine.Font/FontTextureRebuildCallback", kFieldAttrPrivate);
    // Static, so one handler list serves every font, unlike the callback field above, which
    // belongs to a single font.
    VO2ROD_STATIC_FIELD(VuruzEngine_Font_StaticFields, textureRebuilt, "System.Action`1<VuruzEngine.Font>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // The special-name flag marks property and event accessors in metadata, so HasCharacter, an
    // ordinary method, is registered without it.
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Font_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_material", Font_get_material, "VuruzEngine.Object", "", kProperty);
    VO2ROD_METHOD("get_dynamic", Font_get_dynamic, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("get_fontSize", Font_get_fontSize, "System.Int32", "", kProperty);
    VO2ROD_METHOD("HasCharacter", Font_HasCharacter, "System.Boolean", "System.Char", kMethodAttrPublic);
    VO2ROD_METHOD("add_textureRebuilt", Font_add_textureRebuilt, "System.Void", "System.Action`1<VuruzEngine.Font>",
                  kProperty | kMethodAttrStatic);
    VO2ROD_METHOD("remove_textureRebuilt", Font_remove_textureRebuilt, "System.Void",
                  "System.Action`1<VuruzEngine.Font>", kProperty | kMethodAttrStatic);
    VO2ROD_METHOD("InvokeTextureRebuilt_Internal", Font_InvokeTextureRebuilt_Internal, "System.Void",
                  "VuruzEngine.Font", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
