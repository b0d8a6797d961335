#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The platform's game-services framework as the shell uses it: the local player, player photos,
// achievements and scores. Completions run on threads of the framework's choice. A null error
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

class GameServices
{
public:
    typedef std::function<void(const GameServicesError* error)> Completion;
    // A sign-in view to show (true) or none; then the error, if any.
    typedef std::function<void(bool hasViewController, const GameServicesError* error)> AuthenticateHandler;
    typedef std::function<void(const GameServicesImage* photo, const GameServicesError* error)> PhotoCompletion;
    typedef std::function<void(const std::vector<GameServicesAchievement>& achievements, const GameServicesError* error)>
        AchievementsCompletion;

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
};

// The framework when the platform has one, else null. There is none unless a provider was installed
// before the shell first asked; the shell asks once per process.
GameServices* OpenGameServicesFramework();
void InstallGameServicesFramework(GameServices* framework);
