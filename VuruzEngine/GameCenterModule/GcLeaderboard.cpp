#include "VuruzEngine/GameCenterModule/GcLeaderboard.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"

namespace
{
typedef VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard Self;

Self* Checked(Self* self)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self;
}

void GcLeaderboard_ctor(Self* self, VuruzEngine_SocialPlatforms_Leaderboard* board)
{
    self->m_GenericLeaderboard = board;
}

void GcLeaderboard_Finalize(Self* self)
{
    GcLeaderboard_Dispose(self);
}
} // namespace

Self* GcLeaderboard_New(VuruzEngine_SocialPlatforms_Leaderboard* board)
{
    auto* load = reinterpret_cast<Self*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard)));
    GcLeaderboard_ctor(load, board);
    return load;
}

bool GcLeaderboard_Contains(Self* self, VuruzEngine_SocialPlatforms_Leaderboard* board)
{
    return Checked(self)->m_GenericLeaderboard == board;
}

void GcLeaderboard_Internal_LoadScores(Self* self, ScriptingString* id, int32_t from, int32_t count,
                                       ScriptingArray* userIDs, int32_t playerScope, int32_t timeScope,
                                       System_MulticastDelegate* callback)
{
    Checked(self)->m_Callback = callback;
    self->m_InternalLeaderboard = Binding::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_LoadScores::Call(
        &self->header, id, from, count, userIDs, playerScope, timeScope, reinterpret_cast<ScriptingObject*>(callback));
}

bool GcLeaderboard_Loading(Self* self)
{
    return Binding::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Loading::Call(
               Checked(self)->m_InternalLeaderboard) != 0;
}

void GcLeaderboard_Dispose(Self* self)
{
    // Zeroed first: a release that raises cannot be repeated by the finaliser.
    const intptr_t handle = Checked(self)->m_InternalLeaderboard;
    if (handle == 0)
        return;
    self->m_InternalLeaderboard = 0;
    Binding::SocialPlatforms_GameCenter_GcLeaderboard_GcLeaderboard_Dispose::Call(handle);
}

void GcLeaderboard_SetScores(Self* self, ScriptingArray* scoreDatas)
{
    if (Checked(self)->m_GenericLeaderboard != nullptr)
        Leaderboard_SetScores(self->m_GenericLeaderboard, GcScoreData_ToScores(scoreDatas));
}

void GcLeaderboard_SetLocalScore(Self* self, VuruzEngine_SocialPlatforms_GameCenter_GcScoreData scoreData)
{
    if (Checked(self)->m_GenericLeaderboard != nullptr)
        Leaderboard_SetLocalUserScore(self->m_GenericLeaderboard, &GcScoreData_ToScore(scoreData)->header);
}

void GcLeaderboard_SetMaxRange(Self* self, uint32_t maxRange)
{
    if (Checked(self)->m_GenericLeaderboard != nullptr)
        Leaderboard_SetMaxRange(self->m_GenericLeaderboard, maxRange);
}

void GcLeaderboard_SetTitle(Self* self, ScriptingString* title)
{
    if (Checked(self)->m_GenericLeaderboard != nullptr)
        Leaderboard_SetTitle(self->m_GenericLeaderboard, title);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_SocialPlatforms_GameCenter_GcLeaderboard, VUZ_GAME_CENTER_MODULE_IMAGE,
                   "VuruzEngine.SocialPlatforms.GameCenter", "GcLeaderboard", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(m_InternalLeaderboard, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_GenericLeaderboard, "VuruzEngine.SocialPlatforms.Leaderboard", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Callback, "System.Action`1<System.Boolean>", kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", GcLeaderboard_ctor, "System.Void", "VuruzEngine.SocialPlatforms.Leaderboard",
                  pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finalize", GcLeaderboard_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Contains", GcLeaderboard_Contains, "System.Boolean", "VuruzEngine.SocialPlatforms.Leaderboard", pub);
    VO2ROD_METHOD("Internal_LoadScores", GcLeaderboard_Internal_LoadScores, "System.Void",
                  "System.String,System.Int32,System.Int32,System.String[],System.Int32,System.Int32,"
                  "System.Action`1<System.Boolean>",
                  pub);
    VO2ROD_METHOD("Loading", GcLeaderboard_Loading, "System.Boolean", "", pub);
    VO2ROD_METHOD("Dispose", GcLeaderboard_Dispose, "System.Void", "", pub);
    VO2ROD_METHOD("SetScores", GcLeaderboard_SetScores, "System.Void",
                  "VuruzEngine.SocialPlatforms.GameCenter.GcScoreData[]", pub);
    VO2ROD_METHOD("SetLocalScore", GcLeaderboard_SetLocalScore, "System.Void",
                  "VuruzEngine.SocialPlatforms.GameCenter.GcScoreData", pub);
    VO2ROD_METHOD("SetMaxRange", GcLeaderboard_SetMaxRange, "System.Void", "System.UInt32", pub);
    VO2ROD_METHOD("SetTitle", GcLeaderboard_SetTitle, "System.Void", "System.String", pub);
VO2ROD_CLASS_END()
