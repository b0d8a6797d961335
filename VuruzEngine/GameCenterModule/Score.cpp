/*
 * Holds one leaderboard entry and builds it in two ways: from an id and a value with defaults for
 * the rest, or from a full set of fields as loaded records supply them. Both ways go through
 * Score_ctor_full, so that is the one place where every field is set. After construction the
 * accessors let only the leaderboard id and the value change; user, date, formatted text and rank
 * stay fixed.
 */
#include "VuruzEngine/GameCenterModule/Score.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/SocialText.h"
#include "VuruzEngine/GameCenterModule/UserProfile.h"

namespace
{
typedef VuruzEngine_SocialPlatforms_Score Self;

// Guards the accessors and ToString: a null score raises NullReferenceException before a field is
// read.
Self* Checked(Self* self)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self;
}

// Stores each argument unchecked, so null strings and negative ranks are kept as they come.
void Score_ctor_full(Self* self, ScriptingString* leaderboardID, int64_t value, ScriptingString* userID,
                     System_DateTime date, ScriptingString* formattedValue, int32_t rank)
{
    self->leaderboardID = leaderboardID;
    self->value = value;
    self->m_UserID = userID;
    self->m_Date = date;
    self->m_FormattedValue = formattedValue;
    self->m_Rank = rank;
}

void Score_ctor(Self* self, ScriptingString* leaderboardID, int64_t value)
{
    // For a score that has not come from a load: placeholder user, the current time as its date
    // and rank -1, which no 1-based rank can equal.
    Score_ctor_full(self, leaderboardID, value, UserProfile_PlaceholderId(), DateTime_get_Now(),
                    scripting_string_new(""), -1);
}

ScriptingString* Score_get_leaderboardID(Self* self)
{
    return Checked(self)->leaderboardID;
}

void Score_set_leaderboardID(Self* self, ScriptingString* id)
{
    Checked(self)->leaderboardID = id;
}

int64_t Score_get_value(Self* self)
{
    return Checked(self)->value;
}

// Changes the number alone. The formatted text is stored separately and keeps its earlier content.
void Score_set_value(Self* self, int64_t value)
{
    Checked(self)->value = value;
}

System_DateTime Score_get_date(Self* self)
{
    return Checked(self)->m_Date;
}

ScriptingString* Score_get_formattedValue(Self* self)
{
    return Checked(self)->m_FormattedValue;
}

ScriptingString* Score_get_userID(Self* self)
{
    return Checked(self)->m_UserID;
}

int32_t Score_get_rank(Self* self)
{
    return Checked(self)->m_Rank;
}

// Gives only the object; both Score_New forms must run a constructor on it before they return it.
Self* Allocate()
{
    return reinterpret_cast<Self*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Score)));
}
} // namespace

Self* Score_New(ScriptingString* leaderboardID, int64_t value)
{
    Self* score = Allocate();
    Score_ctor(score, leaderboardID, value);
    return score;
}

// The form used for loaded records, where user, date, text and rank are already known.
Self* Score_New(ScriptingString* leaderboardID, int64_t value, ScriptingString* userID, System_DateTime date,
                ScriptingString* formattedValue, int32_t rank)
{
    Self* score = Allocate();
    Score_ctor_full(score, leaderboardID, value, userID, date, formattedValue, rank);
    return score;
}

ScriptingString* Score_ToString(Self* self)
{
    // The list below reads the fields straight from self, so the check cannot wait.
    Checked(self);
    // The formatted text is left out; the raw value is shown instead. A score made from an id and
    // the value 0 shows rank -1 and value 0.
    return SocialText({SocialLiteral("Rank: '"), SocialBox(self->m_Rank), SocialLiteral("' Value: '"),
                       SocialBox(self->value), SocialLiteral("' Category: '"),
                       reinterpret_cast<ScriptingObject*>(self->leaderboardID), SocialLiteral("' PlayerID: '"),
                       reinterpret_cast<ScriptingObject*>(self->m_UserID), SocialLiteral("' Date: '"),
                       scripting_value_box(VO2ROD_CLASS(System_DateTime), &self->m_Date)});
}

// Ties the C++ struct and functions to the managed Score class and its IScore interface, through
// which a leaderboard holds its scores.
VO2ROD_CLASS_BEGIN(VuruzEngine_SocialPlatforms_Score, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms",
                   "Score", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("VuruzEngine.SocialPlatforms.IScore");
    VO2ROD_FIELD(m_Date, "System.DateTime", kFieldAttrPrivate);
    VO2ROD_FIELD(m_FormattedValue, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_UserID, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Rank, "System.Int32", kFieldAttrPrivate);
    // These two are backing fields of properties. Their managed names are not valid C++ names, so
    // the offset is taken from the plainly named member.
    builder.Field("<leaderboardID>k__BackingField", "System.String",
                  static_cast<uint32_t>(offsetof(Self, leaderboardID)), kFieldAttrPrivate);
    builder.Field("<value>k__BackingField", "System.Int64", static_cast<uint32_t>(offsetof(Self, value)),
                  kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t property = pub | kMethodAttrSpecialName;
    // Both constructors share one managed name and are told apart by their parameter lists, so
    // each list must match its function's parameters after self, in the same order.
    VO2ROD_METHOD(".ctor", Score_ctor, "System.Void", "System.String,System.Int64", property);
    VO2ROD_METHOD(".ctor", Score_ctor_full, "System.Void",
                  "System.String,System.Int64,System.String,System.DateTime,System.String,System.Int32", property);
    // Virtual, so a call through a System.Object reference also reaches this text.
    VO2ROD_METHOD("ToString", Score_ToString, "System.String", "", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("get_leaderboardID", Score_get_leaderboardID, "System.String", "", property);
    VO2ROD_METHOD("set_leaderboardID", Score_set_leaderboardID, "System.Void", "System.String", property);
    VO2ROD_METHOD("get_value", Score_get_value, "System.Int64", "", property);
    VO2ROD_METHOD("set_value", Score_set_value, "System.Void", "System.Int64", property);
    // This and the three getters below have no setter beside them, so managed code sees read-only
    // properties.
    VO2ROD_METHOD("get_date", Score_get_date, "System.DateTime", "", property);
    VO2ROD_METHOD("get_formattedValue", Score_get_formattedValue, "System.String", "", property);
    VO2ROD_METHOD("get_userID", Score_get_userID, "System.String", "", property);
    VO2ROD_METHOD("get_rank", Score_get_rank, "System.Int32", "", property);
VO2ROD_CLASS_END()
