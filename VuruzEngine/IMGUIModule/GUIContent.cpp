/*
 * Builds control contents and keeps a few shared ones, so that a control drawn from plain text
 * needs no new object per call. Access to the shared contents goes through Statics(), which first
 * makes sure the class constructor has created them. GUIContent_Temp refills the text temporary,
 * the control uses it, and GUIContent_ClearStaticCache drops the references afterwards. The class
 * definition at the end registers the fields and the methods exposed to managed code.
 */
#include "VuruzEngine/IMGUIModule/GUIContent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
typedef VuruzEngine_GUIContent Content;

VuruzEngine_GUIContent_StaticFields* Statics()
{
    // Must come before the statics are read: it is what gets ClassConstructor run on first use,
    // and until then the shared contents do not exist.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_GUIContent));
    return VO2ROD_STATICS(VuruzEngine_GUIContent);
}

ScriptingString* Empty()
{
    // Created once and reused. A C++ static is not something to rely on for keeping a managed
    // object alive, so the handle holds the string and each call asks the handle for its target.
    static const uint32_t handle = scripting_gchandle_new(reinterpret_cast<ScriptingObject*>(scripting_string_new("")), false);
    return reinterpret_cast<ScriptingString*>(scripting_gchandle_get_target(handle));
}

Content* NewContent()
{
    Content* content = vo2rod_collections::NewObject<Content>(VO2ROD_CLASS(VuruzEngine_GUIContent));
    GUIContent_ctor(content);
    return content;
}

void ClassConstructor()
{
    // Reads the statics directly, since Statics() would request initialisation of the class that
    // is being initialised right here.
    VuruzEngine_GUIContent_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_GUIContent);
    statics->s_Text = NewContent();
    statics->s_Image = NewContent();
    statics->s_TextImage = NewContent();
    // A separate object from the temporaries, so refilling s_Text never alters it. It is still
    // shared: a write to its fields shows up for everyone who uses GUIContent_get_none.
    statics->none = GUIContent_New(Empty());
}

void DefaultCtor(Content* self)
{
    GUIContent_ctor(self);
}

void TextCtor(Content* self, ScriptingString* text)
{
    // The text is stored as given, so a null text stays null, while the tooltip becomes the empty
    // string.
    GUIContent_ctor(self, text, nullptr, Empty());
}
} // namespace

void GUIContent_ctor(VuruzEngine_GUIContent* self)
{
    self->m_Text = Empty();
    self->m_Image = nullptr;
    self->m_Tooltip = Empty();
}

void GUIContent_ctor(VuruzEngine_GUIContent* self, ScriptingString* text, ScriptingObject* image, ScriptingString* tooltip)
{
    self->m_Text = text;
    self->m_Image = image;
    self->m_Tooltip = tooltip;
}

VuruzEngine_GUIContent* GUIContent_New(ScriptingString* text)
{
    Content* content = vo2rod_collections::NewObject<Content>(VO2ROD_CLASS(VuruzEngine_GUIContent));
    TextCtor(content, text);
    return content;
}

VuruzEngine_GUIContent* GUIContent_NewCopy(VuruzEngine_GUIContent* other)
{
    // Checked before the allocation, so a null argument raises without creating an object.
    if (other == nullptr)
        vo2rod_collections::RaiseNullReference();
    Content* content = vo2rod_collections::NewObject<Content>(VO2ROD_CLASS(VuruzEngine_GUIContent));
    // Copies references, not the objects behind them: both contents share the same strings and
    // image, but reassigning a field of one leaves the other alone.
    GUIContent_ctor(content, other->m_Text, other->m_Image, other->m_Tooltip);
    return content;
}

VuruzEngine_GUIContent* GUIContent_Temp(ScriptingString* text)
{
    // Each call returns this same object. After Temp("A") and then Temp("B"), both returned
    // pointers read "B", so a result must be used before the next call and not stored.
    Content* temp = Statics()->s_Text;
    temp->m_Text = text;
    temp->m_Tooltip = Empty();
    return temp;
}

VuruzEngine_GUIContent* GUIContent_get_none()
{
    return Statics()->none;
}

void GUIContent_ClearStaticCache()
{
    VuruzEngine_GUIContent_StaticFields* statics = Statics();
    // Null rather than empty is enough here, because GUIContent_Temp sets both text and tooltip
    // before it hands the object out again.
    statics->s_Text->m_Text = nullptr;
    statics->s_Text->m_Tooltip = Empty();
    statics->s_Image->m_Image = nullptr;
    statics->s_Image->m_Tooltip = Empty();
    statics->s_TextImage->m_Text = nullptr;
    statics->s_TextImage->m_Image = nullptr;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUIContent, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIContent", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSequentialLayout | kTypeAttrSerializable)
    VO2ROD_FIELD(m_Text, "System.String", kFieldAttrPrivate);
    // Registered as a Texture although the C++ field is a plain ScriptingObject pointer, so the
    // compiler does not check what is assigned.
    VO2ROD_FIELD(m_Image, "VuruzEngine.Texture", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Tooltip, "System.String", kFieldAttrPrivate);
    typedef VuruzEngine_GUIContent_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_Text, "VuruzEngine.GUIContent", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_Image, "VuruzEngine.GUIContent", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_TextImage, "VuruzEngine.GUIContent", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, none, "VuruzEngine.GUIContent", kFieldAttrPublic | kFieldAttrStatic);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", DefaultCtor, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", TextCtor, "System.Void", "System.String", ctor);
    // Ties ClassConstructor to the class, so that the initialisation requested in Statics() has
    // something to run.
    builder.ClassConstructor(&ClassConstructor);
    VO2ROD_METHOD("Temp", GUIContent_Temp, "VuruzEngine.GUIContent", "System.String", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("ClearStaticCache", GUIContent_ClearStaticCache, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
