/*
 * Turns the score records that the engine fills into managed Score objects, one at a time or as a
 * whole array. Both paths meet in GcScoreData_ToScore, which joins the value halves and converts
 * the date before it calls Score_New. The registration at the end gives the record its managed
 * type and binds ToScore to the same conversion.
 */
#include "VuruzEngine/GameCenterModule/GcScoreData.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"
#include "VuruzEngine/GameCenterModule/SocialDates.h"

namespace
{
typedef VuruzEngine_SocialPlatforms_GameCenter_GcScoreData Self;

VuruzEngine_SocialPlatforms_Score* ToScore(Self* self)
{
    return GcScoreData_ToScore(*self);
}
} // namespace

int64_t GcScoreData_Value(const Self& data)
{
    // The high half passes through uint32_t before it is widened, so its sign does not spread and
    // the shift works on an unsigned number. High 1 and low 5 give 4294967301; high -1 and low
    // 0xFFFFFFFF give -1.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(data.m_ValueHigh)) << 32) |
                                data.m_ValueLow);
}

VuruzEngine_SocialPlatforms_Score* GcScoreData_ToScore(const Self& data)
{
    return Score_New(data.m_Category, GcScoreData_Value(data), data.m_PlayerID, SocialDateFromSeconds(data.m_Date),
                     data.m_FormattedValue, data.m_Rank);
}

ScriptingArray* GcScoreData_ToScores(ScriptingArray* results)
{
    if (results == nullptr)
        vo2rod_collections::RaiseNullReference();
    const int32_t count = scripting_array_length32(results);
    // The result holds one reference per record, so an empty input gives an empty array and not
    // null.
    ScriptingArray* scores = scripting_array_new(VO2ROD_CLASS(VuruzEngine_SocialPlatforms_Score), sizeof(void*),
                                                 static_cast<uintptr_t>(count));
    // The source stores whole records inline while the target stores pointers, hence the two
    // element types. Order is kept.
    for (int32_t i = 0; i < count; ++i)
        vo2rod_collections::Elements<VuruzEngine_SocialPlatforms_Score*>(scores)[i] =
            GcScoreData_ToScore(vo2rod_collections::Elements<Self>(results)[i]);
    return scores;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SocialPlatforms_GameCenter_GcScoreData, VUZ_GAME_CENTER_MODULE_IMAGE,
                       "VuruzEngine.SocialPlatforms.GameCenter", "GcScoreData", kTypeAttrPublic)
    VO2ROD_FIELD(m_Category, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(m_ValueLow, "System.UInt32", kFieldAttrPublic);
    VO2ROD_FIELD(m_ValueHigh, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(m_Date, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(m_FormattedValue, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(m_PlayerID, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(m_Rank, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("ToScore", ToScore, "VuruzEngine.SocialPlatforms.Score", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
