#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameServicesViewController;
class ViewController;

// The platform's game-services framework as the shell uses it: the local player, player photos,
// achievements, scores and leaderboards. Completions run on threads of the framework's choice. A null error
// pointer means success.
struct GameServicesError
{
    std::string localizedDescription;
};

// A player photo: its point size and its PNG representation.
struct GameServicesImage
{
    double width = 0.0;
    double height = 0.0;
    std::vector<uint8_t> png;
};

struct GameServicesAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    bool showsCompletionBanner = false;
    // Seconds since 1970-01-01 UTC.
    double lastReportedDate = 0.0;
};

struct GameServicesScore
{
    std::string leaderboardIdentifier;
    int64_t value = 0;
    double date = 0.0;
    std::string formattedValue;
    std::string playerID;
    int32_t rank = 0;
};

struct GameServicesPlayer
{
    std::string alias;
    std::string playerID;
    // The player's own friend flag, which older systems answer.
    bool isFriend = false;
};

struct GameServicesAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
};

// What a leaderboard is made for: no player identifiers means no player filter.
struct GameServicesLeaderboardRequest
{
    std::string identifier;
    std::vector<std::string> playerIDs;
    int32_t playerScope = 0;
    // 0 today, 1 this week, 2 all time.
    int32_t timeScope = 2;
    // Ranks from location (1 is the top), length entries.
    int32_t location = 1;
    int32_t length = 25;
};

struct GameServicesLeaderboardScores
{
    std::vector<GameServicesScore> scores;
    bool hasLocalPlayerScore = false;
    GameServicesScore localPlayerScore;
    uint32_t maxRange = 0;
    std::string title;
};

// A platform leaderboard: made once with its request, then loaded.
class GameServicesLeaderboard
{
public:
    typedef std::function<void(const GameServicesLeaderboardScores& result, const GameServicesError* error)>
        ScoresCompletion;
    virtual ~GameServicesLeaderboard() = default;
    // From the load request until its result is there.
    virtual bool IsLoading() = 0;
    virtual void LoadScores(ScoresCompletion completion) = 0;
};

class GameServices
{
public:
    typedef std::function<void(const GameServicesError* error)> Completion;
    // A sign-in view to show, or null; then the error, if any.
    typedef std::function<void(ViewController* viewController, const GameServicesError* error)> AuthenticateHandler;
    typedef std::function<void(const GameServicesImage* photo, const GameServicesError* error)> PhotoCompletion;
    typedef std::function<void(const std::vector<GameServicesAchievement>& achievements, const GameServicesError* error)>
        AchievementsCompletion;
    typedef std::function<void(const std::vector<GameServicesPlayer>& players, const GameServicesError* error)>
        PlayersCompletion;
    typedef std::function<void(const std::vector<std::string>& playerIDs, const GameServicesError* error)>
        IdentifiersCompletion;
    typedef std::function<void(const std::vector<GameServicesAchievementDescription>& descriptions,
                               const GameServicesError* error)>
        DescriptionsCompletion;

    virtual ~GameServices() = default;

    virtual bool IsLocalPlayerAuthenticated() = 0;
    virtual std::string GetLocalPlayerAlias() = 0;
    virtual std::string GetLocalPlayerID() = 0;
    virtual bool IsLocalPlayerUnderage() = 0;
    // Called again each time the sign-in state settles or a view must be shown.
    virtual void SetAuthenticateHandler(AuthenticateHandler handler) = 0;
    virtual void LoadLocalPlayerPhoto(PhotoCompletion completion) = 0;

    virtual void LoadAchievements(AchievementsCompletion completion) = 0;
    virtual void ReportAchievement(const GameServicesAchievement& achievement, Completion completion) = 0;
    virtual void ResetAchievements(Completion completion) = 0;
    virtual void ReportScore(const GameServicesScore& score, Completion completion) = 0;

    // Newer systems load the friends as players; older ones only give their identifiers.
    virtual bool CanLoadFriendPlayers() = 0;
    virtual void LoadFriendPlayers(PlayersCompletion completion) = 0;
    virtual void LoadFriendIdentifiers(IdentifiersCompletion completion) = 0;
    virtual void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) = 0;
    // The small photo.
    virtual void LoadPlayerPhoto(const std::string& playerID, PhotoCompletion completion) = 0;

    virtual void LoadAchievementDescriptions(DescriptionsCompletion completion) = 0;
    virtual void LoadAchievementDescriptionImage(const std::string& identifier, PhotoCompletion completion) = 0;

    virtual std::shared_ptr<GameServicesLeaderboard> CreateLeaderboard(const GameServicesLeaderboardRequest& request) = 0;
    // A new Game Center screen (the caller holds the first reference); main thread.
    virtual GameServicesViewController* NewGameCenterViewController() = 0;
};

// The framework when the platform has one, else null. There is none unless a provider was installed
// before the shell first asked; the shell asks once per process.
GameServices* OpenGameServicesFramework();
void InstallGameServicesFramework(GameServices* framework);
