/*
 * Turns game moments into custom analytics events and mirrors each one in the log. Events with a
 * single text value go through SendOne; level results and timed events build their own parameter
 * sets and add a play-time range from PlayTimeBucket. No state is kept between calls, so the order
 * of calls does not matter here.
 */
#include "Game/GameAnalytics.h"
#include <string>
#include "Game/Log.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/VuruzAnalyticsModule/Analytics.h"

namespace
{
const char* const kStartupEvent = "game_start";
const char* const kSceneEvent = "scene_shown";
const char* const kBackKeyEvent = "back_key";
const char* const kReplayEvent = "level_replayed";
// Prefixes: the level name is appended, so each level gets an event name of its own.
const char* const kFirstClearPrefix = "level_first_clear_";
const char* const kPlayTimePrefix = "level_play_time_";
const char* const kSceneLeftEvent = "scene_left";
const char* const kSettingsEvent = "settings";
const char* const kMenuEvent = "menu";
const char* const kChapterEvent = "chapter";
const char* const kLanguageEvent = "language";

const char* const kSceneKey = "scene";
const char* const kLevelKey = "level";
const char* const kBucketKey = "bucket";
const char* const kSecondsKey = "seconds";
const char* const kSettingsKey = "action";
const char* const kMenuKey = "page";
const char* const kChapterKey = "chapter";
const char* const kLanguageKey = "language";

// One play-time range. Its lower bound is not stored: it is the upTo of the entry before, or 0 for
// the first.
struct Bucket
{
    float upTo; // exclusive
    const char* label;
};
// Must stay in ascending order, because PlayTimeBucket takes each lower bound from the previous
// entry. The labels are written by hand and have to be changed together with the limits.
const Bucket kBuckets[] = {{30, "0-30"},     {60, "30-60"},     {90, "60-90"},   {120, "90-120"},
                           {150, "120-150"}, {180, "150-180"},  {300, "180-300"}, {600, "300-600"},
                           {900, "600-900"}, {1200, "900-1200"}};
const char* const kOtherBucket = "other";

ScriptingString* Text(const char* text)
{
    return scripting_string_new(text);
}

// A null string becomes empty text, so log lines and prefixed event names can be built without a
// check at each caller.
std::string Utf8(ScriptingString* text)
{
    return text == nullptr ? "" : scripting_string_to_utf8(text);
}

// Parameter values are object references, so a float has to be boxed before it can go into the
// dictionary.
ScriptingObject* Seconds(float seconds)
{
    return scripting_value_box(VO2ROD_CLASS(System_Single), &seconds);
}

AnalyticsParameters* Parameters()
{
    return Dictionary_New<ScriptingString*, ScriptingObject*>();
}

// Uses Add, so each key should be put only once into the same parameter set.
void Put(AnalyticsParameters* parameters, const char* key, ScriptingObject* value)
{
    Dictionary_Add(parameters, Text(key), value);
}

// A managed string is already an object, so the cast is enough and no boxing is needed.
void Put(AnalyticsParameters* parameters, const char* key, ScriptingString* value)
{
    Put(parameters, key, reinterpret_cast<ScriptingObject*>(value));
}

// One parameter under its key; the result code is the service's business.
void SendOne(const char* eventName, const char* key, ScriptingString* value, const char* logLead)
{
    AnalyticsParameters* parameters = Parameters();
    Put(parameters, key, value);
    Analytics_CustomEvent(Text(eventName), parameters);
    LogInfoLine(std::string(logLead) + Utf8(value));
}

// Joins in UTF-8 and makes a new managed string; "level_play_time_" with a level named A gives
// "level_play_time_A". A null name leaves the bare prefix.
ScriptingString* Prefixed(const char* prefix, ScriptingString* name)
{
    return scripting_string_new((std::string(prefix) + Utf8(name)).c_str());
}

void LogTimed(const char* lead, ScriptingString* levelName, ScriptingString* bucket, float seconds)
{
    // std::to_string writes six decimals, so 45 seconds appear as 45.000000 in the log.
    LogInfoLine(std::string(lead) + Utf8(levelName) + " bucket " + Utf8(bucket) + " seconds " +
                std::to_string(seconds));
}
} // namespace

void GameAnalytics_SendStartupEvent()
{
    Analytics_CustomEvent(Text(kStartupEvent));
    LogInfoLine("Analytics: start-up");
}

void GameAnalytics_SendSceneEvent(ScriptingString* sceneName)
{
    SendOne(kSceneEvent, kSceneKey, sceneName, "Analytics: scene ");
}

void GameAnalytics_SendBackKeyEvent(ScriptingString* text)
{
    SendOne(kBackKeyEvent, kSceneKey, text, "Analytics: back key ");
}

// Sends two events per result. For level A, first clear, 45 seconds: level_first_clear_A with
// seconds 45, then level_play_time_A with bucket "30-60" and seconds 45. As a replay, the first
// event is level_replayed with the level name as its scene parameter and without the time.
void GameAnalytics_SendLevelResult(ScriptingString* levelName, bool replay, float seconds)
{
    ScriptingString* bucket = GameAnalytics_PlayTimeBucket(seconds);
    AnalyticsParameters* result = Parameters();
    if (replay)
    {
        Put(result, kSceneKey, levelName);
        Analytics_CustomEvent(Text(kReplayEvent), result);
    }
    else
    {
        Put(result, kSecondsKey, Seconds(seconds));
        Analytics_CustomEvent(Prefixed(kFirstClearPrefix, levelName), result);
    }
    LogInfoLine(std::string(replay ? "Analytics: replayed " : "Analytics: first clear ") + Utf8(levelName) +
                " replay " + (replay ? "True" : "False"));
    // A fresh dictionary, so the play-time event does not carry the scene or seconds entry of the
    // event before it.
    AnalyticsParameters* time = Parameters();
    Put(time, kBucketKey, bucket);
    Put(time, kSecondsKey, Seconds(seconds));
    Analytics_CustomEvent(Prefixed(kPlayTimePrefix, levelName), time);
    LogTimed("Analytics: play time ", levelName, bucket, seconds);
}

// Unlike the play-time event, the event name is fixed here and the level travels as a parameter.
void GameAnalytics_SendTimedLevelEvent(ScriptingString* levelName, float seconds)
{
    ScriptingString* bucket = GameAnalytics_PlayTimeBucket(seconds);
    AnalyticsParameters* parameters = Parameters();
    Put(parameters, kLevelKey, levelName);
    Put(parameters, kBucketKey, bucket);
    Put(parameters, kSecondsKey, Seconds(seconds));
    Analytics_CustomEvent(Text(kSceneLeftEvent), parameters);
    LogTimed("Analytics: scene left ", levelName, bucket, seconds);
}

void GameAnalytics_SendSettingsEvent(ScriptingString* text)
{
    SendOne(kSettingsEvent, kSettingsKey, text, "Analytics: settings ");
}

void GameAnalytics_SendMenuEvent(ScriptingString* text)
{
    SendOne(kMenuEvent, kMenuKey, text, "Analytics: menu ");
}

void GameAnalytics_SendChapterEvent(ScriptingString* text)
{
    SendOne(kChapterEvent, kChapterKey, text, "Analytics: chapter ");
}

void GameAnalytics_SendLanguageEvent(ScriptingString* languageName)
{
    SendOne(kLanguageEvent, kLanguageKey, languageName, "Analytics: language ");
}

// Walks the ranges upwards; the lower bound is inclusive and the upper exclusive. 29.9 gives
// "0-30", 30 gives "30-60", and 1200 passes every limit and gives "other".
ScriptingString* GameAnalytics_PlayTimeBucket(float seconds)
{
    float from = 0;
    for (const Bucket& bucket : kBuckets)
    {
        // Written so that not-a-number holds in no range.
        if (seconds >= from && seconds < bucket.upTo)
            return Text(bucket.label);
        from = bucket.upTo;
    }
    // Reached by 1200 and above as well as by negative and not-a-number input.
    return Text(kOtherBucket);
}

VO2ROD_CLASS_BEGIN(GameAnalytics, VUZ_GAME_IMAGE, "", "GameAnalytics", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    const uint32_t api = kMethodAttrPublic | kMethodAttrStatic;
    // Shared signature for the operations that take one string; the registered parameter types
    // must agree with the C++ functions.
    const char* const text = "System.String";
    VO2ROD_METHOD("SendStartupEvent", GameAnalytics_SendStartupEvent, "System.Void", "", api);
    VO2ROD_METHOD("SendSceneEvent", GameAnalytics_SendSceneEvent, "System.Void", text, api);
    VO2ROD_METHOD("SendBackKeyEvent", GameAnalytics_SendBackKeyEvent, "System.Void", text, api);
    VO2ROD_METHOD("SendLevelResult", GameAnalytics_SendLevelResult, "System.Void",
                  "System.String,System.Boolean,System.Single", api);
    VO2ROD_METHOD("SendTimedLevelEvent", GameAnalytics_SendTimedLevelEvent, "System.Void",
                  "System.String,System.Single", api);
    VO2ROD_METHOD("SendSettingsEvent", GameAnalytics_SendSettingsEvent, "System.Void", text, api);
    VO2ROD_METHOD("SendMenuEvent", GameAnalytics_SendMenuEvent, "System.Void", text, api);
    VO2ROD_METHOD("SendChapterEvent", GameAnalytics_SendChapterEvent, "System.Void", text, api);
    VO2ROD_METHOD("SendLanguageEvent", GameAnalytics_SendLanguageEvent, "System.Void", text, api);
    VO2ROD_METHOD("PlayTimeBucket", GameAnalytics_PlayTimeBucket, "System.String", "System.Single", api);
VO2ROD_CLASS_END()
