/*
 * Holds the state of a leaderboard: the query that a caller sets up and the results that a load
 * writes back. A new board starts with usable defaults, callers then set id, filter, scopes and
 * range, and the Leaderboard_Set functions put in the results that the getters return. Arrays and
 * objects are kept and returned by reference, so caller and board share them. The registration at
 * the end exposes the same functions to managed code, which is why the accessors check self
 * themselves.
 */
#include "VuruzEngine/GameCenterModule/Leaderboard.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/PlayerScope.h"
#include "VuruzEngine/GameCenterModule/SocialText.h"
#include "VuruzEngine/GameCenterModule/TimeScope.h"

namespace
{
typedef VuruzEngine_SocialPlatforms_Leaderboard Self;

// Raises the managed NullReferenceException for a null board, so a bad call from managed code
// fails as it would in C#. Returns self so that an accessor can check and read in one expression.
Self* Checked(Self* self)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self;
}

// Used both by Leaderboard_New and as the managed constructor, so both ways of making a board give
// the same defaults.
void Leaderboard_ctor(Self* self)
{
    // One string object serves as the id, the title and the leaderboard id of the default score.
    ScriptingString* placeholder = scripting_string_new("Invalid");
    self->id = placeholder;
    // Ranks count from 1, so this asks for ranks 1 to 10.
    self->range = VuruzEngine_SocialPlatforms_Range{1, 10};
    self->userScope = kPlayerScopeGlobal;
    self->timeScope = kTimeScopeAllTime;
    self->m_Loading = false;
    // The two-argument Score_New gives a score with rank -1, so a getter call before a load finds
    // an object and not null. The field is typed as an interface, so the score is stored through
    // its object header.
    self->m_LocalUserScore = &Score_New(placeholder, 0)->header;
    self->m_MaxRange = 0;
    // The elements are of class Score although the field is registered as IScore[]; managed array
    // covariance allows this for reference types.
    self->m_Scores = scripting_array_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Score), sizeof(void*), 0);
    self->m_Title = placeholder;
    self->m_UserIDs = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(void*), 0);
}

// Returns the stored array itself, so a change to its elements also changes the board's filter.
ScriptingArray* Leaderboard_GetUserFilter(Self* self)
{
    return Checked(self)->m_UserIDs;
}

// Takes the array without a copy. Null is accepted and replaces the earlier filter.
void Leaderboard_SetUserFilter(Self* self, ScriptingArray* userIDs)
{
    Checked(self)->m_UserIDs = userIDs;
}

// Reads the stored flag and asks no native board about its progress.
bool Leaderboard_get_loading(Self* self)
{
    return Checked(self)->m_Loading;
}

ScriptingString* Leaderboard_get_id(Self* self)
{
    return Checked(self)->id;
}

void Leaderboard_set_id(Self* self, ScriptingString* value)
{
    Checked(self)->id = value;
}

int32_t Leaderboard_get_userScope(Self* self)
{
    return Checked(self)->userScope;
}

// Stores the number as given; it is not checked against the PlayerScope values.
void Leaderboard_set_userScope(Self* self, int32_t value)
{
    Checked(self)->userScope = value;
}

VuruzEngine_SocialPlatforms_Range Leaderboard_get_range(Self* self)
{
    return Checked(self)->range;
}

// The range is copied in by value, so later changes to the caller's Range do not reach the board.
// Neither from nor count is checked.
void Leaderboard_set_range(Self* self, VuruzEngine_SocialPlatforms_Range value)
{
    Checked(self)->range = value;
}

int32_t Leaderboard_get_timeScope(Self* self)
{
    return Checked(self)->timeScope;
}

void Leaderboard_set_timeScope(Self* self, int32_t value)
{
    Checked(self)->timeScope = value;
}

ScriptingObject* Leaderboard_get_localUserScore(Self* self)
{
    return Checked(self)->m_LocalUserScore;
}

uint32_t Leaderboard_get_maxRange(Self* self)
{
    return Checked(self)->m_MaxRange;
}

ScriptingArray* Leaderboard_get_scores(Self* self)
{
    return Checked(self)->m_Scores;
}

ScriptingString* Leaderboard_get_title(Self* self)
{
    return Checked(self)->m_Title;
}

// Counts null as 0, so that ToString still works after a null array was passed to SetScores or
// SetUserFilter.
int32_t LengthOf(ScriptingArray* array)
{
    return array != nullptr ? static_cast<int32_t>(scripting_array_length(array)) : 0;
}
} // namespace

Self* Leaderboard_New()
{
    auto* board = reinterpret_cast<Self*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Leaderboard)));
    // The constructor must run before the board is handed out, as it sets the default strings,
    // score and arrays.
    Leaderboard_ctor(board);
    return board;
}

// Replaces the whole score object; the earlier one is not updated in place.
void Leaderboard_SetLocalUserScore(Self* self, ScriptingObject* score)
{
    Checked(self)->m_LocalUserScore = score;
}

void Leaderboard_SetMaxRange(Self* self, uint32_t maxRange)
{
    Checked(self)->m_MaxRange = maxRange;
}

// Replaces the array and does not append: after a load of 10 scores and then one of 3, the board
// holds 3.
void Leaderboard_SetScores(Self* self, ScriptingArray* scores)
{
    Checked(self)->m_Scores = scores;
}

void Leaderboard_SetTitle(Self* self, ScriptingString* title)
{
    Checked(self)->m_Title = title;
}

ScriptingString* Leaderboard_ToString(Self* self)
{
    // The argument list below reads self directly, so the null check has to come first.
    Checked(self);
    // Strings go in as objects and numbers are boxed, so that one list can hold both. The scopes
    // are boxed as plain int32_t, so Global goes in as 0 and not by its name. The arrays are given
    // by length only: a new board has range [1,10] and 0 scores.
    return SocialText({SocialLiteral("ID: '"),
                       reinterpret_cast<ScriptingObject*>(self->id),
                       SocialLiteral("' Title: '"),
                       reinterpret_cast<ScriptingObject*>(self->m_Title),
                       SocialLiteral("' Loading: '"),
                       SocialBox(self->m_Loading),
                       SocialLiteral("' Range: ["),
                       SocialBox(self->range.from),
                       SocialLiteral(","),
                       SocialBox(self->range.count),
                       SocialLiteral("] MaxRange: '"),
                       SocialBox(self->m_MaxRange),
                       SocialLiteral("' Scores: '"),
                       SocialBox(LengthOf(self->m_Scores)),
                       SocialLiteral("' UserScope: '"),
                       SocialBox(self->userScope),
                       SocialLiteral("' TimeScope: '"),
                       SocialBox(self->timeScope),
                       SocialLiteral("' UserFilter: '"),
                       SocialBox(LengthOf(self->m_UserIDs)),
                       SocialLiteral("'")});
}

// The type names in the strings below are what managed code sees; each must fit the C++ member or
// function beside it, in size and in parameter order.
VO2ROD_CLASS_BEGIN(VuruzEngine_SocialPlatforms_Leaderboard, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms",
                   "Leaderboard", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("VuruzEngine.SocialPlatforms.ILeaderboard");
    VO2ROD_FIELD(m_Loading, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_LocalUserScore, "VuruzEngine.SocialPlatforms.IScore", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MaxRange, "System.UInt32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Scores, "VuruzEngine.SocialPlatforms.IScore[]", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Title, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UserIDs, "System.String[]", kFieldAttrPrivate);
    // A C++ member cannot have angle brackets in its name, so these backing fields pass the
    // managed name and the offset separately.
    builder.Field("<id>k__BackingField", "System.String", static_cast<uint32_t>(offsetof(Self, id)), kFieldAttrPrivate);
    // Stored as int32_t but registered as the enum type, so the member must keep the size of the
    // enum's Int32 base.
    builder.Field("<userScope>k__BackingField", "VuruzEngine.SocialPlatforms.PlayerScope",
                  static_cast<uint32_t>(offsetof(Self, userScope)), kFieldAttrPrivate);
    builder.Field("<range>k__BackingField", "VuruzEngine.SocialPlatforms.Range",
                  static_cast<uint32_t>(offsetof(Self, range)), kFieldAttrPrivate);
    builder.Field("<timeScope>k__BackingField", "VuruzEngine.SocialPlatforms.TimeScope",
                  static_cast<uint32_t>(offsetof(Self, timeScope)), kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    // Constructors and property accessors carry the special-name flag; ordinary methods such as
    // SetTitle do not.
    const uint32_t property = pub | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Leaderboard_ctor, "System.Void", "", property);
    // Marked virtual because it takes the place of the ToString inherited from System.Object.
    VO2ROD_METHOD("ToString", Leaderboard_ToString, "System.String", "", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("SetLocalUserScore", Leaderboard_SetLocalUserScore, "System.Void",
                  "VuruzEngine.SocialPlatforms.IScore", pub);
    VO2ROD_METHOD("SetMaxRange", Leaderboard_SetMaxRange, "System.Void", "System.UInt32", pub);
    VO2ROD_METHOD("SetScores", Leaderboard_SetScores, "System.Void", "VuruzEngine.SocialPlatforms.IScore[]", pub);
    VO2ROD_METHOD("SetTitle", Leaderboard_SetTitle, "System.Void", "System.String", pub);
    VO2ROD_METHOD("GetUserFilter", Leaderboard_GetUserFilter, "System.String[]", "", pub);
    VO2ROD_METHOD("SetUserFilter", Leaderboard_SetUserFilter, "System.Void", "System.String[]", pub);
    VO2ROD_METHOD("get_loading", Leaderboard_get_loading, "System.Boolean", "", property);
    VO2ROD_METHOD("get_id", Leaderboard_get_id, "System.String", "", property);
    VO2ROD_METHOD("set_id", Leaderboard_set_id, "System.Void", "System.String", property);
    VO2ROD_METHOD("get_userScope", Leaderboard_get_userScope, "VuruzEngine.SocialPlatforms.PlayerScope", "", property);
    VO2ROD_METHOD("set_userScope", Leaderboard_set_userScope, "System.Void", "VuruzEngine.SocialPlatforms.PlayerScope",
                  property);
    VO2ROD_METHOD("get_range", Leaderboard_get_range, "VuruzEngine.SocialPlatforms.Range", "", property);
    VO2ROD_METHOD("set_range", Leaderboard_set_range, "System.Void", "VuruzEngine.SocialPlatforms.Range", property);
    VO2ROD_METHOD("get_timeScope", Leaderboard_get_timeScope, "VuruzEngine.SocialPlatforms.TimeScope", "", property);
    VO2ROD_METHOD("set_timeScope", Leaderboard_set_timeScope, "System.Void", "VuruzEngine.SocialPlatforms.TimeScope",
                  property);
    VO2ROD_METHOD("get_localUserScore", Leaderboard_get_localUserScore, "VuruzEngine.SocialPlatforms.IScore", "",
                  property);
    VO2ROD_METHOD("get_maxRange", Leaderboard_get_maxRange, "System.UInt32", "", property);
    VO2ROD_METHOD("get_scores", Leaderboard_get_scores, "VuruzEngine.SocialPlatforms.IScore[]", "", property);
    VO2ROD_METHOD("get_title", Leaderboard_get_title, "System.String", "", property);
VO2ROD_CLASS_END()
