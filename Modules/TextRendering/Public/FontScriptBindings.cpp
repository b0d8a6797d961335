/*
 * Implements the font calls that scripts make. The getters and Font_HasCharacter turn the
 * scripting receiver into its native Font and return a plain value or a wrapper, while
 * Font_Internal_CreateFont makes a new font and binds it to the receiver.
 */
#include "Modules/TextRendering/Public/Font.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"

// The native side of the font's internal calls. A null or destroyed receiver raises
// NullReferenceException.

// The rows' declarations, expanded here as Runtime/Export/InternalCallDeclarations.h does (this
// library sits below RuntimeExport, which links it): a definition whose signature drifts from its row
// fails to compile.
namespace InternalCalls
{
#define FONT_INTERNAL_CALL_DECLARE_Native(id) id##_Function id;
#define FONT_INTERNAL_CALL_DECLARE_Stub(id)
// The row's native column, Native or Stub, picks the declaring macro by token pasting: both kinds
// get the function type alias, but only Native rows get a function declaration.
#define INTERNAL_CALL(id, name, parameters, type, native) \
    using id##_Function = type;                           \
    FONT_INTERNAL_CALL_DECLARE_##native(id)
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef FONT_INTERNAL_CALL_DECLARE_Stub
#undef FONT_INTERNAL_CALL_DECLARE_Native
} // namespace InternalCalls

using TextRendering::Font;

ScriptingObjectPtr InternalCalls::Font_get_material(ScriptingObjectPtr self)
{
    Font& font = GetRequiredEngineObject<Font>(self);
    Object* material = font.m_DefaultMaterial.Dereference();
    // A reference that is empty or leads to an object of another type gives null instead of a
    // wrapper.
    return material != nullptr && material->IsDerivedFrom(Material::GetStaticType())
               ? GetOrCreateScriptingWrapper(material)
               : nullptr;
}

ScriptingBool InternalCalls::Font_get_dynamic(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Font>(self).IsDynamic() ? 1 : 0;
}

int32_t InternalCalls::Font_get_fontSize(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Font>(self).m_FontSize;
}

ScriptingBool InternalCalls::Font_HasCharacter(ScriptingObjectPtr self, int32_t code)
{
    // A negative code wraps round in the cast: -1 is looked up as 4294967295.
    return GetRequiredEngineObject<Font>(self).HasCharacter(static_cast<uint32_t>(code)) ? 1 : 0;
}

void InternalCalls::Font_Internal_CreateFont(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Object* object = Produce(&TypeRecords::Font, &TypeRecords::Font, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return;
    Font& font = *static_cast<Font*>(object);
    font.ResetFields();
    font.AwakeFromLoad(kAwakeFromLoadInactive);
    font.SetName(name != nullptr ? scripting_string_to_utf8(name).c_str() : "");
    // Bound last, when the font has its fields reset, is awake and has its name. Without a
    // receiver the font is still created but stays unbound.
    if (self != nullptr)
        BindScriptingWrapper(self, &font);
}
