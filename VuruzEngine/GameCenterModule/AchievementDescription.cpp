/*
 * Implements the managed AchievementDescription object and registers it with the scripting
 * runtime. Native code makes one with AchievementDescription_New, which allocates the object and
 * runs its single constructor. After that the id and the picture can still be replaced, while the
 * other fields have getters alone. Each accessor refuses a null object by raising a managed
 * exception. The table at the end maps managed names, signatures and field offsets to the
 * functions above it and must be kept in step with them.
 */
#include "VuruzEngine/GameCenterModule/AchievementDescription.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/SocialText.h"

namespace
{
typedef VuruzEngine_SocialPlatforms_AchievementDescription Self;

// Raises a managed null-reference exception for a null object and otherwise hands the object back,
// so that accessors can read or write through the result.
Self* Checked(Self* self)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self;
}

// Keeps the references it is given; neither the strings nor the texture are copied or checked for
// null.
void AchievementDescription_ctor(Self* self, ScriptingString* id, ScriptingString* title, VuruzEngine_Texture2D* image,
                                 ScriptingString* achieved, ScriptingString* unachieved, bool hidden, int32_t points)
{
    self->id = id;
    self->m_Title = title;
    self->m_Image = image;
    self->m_AchievedDescription = achieved;
    self->m_UnachievedDescription = unachieved;
    self->m_Hidden = hidden;
    self->m_Points = points;
}

ScriptingString* AchievementDescription_get_id(Self* self)
{
    return Checked(self)->id;
}

void AchievementDescription_set_id(Self* self, ScriptingString* value)
{
    Checked(self)->id = value;
}

ScriptingString* AchievementDescription_get_title(Self* self)
{
    return Checked(self)->m_Title;
}

VuruzEngine_Texture2D* AchievementDescription_get_image(Self* self)
{
    return Checked(self)->m_Image;
}

ScriptingString* AchievementDescription_get_achievedDescription(Self* self)
{
    return Checked(self)->m_AchievedDescription;
}

ScriptingString* AchievementDescription_get_unachievedDescription(Self* self)
{
    return Checked(self)->m_UnachievedDescription;
}

bool AchievementDescription_get_hidden(Self* self)
{
    return Checked(self)->m_Hidden;
}

int32_t AchievementDescription_get_points(Self* self)
{
    return Checked(self)->m_Points;
}
} // namespace

Self* AchievementDescription_New(ScriptingString* id, ScriptingString* title, VuruzEngine_Texture2D* image,
                                 ScriptingString* achievedDescription, ScriptingString* unachievedDescription,
                                 bool hidden, int32_t points)
{
    // The allocated object is not ready for use until the constructor on the next statement has
    // filled its fields.
    auto* description =
        reinterpret_cast<Self*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_AchievementDescription)));
    AchievementDescription_ctor(description, id, title, image, achievedDescription, unachievedDescription, hidden,
                                points);
    return description;
}

// Lets a picture that arrives later than the texts be attached to an existing description;
// GameCenterPlatform_SetAchievementDescriptionImage does this. A null object raises, so the
// description must exist before its picture is set.
void AchievementDescription_SetImage(Self* self, VuruzEngine_Texture2D* image)
{
    Checked(self)->m_Image = image;
}

ScriptingString* AchievementDescription_ToString(Self* self)
{
    // The fields are read through self directly below, so the null check has to come first.
    Checked(self);
    // The picture is left out of the text. Strings are passed as objects, while points and the
    // hidden flag are boxed; points come before hidden, the reverse of the constructor's parameter
    // order.
    return SocialText({reinterpret_cast<ScriptingObject*>(self->id), SocialSeparator(),
                       reinterpret_cast<ScriptingObject*>(self->m_Title), SocialSeparator(),
                       reinterpret_cast<ScriptingObject*>(self->m_AchievedDescription), SocialSeparator(),
                       reinterpret_cast<ScriptingObject*>(self->m_UnachievedDescription), SocialSeparator(),
                       SocialBox(self->m_Points), SocialSeparator(), SocialBox(self->m_Hidden)});
}

VO2ROD_CLASS_BEGIN(VuruzEngine_SocialPlatforms_AchievementDescription, VUZ_GAME_CENTER_MODULE_IMAGE,
                   "VuruzEngine.SocialPlatforms", "AchievementDescription", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("VuruzEngine.SocialPlatforms.IAchievementDescription");
    VO2ROD_FIELD(m_Title, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Image, "VuruzEngine.Texture2D", kFieldAttrPrivate);
    VO2ROD_FIELD(m_AchievedDescription, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UnachievedDescription, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Hidden, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Points, "System.Int32", kFieldAttrPrivate);
    // The managed name is that of a C# auto-property's hidden field. It is not a valid C++ member
    // name, so the name and offset are given explicitly.
    builder.Field("<id>k__BackingField", "System.String", static_cast<uint32_t>(offsetof(Self, id)), kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t property = pub | kMethodAttrSpecialName;
    // The type list must follow the native parameters in order, without self: three texts and a
    // texture are told apart by position, so a swap here would pass arguments to the wrong fields.
    VO2ROD_METHOD(".ctor", AchievementDescription_ctor, "System.Void",
                  "System.String,System.String,VuruzEngine.Texture2D,System.String,System.String,System.Boolean,"
                  "System.Int32",
                  property);
    VO2ROD_METHOD("ToString", AchievementDescription_ToString, "System.String", "", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("SetImage", AchievementDescription_SetImage, "System.Void", "VuruzEngine.Texture2D", pub);
    VO2ROD_METHOD("get_id", AchievementDescription_get_id, "System.String", "", property);
    VO2ROD_METHOD("set_id", AchievementDescription_set_id, "System.Void", "System.String", property);
    VO2ROD_METHOD("get_title", AchievementDescription_get_title, "System.String", "", property);
    VO2ROD_METHOD("get_image", AchievementDescription_get_image, "VuruzEngine.Texture2D", "", property);
    VO2ROD_METHOD("get_achievedDescription", AchievementDescription_get_achievedDescription, "System.String", "",
                  property);
    VO2ROD_METHOD("get_unachievedDescription", AchievementDescription_get_unachievedDescription, "System.String", "",
                  property);
    VO2ROD_METHOD("get_hidden", AchievementDescription_get_hidden, "System.Boolean", "", property);
    VO2ROD_METHOD("get_points", AchievementDescription_get_points, "System.Int32", "", property);
VO2ROD_CLASS_END()
