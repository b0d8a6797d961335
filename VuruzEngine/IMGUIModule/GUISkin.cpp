#include "VuruzEngine/IMGUIModule/GUISkin.h"
#include <string>
#include "Modules/IMGUI/GUISkinStyleNames.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
typedef VuruzEngine_GUISkin Skin;
typedef ManagedDictionary<ScriptingString*, ScriptingObject*> StyleTable;

// Box, button, toggle, label, window, text field, text area, then the rest in slot order.
constexpr int kBuildOrder[kGUISkinStyleCount] = {0, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

VuruzEngine_GUISkin_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_GUISkin));
    return VO2ROD_STATICS(VuruzEngine_GUISkin);
}

bool Alive(Skin* skin)
{
    return EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(skin));
}

ScriptingObject* Text(const std::string& text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text.c_str()));
}

// The ordinal case-insensitive comparer folds both sides to upper case, so folded keys compare
// ordinally the same way.
ScriptingString* Key(ScriptingString* name)
{
    return String_ToUpperInvariant(name);
}

void Enter(StyleTable* table, ScriptingString* name, GUIStyleObject* style)
{
    Dictionary_set_Item(table, Key(name), reinterpret_cast<ScriptingObject*>(style));
}

void BuildStyleCache(Skin* self)
{
    for (int slot : kBuildOrder)
        if (self->m_Styles[slot] == nullptr)
            self->m_Styles[slot] = GUIStyle_New();
    StyleTable* table = Dictionary_New<ScriptingString*, ScriptingObject*>();
    self->m_Styles_ByName = table;
    for (int slot : kBuildOrder)
    {
        ScriptingString* name = scripting_string_new(kGUISkinStyles[slot].name);
        Enter(table, name, self->m_Styles[slot]);
        GUIStyle_set_name(self->m_Styles[slot], name);
    }
    if (self->m_CustomStyles != nullptr)
    {
        const int32_t count = scripting_array_length32(self->m_CustomStyles);
        for (int32_t i = 0; i < count; ++i)
        {
            GUIStyleObject* style = *static_cast<GUIStyleObject**>(
                scripting_array_element_address(self->m_CustomStyles, sizeof(GUIStyleObject*), i));
            if (style != nullptr)
                Enter(table, GUIStyle_get_name(style), style);
        }
    }
    GUIStyleObject* error = GUISkin_get_error();
    GUIStyle_set_stretchHeight(error, true);
    GUIStyleState_SetTextColor(GUIStyle_get_normal(error), VuruzEngine_Color{1.0f, 0.0f, 0.0f, 1.0f});
}

void Ctor(Skin* self)
{
    self->m_Settings = GUISettings_New();
    ScriptableObject_ctor(&self->base);
    self->m_CustomStyles = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GUIStyle), sizeof(GUIStyleObject*), 1);
}

void OnEnable(Skin* self)
{
    GUISkin_Apply(self);
}
} // namespace

VuruzEngine_GUISkin* GUISkin_New()
{
    Skin* skin = reinterpret_cast<Skin*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_GUISkin)));
    Ctor(skin);
    return skin;
}

GUIStyleObject* GUISkin_GetSlot(VuruzEngine_GUISkin* self, GUISkinSlot slot)
{
    // GUI.skin is null for a pass whose default skin is missing.
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self->m_Styles[slot];
}

void GUISkin_SetSlot(VuruzEngine_GUISkin* self, GUISkinSlot slot, GUIStyleObject* style)
{
    self->m_Styles[slot] = style;
    GUISkin_Apply(self);
}

void GUISkin_set_font(VuruzEngine_GUISkin* self, ScriptingObject* font)
{
    self->m_Font = font;
    if (EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(Statics()->current),
                                 reinterpret_cast<VuruzEngine_Object*>(self)))
        GUIStyle_SetDefaultFont(font);
    GUISkin_Apply(self);
}

void GUISkin_set_customStyles(VuruzEngine_GUISkin* self, ScriptingArray* styles)
{
    self->m_CustomStyles = styles;
    GUISkin_Apply(self);
}

void GUISkin_Apply(VuruzEngine_GUISkin* self)
{
    if (self->m_CustomStyles == nullptr)
        Debug_Log(Text("The skin has no custom style array; only its built-in styles are entered"));
    BuildStyleCache(self);
}

void GUISkin_MakeCurrent(VuruzEngine_GUISkin* self)
{
    VuruzEngine_GUISkin_StaticFields* statics = Statics();
    statics->current = self;
    GUIStyle_SetDefaultFont(self->m_Font);
    if (statics->m_SkinChanged != nullptr)
    {
        ScriptingObject* exception = nullptr;
        ManagedDelegate::Invoke(reinterpret_cast<System_MulticastDelegate*>(statics->m_SkinChanged), nullptr, &exception);
        if (exception != nullptr)
            scripting_raise_exception(exception);
    }
}

GUIStyleObject* GUISkin_FindStyle(VuruzEngine_GUISkin* self, ScriptingString* name)
{
    if (!Alive(self))
    {
        Debug_LogError(Text("GUISkin is NULL"));
        return nullptr;
    }
    if (self->m_Styles_ByName == nullptr)
        BuildStyleCache(self);
    ScriptingObject* style = nullptr;
    if (name == nullptr || !Dictionary_TryGetValue(self->m_Styles_ByName, Key(name), &style))
        return nullptr;
    return reinterpret_cast<GUIStyleObject*>(style);
}

GUIStyleObject* GUISkin_GetStyle(VuruzEngine_GUISkin* self, ScriptingString* name)
{
    if (GUIStyleObject* style = GUISkin_FindStyle(self, name))
        return style;
    VuruzEngine_Event* current = Event_get_current();
    const std::string type =
        current != nullptr ? scripting_string_to_utf8(Event_ToString(current)) : std::string("<no event>");
    const std::string skinName =
        Alive(self) ? scripting_string_to_utf8(EngineObject_get_name(&self->base.base)) : std::string("null");
    Debug_LogWarning(Text("Unable to find style '" + scripting_string_to_utf8(name) + "' in skin '" + skinName + "' " +
                          type));
    return GUISkin_get_error();
}

GUIStyleObject* GUISkin_get_error()
{
    VuruzEngine_GUISkin_StaticFields* statics = Statics();
    if (statics->ms_Error == nullptr)
    {
        statics->ms_Error = GUIStyle_New();
        GUIStyle_set_name(statics->ms_Error, scripting_string_new("StyleNotFoundError"));
    }
    return statics->ms_Error;
}

VuruzEngine_GUISkin* GUISkin_get_current()
{
    return Statics()->current;
}

void GUISkin_ClearRoots()
{
    VuruzEngine_GUISkin_StaticFields* statics = Statics();
    statics->current = nullptr;
    statics->ms_Error = nullptr;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUISkin, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUISkin",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable)
    // The font and the styles are what a stored skin holds.
    VO2ROD_FIELD(m_Font, "VuruzEngine.Font", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    for (size_t slot = 0; slot < kGUISkinStyleCount; ++slot)
    {
        builder.Field(kGUISkinStyles[slot].field, "VuruzEngine.GUIStyle",
                      static_cast<uint32_t>(offsetof(ThisStruct, m_Styles) + slot * sizeof(GUIStyleObject*)),
                      kFieldAttrPrivate);
        builder.FieldAttribute("VuruzEngine.SerializeField");
    }
    VO2ROD_FIELD(m_CustomStyles, "VuruzEngine.GUIStyle[]", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Settings, "VuruzEngine.GUISettings", kFieldAttrPrivate);
    builder.Field("m_Styles", "System.Collections.Generic.Dictionary`2<System.String,System.Object>",
                  static_cast<uint32_t>(offsetof(ThisStruct, m_Styles_ByName)), kFieldAttrPrivate | kFieldAttrNotSerialized);
    typedef VuruzEngine_GUISkin_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, ms_Error, "VuruzEngine.GUIStyle", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, m_SkinChanged, "System.Action",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, current, "VuruzEngine.GUISkin", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // The engine's enable message for the asset.
    VO2ROD_METHOD("OnEnable", OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Apply", GUISkin_Apply, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("FindStyle", GUISkin_FindStyle, "VuruzEngine.GUIStyle", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("GetStyle", GUISkin_GetStyle, "VuruzEngine.GUIStyle", "System.String", kMethodAttrPublic);
VO2ROD_CLASS_END()
