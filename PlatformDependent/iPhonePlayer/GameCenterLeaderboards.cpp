/*
 * Loads ranked scores from the platform and copies them into managed objects. A load resolves the
 * weakly held managed leaderboard, turns player identifiers, if there are any, into a filter,
 * creates a platform leaderboard and hands it to the shared score loader, which either fills that
 * managed object and queues a result or calls a score-loader callback at once. Completions capture
 * the mutex-guarded State instead of the record, so a record destroyed in the middle of a load
 * still leaves them valid memory.
 */
#include "PlatformDependent/iPhonePlayer/GameCenterLeaderboards.h"
#include <cstdio>
#include <mutex>
#include <vector>
#include "Platform/GameServices/GameServices.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterFramework.h"
#include "PlatformDependent/iPhonePlayer/GameCenterPlayers.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScores.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScreens.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Scripting/GameCenterScriptingClasses.h"
#include "Runtime/ScriptingBackend/ScopedThreadAttach.h"

namespace GameCenter
{
// The mutex guards the other three members. The released flag tells a late completion not to put a
// platform leaderboard back after Release.
struct GcLeaderboard::State
{
    std::mutex mutex;
    std::shared_ptr<GameServicesLeaderboard> leaderboard;
    bool released = false;
    ScriptingGCHandle managed;
};

namespace
{
void QueueLeaderboardResult(const std::shared_ptr<ScriptingGCHandle>& callback, int32_t success)
{
    QueueResult("LeaderboardCallbackWrapper", callback, success);
}

// The calling thread must be attached already, because scores is a managed array and a managed box
// is allocated here. Each value goes through its own setter, and SetLocalScore is left out when
// there is no local score.
void FillLeaderboard(ScriptingObjectPtr managed, ScriptingArrayPtr scores, const GameServicesLeaderboardScores& result)
{
    ScriptingArguments setScores;
    setScores.AddArray(scores);
    InvokeMethod(managed, "SetScores", setScores);
    if (result.hasLocalPlayerScore)
    {
        GcScoreData local = GcScore::ToData(result.localPlayerScore);
        ScriptingArguments setLocal;
        setLocal.AddStruct(&local);
        InvokeMethod(managed, "SetLocalScore", setLocal);
    }
    const uint32_t maxRange = result.maxRange;
    ScriptingArguments setMaxRange;
    // Boxed as an unsigned 32-bit value, so a range above 2147483647 does not turn negative.
    setMaxRange.AddObject(scripting_value_box(scripting_class_from_full_name("System.UInt32"), &maxRange));
    InvokeMethod(managed, "SetMaxRange", setMaxRange);
    ScriptingArguments setTitle;
    setTitle.AddString(result.title.c_str());
    InvokeMethod(managed, "SetTitle", setTitle);
}

// For log text only: a and b give (a, b), and an empty list gives ().
std::string JoinIdentifiers(const std::vector<std::string>& ids)
{
    std::string joined = "(";
    for (size_t i = 0; i < ids.size(); ++i)
        joined += (i != 0 ? ", " : "") + ids[i];
    return joined + ")";
}
} // namespace

GcLeaderboard::GcLeaderboard(ScriptingObjectPtr managed) : m_State(std::make_shared<State>())
{
    m_State->managed.AcquireWeak(managed);
}

GcLeaderboard::~GcLeaderboard()
{
    // Release locks the same mutex itself, so it has to finish before the lock below is taken; one
    // thread cannot lock a std::mutex twice.
    Release();
    std::lock_guard<std::mutex> lock(m_State->mutex);
    m_State->managed.Release();
}

void GcLeaderboard::LoadPlatformScores(const std::shared_ptr<GameServicesLeaderboard>& leaderboard,
                                       const std::shared_ptr<ScriptingGCHandle>& callback,
                                       const std::shared_ptr<ScriptingGCHandle>& managedLeaderboard)
{
    // The completion keeps the platform leaderboard alive, as the platform does during a load.
    leaderboard->LoadScores(
        [leaderboard, callback, managedLeaderboard](const GameServicesLeaderboardScores& result,
                                                   const GameServicesError* error)
        {
            ScopedThreadAttach attach(scripting_domain_get());
            ScriptingArrayPtr array = scripting_array_new(GetGameCenterScriptingClassesPublic().gcScoreData,
                                                          sizeof(GcScoreData), result.scores.size());
            if (error != nullptr)
            {
                // On an error the managed leaderboard is left untouched; only the 0 is queued.
                std::printf("Failed to load scores %s\n", error->localizedDescription.c_str());
                if (managedLeaderboard)
                    QueueLeaderboardResult(callback, 0);
            }
            else
            {
                // The records are written only into an array of the managed record's size.
                const bool recordsFit =
                    array != nullptr &&
                    scripting_array_element_size(scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(array))) ==
                        sizeof(GcScoreData);
                for (size_t i = 0; recordsFit && i < result.scores.size(); ++i)
                {
                    const GameServicesScore& score = result.scores[i];
                    std::printf("Nr %d: %s - %s - %lld\n", static_cast<int>(i), score.playerID.c_str(),
                                score.formattedValue.c_str(), static_cast<long long>(score.date));
                    *static_cast<GcScoreData*>(scripting_array_element_address(array, sizeof(GcScoreData), i)) =
                        GcScore::ToData(score);
                }
                // Tests the shared pointer, not the object behind it: LoadScores passes a handle
                // even for a collected leaderboard, so such a load still answers through
                // LeaderboardCallbackWrapper.
                if (managedLeaderboard)
                {
                    // A leaderboard collected before its load began has nothing left to fill.
                    if (ScriptingObjectPtr target = managedLeaderboard->Resolve())
                        FillLeaderboard(target, array, result);
                    // Queued after the fill, so scripts see the new scores by the time their
                    // callback runs.
                    QueueLeaderboardResult(callback, 1);
                }
            }
            // Reached on success and on error alike, so a score loader gets its answer either way.
            if (!managedLeaderboard)
            {
                ScriptingArguments arguments;
                arguments.AddObject(callback->Resolve());
                arguments.AddArray(array);
                InvokeCallback("ScoreLoaderCallbackWrapper", arguments);
            }
        });
}

void GcLeaderboard::LoadScores(ScriptingArrayPtr playerIDs, const std::string& identifier, int32_t firstRank,
                               int32_t count, int32_t playerScope, int32_t timeScope, ScriptingObjectPtr callback)
{
    std::shared_ptr<ScriptingGCHandle> handle = HoldCallback(callback);
    ScriptingObjectPtr managedObject;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        managedObject = m_State->managed.Resolve();
    }
    // Held strongly until the load has filled it.
    std::shared_ptr<ScriptingGCHandle> managed = HoldCallback(managedObject);
    GameServices* framework = LoadGameKit();
    if (framework == nullptr)
    {
        QueueLeaderboardResult(handle, 0);
        return;
    }
    GameServicesLeaderboardRequest request;
    request.identifier = identifier;
    request.playerScope = playerScope;
    request.timeScope = timeScope;
    // For example, firstRank 11 and count 10 ask for ranks 11 to 20.
    request.location = firstRank;
    request.length = count;
    std::shared_ptr<State> state = m_State;
    // performCreateLeaderboard: the platform leaderboard goes into the record, then it loads.
    auto create = [framework, state, handle, managed](const GameServicesLeaderboardRequest& made)
    {
        std::shared_ptr<GameServicesLeaderboard> leaderboard = framework->CreateLeaderboard(made);
        {
            // If Release came first the pointer is not stored, yet the load goes on and still
            // answers; the completion's own copy keeps the leaderboard alive.
            std::lock_guard<std::mutex> lock(state->mutex);
            if (!state->released)
                state->leaderboard = leaderboard;
        }
        LoadPlatformScores(leaderboard, handle, managed);
    };
    const std::vector<std::string> ids = PlayerWrapper::IdentifiersFromArray(playerIDs);
    // Without identifiers there is nothing to look up, so the unfiltered request goes out at once.
    if (ids.empty())
    {
        create(request);
        return;
    }
    framework->LoadPlayers(ids,
                           [create, request, ids](const std::vector<GameServicesPlayer>& players,
                                                  const GameServicesError* error)
                           {
                               // The captured request is const in this lambda, hence the copy. On
                               // an error playerIDs stays empty, which asks for scores without a
                               // player filter.
                               GameServicesLeaderboardRequest made = request;
                               if (error != nullptr)
                                   std::printf("Failed to init leaderboard with player ids %s\n",
                                               JoinIdentifiers(ids).c_str());
                               else
                                   for (const GameServicesPlayer& player : players)
                                       made.playerIDs.push_back(player.playerID);
                               create(made);
                           });
}

bool GcLeaderboard::IsLoading()
{
    // Copied under the lock and asked outside it, so a concurrent Release cannot destroy the
    // leaderboard during the question.
    std::shared_ptr<GameServicesLeaderboard> leaderboard;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        leaderboard = m_State->leaderboard;
    }
    return leaderboard != nullptr && leaderboard->IsLoading();
}

void GcLeaderboard::Release()
{
    // Drops this reference only; a running load keeps its own. The released flag is never set
    // back, so later loads still answer but IsLoading stays false.
    std::lock_guard<std::mutex> lock(m_State->mutex);
    m_State->leaderboard.reset();
    m_State->released = true;
}

void GcLeaderboard::ShowLeaderboardUI()
{
    ScreenWrapper::ShowLeaderboards();
}

void GcLeaderboard::ShowLeaderboardUI(const char* identifier, int32_t timeScope)
{
    ScreenWrapper::ShowLeaderboard(identifier, timeScope);
}
} // namespace GameCenter
