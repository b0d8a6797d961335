#pragma once
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SocialPlatforms.Achievement: the local player's progress on one achievement.
struct VuruzEngine_SocialPlatforms_Achievement
{
    ScriptingObject header;
    bool m_Completed;
    bool m_Hidden;
    System_DateTime m_LastReportedDate;
    ScriptingString* id;
    double percentCompleted;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_Achievement);

VuruzEngine_SocialPlatforms_Achievement* Achievement_New(ScriptingString* id, double percentCompleted, bool completed,
                                                         bool hidden, System_DateTime lastReportedDate);
// A placeholder id, no progress, neither flag, the minimum date.
VuruzEngine_SocialPlatforms_Achievement* Achievement_New();
ScriptingString* Achievement_ToString(VuruzEngine_SocialPlatforms_Achievement* self);
