#include "VuruzEngine/GameCenterModule/UserProfile.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/SocialText.h"
#include "VuruzEngine/GameCenterModule/UserState.h"

namespace
{
VuruzEngine_SocialPlatforms_UserProfile* Checked(VuruzEngine_SocialPlatforms_UserProfile* self)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self;
}

ScriptingString* UserProfile_get_userName(VuruzEngine_SocialPlatforms_UserProfile* self)
{
    return Checked(self)->m_UserName;
}

ScriptingString* UserProfile_get_id(VuruzEngine_SocialPlatforms_UserProfile* self)
{
    return Checked(self)->m_ID;
}

bool UserProfile_get_isFriend(VuruzEngine_SocialPlatforms_UserProfile* self)
{
    return Checked(self)->m_IsFriend;
}

int32_t UserProfile_get_state(VuruzEngine_SocialPlatforms_UserProfile* self)
{
    return Checked(self)->m_State;
}

VuruzEngine_Texture2D* UserProfile_get_image(VuruzEngine_SocialPlatforms_UserProfile* self)
{
    return Checked(self)->m_Image;
}

void UserProfile_ctor_default(VuruzEngine_SocialPlatforms_UserProfile* self)
{
    UserProfile_ctor(self);
}

void UserProfile_ctor_full(VuruzEngine_SocialPlatforms_UserProfile* self, ScriptingString* name, ScriptingString* id,
                           bool friendFlag, int32_t state, VuruzEngine_Texture2D* image)
{
    UserProfile_ctor(self, name, id, friendFlag, state, image);
}
} // namespace

ScriptingString* UserProfile_PlaceholderId()
{
    return scripting_string_new("0");
}

void UserProfile_ctor(VuruzEngine_SocialPlatforms_UserProfile* self)
{
    auto* image = reinterpret_cast<VuruzEngine_Texture2D*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Texture2D)));
    Texture2D_ctor(image, 32, 32);
    UserProfile_ctor(self, scripting_string_new("Uninitialized"), UserProfile_PlaceholderId(), false, kUserStateOffline,
                     image);
}

void UserProfile_ctor(VuruzEngine_SocialPlatforms_UserProfile* self, ScriptingString* name, ScriptingString* id,
                      bool friendFlag, int32_t state, VuruzEngine_Texture2D* image)
{
    self->m_UserName = name;
    self->m_ID = id;
    self->m_IsFriend = friendFlag;
    self->m_State = state;
    self->m_Image = image;
}

VuruzEngine_SocialPlatforms_UserProfile* UserProfile_New(ScriptingString* name, ScriptingString* id, bool friendFlag,
                                                         int32_t state, VuruzEngine_Texture2D* image)
{
    auto* profile = reinterpret_cast<VuruzEngine_SocialPlatforms_UserProfile*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_UserProfile)));
    UserProfile_ctor(profile, name, id, friendFlag, state, image);
    return profile;
}

void UserProfile_SetUserName(VuruzEngine_SocialPlatforms_UserProfile* self, ScriptingString* name)
{
    Checked(self)->m_UserName = name;
}

void UserProfile_SetUserID(VuruzEngine_SocialPlatforms_UserProfile* self, ScriptingString* id)
{
    Checked(self)->m_ID = id;
}

void UserProfile_SetImage(VuruzEngine_SocialPlatforms_UserProfile* self, VuruzEngine_Texture2D* image)
{
    Checked(self)->m_Image = image;
}

ScriptingString* UserProfile_ToString(VuruzEngine_SocialPlatforms_UserProfile* self)
{
    Checked(self);
    return SocialText({reinterpret_cast<ScriptingObject*>(self->m_ID), SocialSeparator(),
                       reinterpret_cast<ScriptingObject*>(self->m_UserName), SocialSeparator(),
                       SocialBox(self->m_IsFriend), SocialSeparator(), SocialBox(self->m_State)});
}

VO2ROD_CLASS_BEGIN(VuruzEngine_SocialPlatforms_UserProfile, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms",
                   "UserProfile", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("VuruzEngine.SocialPlatforms.IUserProfile");
    VO2ROD_FIELD(m_UserName, "System.String", kFieldAttrFamily);
    VO2ROD_FIELD(m_ID, "System.String", kFieldAttrFamily);
    VO2ROD_FIELD(m_IsFriend, "System.Boolean", kFieldAttrFamily);
    VO2ROD_FIELD(m_State, "VuruzEngine.SocialPlatforms.UserState", kFieldAttrFamily);
    VO2ROD_FIELD(m_Image, "VuruzEngine.Texture2D", kFieldAttrFamily);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t property = pub | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", UserProfile_ctor_default, "System.Void", "", property);
    VO2ROD_METHOD(
        ".ctor", UserProfile_ctor_full, "System.Void",
        "System.String,System.String,System.Boolean,VuruzEngine.SocialPlatforms.UserState,VuruzEngine.Texture2D",
        property);
    VO2ROD_METHOD("ToString", UserProfile_ToString, "System.String", "", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("SetUserName", UserProfile_SetUserName, "System.Void", "System.String", pub);
    VO2ROD_METHOD("SetUserID", UserProfile_SetUserID, "System.Void", "System.String", pub);
    VO2ROD_METHOD("SetImage", UserProfile_SetImage, "System.Void", "VuruzEngine.Texture2D", pub);
    VO2ROD_METHOD("get_userName", UserProfile_get_userName, "System.String", "", property);
    VO2ROD_METHOD("get_id", UserProfile_get_id, "System.String", "", property);
    VO2ROD_METHOD("get_isFriend", UserProfile_get_isFriend, "System.Boolean", "", property);
    VO2ROD_METHOD("get_state", UserProfile_get_state, "VuruzEngine.SocialPlatforms.UserState", "", property);
    VO2ROD_METHOD("get_image", UserProfile_get_image, "VuruzEngine.Texture2D", "", property);
VO2ROD_CLASS_END()
