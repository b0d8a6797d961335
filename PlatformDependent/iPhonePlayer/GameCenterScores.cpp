/*
 * Turns platform scores into the managed record and passes a script's score calls on to the
 * platform. Reporting and loading both put the callback into a shared handle first and then ask
 * for the framework. Without a framework they still answer, with 0 or with an empty array, so a
 * script is not left waiting. A load builds a request for one entry and leaves the rest to
 * GcLeaderboard, which receives the handle.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterScores.h"
#include <memory>
#include "Platform/GameServices/GameServices.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include "PlatformDependent/iPhonePlayer/GameCenterLeaderboards.h"
#include "Runtime/Scripting/GameCenterScriptingClasses.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/ScriptingBackend/ScopedThreadAttach.h"

namespace GameCenter
{
GcScoreData GcScore::ToData(const GameServicesScore& score)
{
    // Unsigned, so that a negative score splits into plain bits and the shift brings in zeros.
    const uint64_t value = static_cast<uint64_t>(score.value);
    GcScoreData data;
    data.leaderboardIdentifier = scripting_string_new(score.leaderboardIdentifier.c_str());
    // 4294967301 gives low 5 and high 1; -1 gives -1 in both halves.
    data.valueLow = static_cast<int32_t>(static_cast<uint32_t>(value & 0xffffffffu));
    data.valueHigh = static_cast<int32_t>(static_cast<uint32_t>(value >> 32));
    data.date = static_cast<int32_t>(static_cast<int64_t>(score.date));
    data.formattedValue = scripting_string_new(score.formattedValue.c_str());
    data.playerIdentifier = scripting_string_new(score.playerID.c_str());
    data.rank = score.rank;
    return data;
}

void GcScore::ReportScore(int64_t value, const char* leaderboardIdentifier, ScriptingObjectPtr callback)
{
    std::shared_ptr<ScriptingGCHandle> handle = HoldCallback(callback);
    // The lambda holds a share of the handle, so the callback stays held until the last copy of
    // the answer is gone, which may be long after ReportScore has returned.
    auto answer = [handle](int32_t success) { QueueResult("ScoreCallbackWrapper", handle, success); };
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
    {
        answer(0);
        return;
    }
    GameServicesScore score;
    score.leaderboardIdentifier = leaderboardIdentifier != nullptr ? leaderboardIdentifier : "";
    score.value = value;
    framework->ReportScore(score, [answer](const GameServicesError* error) { answer(error == nullptr ? 1 : 0); });
}

void GcScore::LoadScores(const char* leaderboardIdentifier, ScriptingObjectPtr callback)
{
    std::shared_ptr<ScriptingGCHandle> handle = HoldCallback(callback);
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
    {
        ScriptingArguments arguments;
        arguments.AddObject(handle->Resolve());
        arguments.AddArray(scripting_array_new(GetGameCenterScriptingClassesPublic().gcScoreData, sizeof(GcScoreData), 0));
        InvokeCallback("ScoreLoaderCallbackWrapper", arguments);
        return;
    }
    GameServicesLeaderboardRequest request;
    request.identifier = leaderboardIdentifier != nullptr ? leaderboardIdentifier : "";
    request.timeScope = 2;
    // Places count from 1, so a range of length 1 at place 1 is the top score.
    request.location = 1;
    request.length = 1;
    GcLeaderboard::LoadPlatformScores(framework->CreateLeaderboard(request), handle, nullptr);
}
} // namespace GameCenter
