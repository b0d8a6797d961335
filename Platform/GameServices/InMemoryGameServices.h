#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include "Platform/GameServices/GameServices.h"

// A game service held in memory whose completions run on a worker thread of its own, in request
// order, as the platform's run on threads it chooses.
class InMemoryGameServices : public GameServices
{
public:
    InMemoryGameServices();
    ~InMemoryGameServices() override;

    // Setup, before requests.
    void SetLocalPlayer(const std::string& alias, const std::string& playerID, bool underage);
    void SetPhoto(const GameServicesImage& photo);
    void SetAchievements(const std::vector<GameServicesAchievement>& achievements);
    // The next requests of every kind fail with this description; empty clears it.
    void SetFailure(const std::string& description);

    // Signs the local player in: the handler gets no view controller and, on failure, the error.
    void CompleteSignIn(bool success);
    // Asks for the sign-in view first, as the platform does for a new player.
    void RequestSignInView();

    // Returns once every request made so far has completed.
    void WaitUntilIdle();
    int32_t GetReportedAchievementCount();
    int32_t GetReportedScoreCount();
    std::vector<GameServicesAchievement> GetAchievements();

    bool IsLocalPlayerAuthenticated() override;
    std::string GetLocalPlayerAlias() override;
    std::string GetLocalPlayerID() override;
    bool IsLocalPlayerUnderage() override;
    void SetAuthenticateHandler(AuthenticateHandler handler) override;
    void LoadLocalPlayerPhoto(PhotoCompletion completion) override;
    void LoadAchievements(AchievementsCompletion completion) override;
    void ReportAchievement(const GameServicesAchievement& achievement, Completion completion) override;
    void ResetAchievements(Completion completion) override;
    void ReportScore(const GameServicesScore& score, Completion completion) override;

private:
    void Post(std::function<void()> task);
    void Run();
    // Worker thread: apply under the lock unless requests fail, then the completion unlocked.
    void Complete(const std::function<void()>& apply, const Completion& completion);

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Tasks;
    int32_t m_Running = 0;
    bool m_Stopping = false;

    bool m_Authenticated = false;
    std::string m_Alias;
    std::string m_PlayerID;
    bool m_Underage = false;
    AuthenticateHandler m_Handler;
    GameServicesImage m_Photo;
    bool m_HasPhoto = false;
    std::map<std::string, GameServicesAchievement> m_Achievements;
    GameServicesError m_Failure;
    bool m_Failing = false;
    int32_t m_ReportedAchievements = 0;
    int32_t m_ReportedScores = 0;

    std::thread m_Worker;
};
