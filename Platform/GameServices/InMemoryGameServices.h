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
    // Other players the service knows; friends of the local player by identifier.
    void SetPlayers(const std::vector<GameServicesPlayer>& players);
    void SetFriends(const std::vector<std::string>& playerIDs);
    void SetPlayerPhoto(const std::string& playerID, const GameServicesImage& photo);
    // Older systems cannot load the friends as players.
    void SetCanLoadFriendPlayers(bool can);
    void SetAchievementDescriptions(const std::vector<GameServicesAchievementDescription>& descriptions);
    void SetAchievementDescriptionImage(const std::string& identifier, const GameServicesImage& image);
    void AddScore(const GameServicesScore& score);
    void SetLeaderboardTitle(const std::string& identifier, const std::string& title);
    // Screens made from now on have the leaderboard identifier property (true) or only the category.
    void SetScreensHaveLeaderboardIdentifier(bool has);
    // The next requests of every kind fail with this description; empty clears it.
    void SetFailure(const std::string& description);

    // Signs the local player in: the handler gets no view controller and, on failure, the error, from
    // the main run loop's queue.
    void CompleteSignIn(bool success);
    // Asks for the sign-in view first, as the platform does for a new player: the handler gets it on
    // the calling thread, the main thread on the platform. CompleteSignIn closes it.
    void RequestSignInView();
    ViewController* GetSignInView();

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
    bool CanLoadFriendPlayers() override;
    void LoadFriendPlayers(PlayersCompletion completion) override;
    void LoadFriendIdentifiers(IdentifiersCompletion completion) override;
    void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) override;
    void LoadPlayerPhoto(const std::string& playerID, PhotoCompletion completion) override;
    void LoadAchievementDescriptions(DescriptionsCompletion completion) override;
    void LoadAchievementDescriptionImage(const std::string& identifier, PhotoCompletion completion) override;
    std::shared_ptr<GameServicesLeaderboard> CreateLeaderboard(const GameServicesLeaderboardRequest& request) override;
    GameServicesViewController* NewGameCenterViewController() override;

private:
    friend class InMemoryLeaderboard;
    void Post(std::function<void()> task);
    void Run();
    // Worker thread: apply under the lock unless requests fail, then the completion unlocked.
    void Complete(const std::function<void()>& apply, const Completion& completion);
    // Worker thread: the photo stored under the key, else the error for a missing one.
    void CompletePhoto(const std::map<std::string, GameServicesImage>& photos, const std::string& key,
                       const PhotoCompletion& completion);
    // Worker thread, under the lock: the leaderboard's best scores first, ranked from 1.
    GameServicesLeaderboardScores ReadLeaderboard(const GameServicesLeaderboardRequest& request);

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
    std::map<std::string, GameServicesPlayer> m_Players;
    std::vector<std::string> m_Friends;
    std::map<std::string, GameServicesImage> m_PlayerPhotos;
    bool m_CanLoadFriendPlayers = true;
    std::vector<GameServicesAchievementDescription> m_Descriptions;
    std::map<std::string, GameServicesImage> m_DescriptionImages;
    std::vector<GameServicesScore> m_Scores;
    std::map<std::string, std::string> m_LeaderboardTitles;
    bool m_ScreensHaveLeaderboardIdentifier = true;
    ViewController* m_SignInView = nullptr;

    std::thread m_Worker;
};
