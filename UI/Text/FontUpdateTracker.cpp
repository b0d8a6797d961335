#include "UI/Text/FontUpdateTracker.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/CoreModule/UniqueList.h"

namespace
{
typedef VuruzEngine_UI_FontUpdateTracker_StaticFields Statics;

const UniqueListInstance s_TextSet{"VuruzEngine.UI.Text"};

Statics* TrackerStatics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_FontUpdateTracker));
    return VO2ROD_STATICS(VuruzEngine_UI_FontUpdateTracker);
}

void FontUpdateTracker_cctor()
{
    VO2ROD_STATICS(VuruzEngine_UI_FontUpdateTracker)->s_TrackedTexts =
        Dictionary_New<ScriptingObject*, ScriptingObject*>();
}

ScriptingObject* Object(const void* value)
{
    return static_cast<ScriptingObject*>(const_cast<void*>(value));
}

// Subscribing and unsubscribing each keep a delegate of their own, made once.
VuruzEngine_FontAction* Handler(VuruzEngine_FontAction*& cached)
{
    if (cached == nullptr)
        cached = reinterpret_cast<VuruzEngine_FontAction*>(ManagedDelegate::Create(
            VO2ROD_CLASS(VuruzEngine_FontAction), nullptr,
            scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_FontUpdateTracker), "RebuildForFont", 1)));
    return cached;
}

// The set of the text's font, null when it has none; font is left null when the text has no live font.
ScriptingObject* TextsOf(VuruzEngine_UI_Text* t, VuruzEngine_Font*& font)
{
    if (t == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    font = Text_get_font(t);
    if (UIComponentLookup_IsNull(font))
    {
        font = nullptr;
        return nullptr;
    }
    ScriptingObject* texts = nullptr;
    Dictionary_TryGetValue(TrackerStatics()->s_TrackedTexts, Object(font), &texts);
    return texts;
}
} // namespace

void FontUpdateTracker_TrackText(VuruzEngine_UI_Text* t)
{
    VuruzEngine_Font* font = nullptr;
    ScriptingObject* texts = TextsOf(t, font);
    if (font == nullptr)
        return;
    if (texts == nullptr)
    {
        Statics* statics = TrackerStatics();
        if (Dictionary_get_Count(statics->s_TrackedTexts) == 0)
            Font_add_textureRebuilt(Handler(statics->s_OnFontRebuilt));
        texts = Object(UniqueList_New(s_TextSet.Class()));
        Dictionary_Add(statics->s_TrackedTexts, Object(font), texts);
    }
    UniqueList_AddUnique(reinterpret_cast<VuruzEngine_UI_UniqueList*>(texts), Object(t));
}

void FontUpdateTracker_UntrackText(VuruzEngine_UI_Text* t)
{
    VuruzEngine_Font* font = nullptr;
    auto* set = reinterpret_cast<VuruzEngine_UI_UniqueList*>(TextsOf(t, font));
    if (set == nullptr)
        return;
    UniqueList_Remove(set, Object(t));
    if (UniqueList_get_Count(set) != 0)
        return;
    Statics* statics = TrackerStatics();
    Dictionary_Remove(statics->s_TrackedTexts, Object(font));
    if (Dictionary_get_Count(statics->s_TrackedTexts) == 0)
        Font_remove_textureRebuilt(Handler(statics->s_RebuildForFont));
}

void FontUpdateTracker_RebuildForFont(VuruzEngine_Font* f)
{
    ScriptingObject* texts = nullptr;
    if (!Dictionary_TryGetValue(TrackerStatics()->s_TrackedTexts, Object(f), &texts))
        return;
    auto* set = reinterpret_cast<VuruzEngine_UI_UniqueList*>(texts);
    for (int32_t i = 0; i < UniqueList_get_Count(set); ++i)
        Text_FontTextureChanged(reinterpret_cast<VuruzEngine_UI_Text*>(UniqueList_get_Item(set, i)));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_FontUpdateTracker, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "FontUpdateTracker",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    typedef VuruzEngine_UI_FontUpdateTracker_StaticFields Statics;
    const uint32_t privateStatic = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, s_TrackedTexts,
                        "System.Collections.Generic.Dictionary`2<System.Object,System.Object>", privateStatic);
    VO2ROD_STATIC_FIELD(Statics, s_OnFontRebuilt, "System.Action`1<VuruzEngine.Font>", privateStatic);
    VO2ROD_STATIC_FIELD(Statics, s_RebuildForFont, "System.Action`1<VuruzEngine.Font>", privateStatic);
    builder.ClassConstructor(&FontUpdateTracker_cctor);
    const uint32_t pubStatic = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("TrackText", FontUpdateTracker_TrackText, "System.Void", "VuruzEngine.UI.Text", pubStatic);
    VO2ROD_METHOD("RebuildForFont", FontUpdateTracker_RebuildForFont, "System.Void", "VuruzEngine.Font",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("UntrackText", FontUpdateTracker_UntrackText, "System.Void", "VuruzEngine.UI.Text", pubStatic);
VO2ROD_CLASS_END()
