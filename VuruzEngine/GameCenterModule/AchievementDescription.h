/*
 * Lays out the native view of a managed AchievementDescription object and declares how other code
 * makes one, replaces its picture and turns it into text.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Texture2D.h"

// VuruzEngine.SocialPlatforms.AchievementDescription: an achievement's title, texts, picture and points.
struct VuruzEngine_SocialPlatforms_AchievementDescription
{
    // Must stay first: the pointer the runtime returns for a new object is used directly as a
    // pointer to this struct.
    ScriptingObject header;
    ScriptingString* m_Title;
    // A reference, not a copy; AchievementDescription_SetImage can replace it later.
    VuruzEngine_Texture2D* m_Image;
    ScriptingString* m_AchievedDescription;
    ScriptingString* m_UnachievedDescription;
    bool m_Hidden;
    int32_t m_Points;
    ScriptingString* id;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SocialPlatforms_AchievementDescription);

VuruzEngine_SocialPlatforms_AchievementDescription*
AchievementDescription_New(ScriptingString* id, ScriptingString* title, VuruzEngine_Texture2D* image,
                           ScriptingString* achievedDescription, ScriptingString* unachievedDescription, bool hidden,
                           int32_t points);
void AchievementDescription_SetImage(VuruzEngine_SocialPlatforms_AchievementDescription* self,
                                     VuruzEngine_Texture2D* image);
ScriptingString* AchievementDescription_ToString(VuruzEngine_SocialPlatforms_AchievementDescription* self);
