/*
 * Extends UserProfile with a friends array and two flags for the player on this device.
 * Construction sets up the base profile first and then an empty, unauthenticated state, which the
 * setters later replace. Each setter stores its value alone: setting friends does not touch the
 * flags, and neither flag changes the other.
 */
#include "VuruzEngine/GameCenterModule/LocalUser.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"

namespace
{
// Null check for the accessors: raises NullReferenceException, else passes self through.
VuruzEngine_SocialPlatforms_LocalUser* Checked(VuruzEngine_SocialPlatforms_LocalUser* self)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self;
}

void LocalUser_ctor(VuruzEngine_SocialPlatforms_LocalUser* self)
{
    // The profile part is built first, in place inside this object, so the base fields are set
    // before the local user's own.
    UserProfile_ctor(&self->base);
    // Starts as an empty array, so a caller can loop over the friends before any were set. The
    // elements are UserProfile, which fits the registered IUserProfile[] through array covariance.
    self->m_Friends = scripting_array_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_UserProfile), sizeof(void*), 0);
    self->m_Authenticated = false;
    self->m_Underage = false;
}

ScriptingArray* LocalUser_get_friends(VuruzEngine_SocialPlatforms_LocalUser* self)
{
    return Checked(self)->m_Friends;
}

bool LocalUser_get_underage(VuruzEngine_SocialPlatforms_LocalUser* self)
{
    return Checked(self)->m_Underage;
}
} // namespace

// Allocates by the registered class and runs the same constructor that managed code calls.
VuruzEngine_SocialPlatforms_LocalUser* LocalUser_New()
{
    auto* user = reinterpret_cast<VuruzEngine_SocialPlatforms_LocalUser*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_LocalUser)));
    LocalUser_ctor(user);
    return user;
}

// Keeps the given array without a copy and accepts null, which LocalUser_get_friends then returns.
void LocalUser_SetFriends(VuruzEngine_SocialPlatforms_LocalUser* self, ScriptingArray* friends)
{
    Checked(self)->m_Friends = friends;
}

void LocalUser_SetAuthenticated(VuruzEngine_SocialPlatforms_LocalUser* self, bool value)
{
    Checked(self)->m_Authenticated = value;
}

void LocalUser_SetUnderage(VuruzEngine_SocialPlatforms_LocalUser* self, bool value)
{
    Checked(self)->m_Underage = value;
}

bool LocalUser_get_authenticated(VuruzEngine_SocialPlatforms_LocalUser* self)
{
    return Checked(self)->m_Authenticated;
}

// The registered parent is UserProfile, which must agree with base being the first member of the
// struct.
VO2ROD_CLASS_BEGIN(VuruzEngine_SocialPlatforms_LocalUser, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms",
                   "LocalUser", VO2ROD_DEF(VuruzEngine_SocialPlatforms_UserProfile), kTypeAttrPublic)
    builder.Interface("VuruzEngine.SocialPlatforms.ILocalUser");
    VO2ROD_FIELD(m_Friends, "VuruzEngine.SocialPlatforms.IUserProfile[]", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Authenticated, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Underage, "System.Boolean", kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t property = pub | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", LocalUser_ctor, "System.Void", "", property);
    VO2ROD_METHOD("SetFriends", LocalUser_SetFriends, "System.Void", "VuruzEngine.SocialPlatforms.IUserProfile[]", pub);
    VO2ROD_METHOD("SetAuthenticated", LocalUser_SetAuthenticated, "System.Void", "System.Boolean", pub);
    VO2ROD_METHOD("SetUnderage", LocalUser_SetUnderage, "System.Void", "System.Boolean", pub);
    VO2ROD_METHOD("get_friends", LocalUser_get_friends, "VuruzEngine.SocialPlatforms.IUserProfile[]", "", property);
    VO2ROD_METHOD("get_authenticated", LocalUser_get_authenticated, "System.Boolean", "", property);
    VO2ROD_METHOD("get_underage", LocalUser_get_underage, "System.Boolean", "", property);
VO2ROD_CLASS_END()
