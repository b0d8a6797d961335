#include "Typeset/Settings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/FontAsset.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/StyleSheet.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ResourcesGeneric.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

typedef Typeset_TYP_Settings Settings;

namespace
{
Typeset_TYP_Settings_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_Settings));
    return VO2ROD_STATICS(Typeset_TYP_Settings);
}

bool Alive(const void* object)
{
    return EngineObject_op_Implicit(static_cast<VuruzEngine_Object*>(const_cast<void*>(object)));
}

Settings* Load()
{
    return Resources_Load<Settings>(scripting_string_new(kTYPSettingsResourcePath));
}

void Ctor(Settings* self)
{
    ScriptableObject_ctor(&self->base);
}

ScriptingString* GetVersion()
{
    return scripting_string_new(kTYPSettingsVersion);
}

Settings* GetSettings()
{
    return TYP_Settings_get_instance();
}

Typeset_TYP_FontAsset* GetFontAsset()
{
    Settings* settings = TYP_Settings_get_instance();
    return settings != nullptr ? settings->defaultFontAsset : nullptr;
}

Typeset_TYP_SpriteAsset* GetSpriteAsset()
{
    Settings* settings = TYP_Settings_get_instance();
    return settings != nullptr ? settings->defaultSpriteAsset : nullptr;
}

Typeset_TYP_StyleSheet* GetStyleSheet()
{
    Settings* settings = TYP_Settings_get_instance();
    return settings != nullptr ? settings->defaultStyleSheet : nullptr;
}
} // namespace

Typeset_TYP_Settings* TYP_Settings_New()
{
    // As the engine makes assets, so that the native object exists before the constructor runs.
    return ScriptableObject_CreateInstance<Settings>();
}

Typeset_TYP_Settings* TYP_Settings_get_instance()
{
    Typeset_TYP_Settings_StaticFields* statics = Statics();
    if (!Alive(statics->s_Instance))
        statics->s_Instance = Load();
    return statics->s_Instance;
}

Typeset_TYP_Settings* TYP_Settings_LoadDefaultSettings()
{
    Typeset_TYP_Settings_StaticFields* statics = Statics();
    if (!Alive(statics->s_Instance))
        if (Settings* loaded = Load())
            statics->s_Instance = loaded;
    return statics->s_Instance;
}

// Without an asset every getter answers its zero value rather than failing: text made before the
// settings exist (tools, tests) then simply gets no defaults.
#define TYP_SETTING(type, name, managed)                                                                            \
    type TYP_Settings_get_##name()                                                                                 \
    {                                                                                                              \
        Settings* settings = TYP_Settings_get_instance();                                                          \
        if (settings == nullptr)                                                                                   \
            return {};                                                                                             \
        return settings->name;                                                                                     \
    }
#include "Typeset/SettingsFieldList.inc"

void TYP_Settings_set_settingsRevision(int32_t value)
{
    if (Settings* settings = TYP_Settings_get_instance())
        settings->settingsRevision = value;
}

Typeset_LineBreakingRules* TYP_Settings_get_lineBreakingRules()
{
    Settings* settings = TYP_Settings_get_instance();
    if (settings == nullptr)
        return nullptr;
    if (settings->lineBreakingRules == nullptr)
        TYP_Settings_BuildLineBreakingRules();
    return settings->lineBreakingRules;
}

void TYP_Settings_BuildLineBreakingRules()
{
    Settings* settings = TYP_Settings_get_instance();
    if (settings == nullptr)
        return;
    if (settings->lineBreakingRules == nullptr)
        settings->lineBreakingRules = LineBreakingRules_New();
    settings->lineBreakingRules->leadingCharacters = TYP_Settings_BuildCharacterSet(settings->leadingCharactersAsset);
    settings->lineBreakingRules->followingCharacters =
        TYP_Settings_BuildCharacterSet(settings->followingCharactersAsset);
}

ManagedDictionary<int32_t, System_Char>* TYP_Settings_BuildCharacterSet(VuruzEngine_TextAsset* asset)
{
    auto* set = Dictionary_New<int32_t, System_Char>();
    // A missing asset is an empty set: the rules then allow a break after every ideograph.
    if (!Alive(asset))
        return set;
    ScriptingString* text = TextAsset_get_text(asset);
    if (text == nullptr)
        return set;
    const uint16_t* units = scripting_string_chars(text);
    const int32_t length = scripting_string_length(text);
    for (int32_t i = 0; i < length; ++i)
        if (!Dictionary_ContainsKey(set, static_cast<int32_t>(units[i])))
            Dictionary_Add(set, static_cast<int32_t>(units[i]), System_Char{units[i]});
    return set;
}

void TYP_Settings_ResetForTests()
{
    Statics()->s_Instance = nullptr;
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_Settings, VUZ_TYPESET_IMAGE, "Typeset", "TYP_Settings",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic | kTypeAttrSerializable)
#define TYP_SETTING(type, name, managed)                                                                           \
    VO2ROD_FIELD(name, managed, kFieldAttrPrivate);                                                                \
    builder.FieldAttribute("VuruzEngine.SerializeField");
#include "Typeset/SettingsFieldList.inc"
    (void)ListRecords<Typeset_TYP_FontAsset*>::ListClass();
    VO2ROD_FIELD(lineBreakingRules, "Typeset.LineBreakingRules", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_STATIC_FIELD(Typeset_TYP_Settings_StaticFields, s_Instance, "Typeset.TYP_Settings",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_instance", TYP_Settings_get_instance, "Typeset.TYP_Settings", "", shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("LoadDefaultSettings", TYP_Settings_LoadDefaultSettings, "Typeset.TYP_Settings", "", shared);
#define TYP_SETTING(type, name, managed)                                                                           \
    VO2ROD_METHOD("get_" #name, TYP_Settings_get_##name, managed, "", shared | kMethodAttrSpecialName);
#include "Typeset/SettingsFieldList.inc"
    VO2ROD_METHOD("set_settingsRevision", TYP_Settings_set_settingsRevision, "System.Void", "System.Int32",
                  shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_lineBreakingRules", TYP_Settings_get_lineBreakingRules, "Typeset.LineBreakingRules", "",
                  shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("BuildLineBreakingRules", TYP_Settings_BuildLineBreakingRules, "System.Void", "", shared);
    VO2ROD_METHOD("GetCharacters", TYP_Settings_BuildCharacterSet,
                  "System.Collections.Generic.Dictionary`2<System.Int32,System.Char>", "VuruzEngine.TextAsset", shared);
    VO2ROD_METHOD("get_version", GetVersion, "System.String", "", shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetSettings", GetSettings, "Typeset.TYP_Settings", "", shared);
    VO2ROD_METHOD("GetFontAsset", GetFontAsset, "Typeset.TYP_FontAsset", "", shared);
    VO2ROD_METHOD("GetSpriteAsset", GetSpriteAsset, "Typeset.TYP_SpriteAsset", "", shared);
    VO2ROD_METHOD("GetStyleSheet", GetStyleSheet, "Typeset.TYP_StyleSheet", "", shared);
VO2ROD_CLASS_END()
