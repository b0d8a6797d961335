/*
 * Answers game-services requests from state held in memory, with the asynchronous behaviour of a
 * real service. Setters change the state at once under m_Mutex, while the Load, Report and Reset
 * calls queue a task through Post, and a single worker thread runs the tasks in order. Most tasks
 * end in Complete, which applies the operation under the lock or substitutes the configured
 * failure, then calls the completion unlocked. Sign-in does not use the worker: its result goes
 * through the main queue, and a view request calls the handler directly. WaitUntilIdle lets a
 * caller block until the queued work has finished.
 */
#include "Platform/GameServices/InMemoryGameServices.h"
#include <algorithm>
#include "Platform/GameServices/GameServicesViewController.h"
#include "Platform/GameServices/InMemoryLeaderboard.h"
#include "Platform/UIKit/RunLoop.h"

InMemoryGameServices::InMemoryGameServices()
{
    // Started in the body rather than the initialiser list, so the members Run uses are already
    // constructed.
    m_Worker = std::thread([this] { Run(); });
}

// Tasks still queued are run, not dropped, before the join returns, so their completions may fire
// during destruction. The join must come before the members go away, because the tasks capture
// this.
InMemoryGameServices::~InMemoryGameServices()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the lock so that the worker cannot miss the change between testing its wait
        // condition and going to sleep.
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Worker.join();
    if (m_SignInView != nullptr)
        m_SignInView->Release();
}

void InMemoryGameServices::Post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Tasks.push_back(std::move(task));
    }
    // The worker and WaitUntilIdle wait on the same condition variable with different conditions;
    // waking only one could pick the wrong waiter.
    m_Changed.notify_all();
}

void InMemoryGameServices::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Tasks.empty(); });
        // Reached with an empty queue only when stopping, since the wait ends for a task or for
        // the stop flag. With tasks left, the loop goes on until the queue is drained.
        if (m_Tasks.empty())
            return;
        std::function<void()> task = std::move(m_Tasks.front());
        m_Tasks.pop_front();
        // Counted before the lock is released: the task has already left the queue, and without
        // the count WaitUntilIdle would see an empty queue and return while it still runs.
        ++m_Running;
        // Tasks lock m_Mutex themselves and call completions that may call back into this object,
        // so the lock cannot be held here.
        lock.unlock();
        task();
        lock.lock();
        --m_Running;
        m_Changed.notify_all();
    }
}

// Must not be called from a task or its completion: m_Running is then at least 1 and the worker
// would wait for itself. Work that a completion posts before it returns is waited for as well.
void InMemoryGameServices::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Tasks.empty() && m_Running == 0; });
}

// Runs on the worker. Since apply is called with m_Mutex held, it may touch the state directly but
// must not call a method that locks. On failure apply is skipped, leaving the state unchanged and
// the caller's results empty. The error pointer refers to a local and is valid only during the
// completion.
void InMemoryGameServices::Complete(const std::function<void()>& apply, const Completion& completion)
{
    bool failed;
    GameServicesError error;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        failed = m_Failing;
        // The completion runs unlocked, with a copy of its own.
        error = m_Failure;
        if (!failed)
            apply();
    }
    completion(failed ? &error : nullptr);
}

void InMemoryGameServices::SetLocalPlayer(const std::string& alias, const std::string& playerID, bool underage)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Alias = alias;
    m_PlayerID = playerID;
    m_Underage = underage;
}

void InMemoryGameServices::SetPhoto(const GameServicesImage& photo)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Photo = photo;
    m_HasPhoto = true;
}

void InMemoryGameServices::SetAchievements(const std::vector<GameServicesAchievement>& achievements)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Replaces the whole set; if an identifier occurs twice, the later entry wins. The reported
    // count is not touched.
    m_Achievements.clear();
    for (const GameServicesAchievement& a : achievements)
        m_Achievements[a.identifier] = a;
}

// An empty description turns failures off. The setting is read when a task runs, not when it is
// posted, so it also affects requests already queued. The photo and image loads do not consult it.
void InMemoryGameServices::SetFailure(const std::string& description)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Failing = !description.empty();
    m_Failure.localizedDescription = description;
}

// Drops the sign-in view, records the outcome and then tells the handler. The state is updated
// before the handler is queued, so a handler that asks IsLocalPlayerAuthenticated sees the new
// value unless another sign-in has completed meanwhile.
void InMemoryGameServices::CompleteSignIn(bool success)
{
    // The view closes itself when the player is done with it.
    if (m_SignInView != nullptr)
    {
        m_SignInView->DismissViewController(true);
        m_SignInView->Release();
        m_SignInView = nullptr;
    }
    AuthenticateHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Authenticated = success;
        // Copied so that it can be used after unlocking; replacing the handler later does not
        // affect a call already queued.
        handler = m_Handler;
    }
    if (!handler)
        return;
    // The platform calls the authenticate handler on the main thread: it presents views and moves
    // the application's focus.
    RunLoop::GetMain().EnqueueMainQueue(
        [handler, success]
        {
            // Built inside the queued function because the handler gets a pointer to it, and a
            // local of CompleteSignIn would be gone by then.
            GameServicesError error{"The sign-in was cancelled."};
            handler(nullptr, success ? nullptr : &error);
        });
}

// Calls the handler synchronously on the calling thread, unlike CompleteSignIn. Without a handler
// no view is created, and GetSignInView keeps its previous result.
void InMemoryGameServices::RequestSignInView()
{
    AuthenticateHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        handler = m_Handler;
    }
    if (!handler)
        return;
    // The view is reused until CompleteSignIn or the destructor releases the reference held here,
    // so repeated requests pass the same object.
    if (m_SignInView == nullptr)
        m_SignInView = new ViewController();
    handler(m_SignInView, nullptr);
}

ViewController* InMemoryGameServices::GetSignInView()
{
    return m_SignInView;
}

// Counts successful reports, not distinct achievements: reporting one identifier twice gives 2,
// and neither a failed report nor a reset changes the number.
int32_t InMemoryGameServices::GetReportedAchievementCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ReportedAchievements;
}

int32_t InMemoryGameServices::GetReportedScoreCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ReportedScores;
}

std::vector<GameServicesAchievement> InMemoryGameServices::GetAchievements()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<GameServicesAchievement> result;
    for (const auto& entry : m_Achievements)
        result.push_back(entry.second);
    return result;
}

bool InMemoryGameServices::IsLocalPlayerAuthenticated()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated;
}

std::string InMemoryGameServices::GetLocalPlayerAlias()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The configured alias stays hidden until sign-in succeeds; the identifier and the underage
    // flag follow the same rule.
    return m_Authenticated ? m_Alias : std::string();
}

std::string InMemoryGameServices::GetLocalPlayerID()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated ? m_PlayerID : std::string();
}

bool InMemoryGameServices::IsLocalPlayerUnderage()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated && m_Underage;
}

// Only stores the handler; nothing is called until CompleteSignIn or RequestSignInView.
void InMemoryGameServices::SetAuthenticateHandler(AuthenticateHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handler = std::move(handler);
}

void InMemoryGameServices::LoadLocalPlayerPhoto(PhotoCompletion completion)
{
    Post(
        [this, completion]
        {
            GameServicesImage photo;
            bool hasPhoto;
            {
                // The photo is copied out so that the completion runs unlocked and a concurrent
                // SetPhoto cannot change what it reads.
                std::lock_guard<std::mutex> lock(m_Mutex);
                photo = m_Photo;
                hasPhoto = m_HasPhoto;
            }
            GameServicesError missing{"The player has no photo."};
            completion(hasPhoto ? &photo : nullptr, hasPhoto ? nullptr : &missing);
        });
}

void InMemoryGameServices::LoadAchievements(AchievementsCompletion completion)
{
    Post(
        [this, completion]
        {
            std::vector<GameServicesAchievement> achievements;
            // Both lambdas capture locals by reference, which works because Complete finishes with
            // them before it returns. Under a configured failure the completion gets an empty list
            // along with the error.
            Complete(
                [&]
                {
                    for (const auto& entry : m_Achievements)
                        achievements.push_back(entry.second);
                },
                [&](const GameServicesError* error) { completion(achievements, error); });
        });
}

// The achievement is captured by value because the task runs after the caller's reference may have
// ended.
void InMemoryGameServices::ReportAchievement(const GameServicesAchievement& achievement, Completion completion)
{
    Post(
        [this, achievement, completion]
        {
            Complete(
                [&]
                {
                    GameServicesAchievement& stored = m_Achievements[achievement.identifier];
                    // The new report replaces the whole record, even with lower progress: 100
                    // followed by 40 leaves 40 and not completed.
                    stored = achievement;
                    // Derived from the percentage, so the caller's own completed flag is ignored:
                    // 99.9 gives false, 100 gives true.
                    stored.completed = achievement.percentComplete >= 100.0;
                    ++m_ReportedAchievements;
                },
                completion);
        });
}

void InMemoryGameServices::ResetAchievements(Completion completion)
{
    Post([this, completion] { Complete([this] { m_Achievements.clear(); }, completion); });
}

// Appends without replacing earlier scores, so a player can have several entries on one
// leaderboard.
void InMemoryGameServices::ReportScore(const GameServicesScore& score, Completion completion)
{
    Post(
        [this, score, completion]
        {
            Complete(
                [&]
                {
                    GameServicesScore stored = score;
                    // The score is credited to the configured local player whatever playerID the
                    // caller filled in, and the text is the plain number, so 1500 becomes "1500".
                    stored.playerID = m_PlayerID;
                    stored.formattedValue = std::to_string(score.value);
                    m_Scores.push_back(stored);
                    ++m_ReportedScores;
                },
                completion);
        });
}

void InMemoryGameServices::SetPlayers(const std::vector<GameServicesPlayer>& players)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Players.clear();
    for (const GameServicesPlayer& player : players)
        m_Players[player.playerID] = player;
}

// Only identifiers are kept. LoadFriendPlayers looks them up among the players from SetPlayers at
// load time, so the two setters may be called in either order.
void InMemoryGameServices::SetFriends(const std::vector<std::string>& playerIDs)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Friends = playerIDs;
}

void InMemoryGameServices::SetPlayerPhoto(const std::string& playerID, const GameServicesImage& photo)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_PlayerPhotos[playerID] = photo;
}

void InMemoryGameServices::SetCanLoadFriendPlayers(bool can)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_CanLoadFriendPlayers = can;
}

void InMemoryGameServices::SetAchievementDescriptions(const std::vector<GameServicesAchievementDescription>& descriptions)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Descriptions = descriptions;
}

void InMemoryGameServices::SetAchievementDescriptionImage(const std::string& identifier, const GameServicesImage& image)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DescriptionImages[identifier] = image;
}

// Stores the score as given, including its playerID and formattedValue, which makes it the way to
// add other players' entries. It does not raise the reported count.
void InMemoryGameServices::AddScore(const GameServicesScore& score)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Scores.push_back(score);
}

void InMemoryGameServices::SetLeaderboardTitle(const std::string& identifier, const std::string& title)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_LeaderboardTitles[identifier] = title;
}

void InMemoryGameServices::SetScreensHaveLeaderboardIdentifier(bool has)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ScreensHaveLeaderboardIdentifier = has;
}

bool InMemoryGameServices::CanLoadFriendPlayers()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_CanLoadFriendPlayers;
}

void InMemoryGameServices::LoadFriendPlayers(PlayersCompletion completion)
{
    Post(
        [this, completion]
        {
            std::vector<GameServicesPlayer> friends;
            Complete(
                [&]
                {
                    for (const std::string& id : m_Friends)
                    {
                        auto found = m_Players.find(id);
                        // Friends without a player record are skipped silently, so this list can
                        // be shorter than the one from LoadFriendIdentifiers.
                        if (found != m_Players.end())
                            friends.push_back(found->second);
                    }
                },
                [&](const GameServicesError* error) { completion(friends, error); });
        });
}

void InMemoryGameServices::LoadFriendIdentifiers(IdentifiersCompletion completion)
{
    Post(
        [this, completion]
        {
            std::vector<std::string> ids;
            Complete([&] { ids = m_Friends; }, [&](const GameServicesError* error) { completion(ids, error); });
        });
}

void InMemoryGameServices::LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion)
{
    Post(
        [this, playerIDs, completion]
        {
            std::vector<GameServicesPlayer> players;
            Complete(
                [&]
                {
                    for (const std::string& id : playerIDs)
                    {
                        auto found = m_Players.find(id);
                        if (found != m_Players.end())
                            players.push_back(found->second);
                    }
                },
                [&](const GameServicesError* error)
                {
                    // The platform answers unknown identifiers with an error and no players.
                    GameServicesError unknown{"The requested players were not found."};
                    // Only a result with no players at all becomes an error: one known and one
                    // unknown identifier succeed with one player, while an empty request fails. A
                    // configured failure already in error is kept.
                    if (error == nullptr && players.empty())
                        error = &unknown;
                    completion(players, error);
                });
        });
}

// Shared by the player photos and the achievement images. The map is passed by reference and must
// be a member guarded by m_Mutex, since it is searched under that lock. The image is copied so
// that the completion can run unlocked.
void InMemoryGameServices::CompletePhoto(const std::map<std::string, GameServicesImage>& photos, const std::string& key,
                                         const PhotoCompletion& completion)
{
    GameServicesImage photo;
    bool found;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto entry = photos.find(key);
        found = entry != photos.end();
        if (found)
            photo = entry->second;
    }
    GameServicesError missing{"There is no image."};
    completion(found ? &photo : nullptr, found ? nullptr : &missing);
}

void InMemoryGameServices::LoadPlayerPhoto(const std::string& playerID, PhotoCompletion completion)
{
    Post([this, playerID, completion] { CompletePhoto(m_PlayerPhotos, playerID, completion); });
}

void InMemoryGameServices::LoadAchievementDescriptions(DescriptionsCompletion completion)
{
    Post(
        [this, completion]
        {
            std::vector<GameServicesAchievementDescription> descriptions;
            Complete([&] { descriptions = m_Descriptions; },
                     [&](const GameServicesError* error) { completion(descriptions, error); });
        });
}

void InMemoryGameServices::LoadAchievementDescriptionImage(const std::string& identifier, PhotoCompletion completion)
{
    Post([this, identifier, completion] { CompletePhoto(m_DescriptionImages, identifier, completion); });
}

// Filters, sorts and ranks the stored scores, then cuts out the requested window. It takes no lock
// itself, although it reads members that other methods guard with m_Mutex. For values 50, 80 and
// 70 with location 2 and length 1, the ranks are 80, 70, 50 and only 70 is returned, while
// maxRange is 3.
GameServicesLeaderboardScores InMemoryGameServices::ReadLeaderboard(const GameServicesLeaderboardRequest& request)
{
    GameServicesLeaderboardScores result;
    std::vector<GameServicesScore> board;
    for (const GameServicesScore& score : m_Scores)
    {
        if (score.leaderboardIdentifier != request.identifier)
            continue;
        if (!request.playerIDs.empty() &&
            std::find(request.playerIDs.begin(), request.playerIDs.end(), score.playerID) == request.playerIDs.end())
            continue;
        board.push_back(score);
    }
    // Highest value first. The stable sort keeps equal values in the order they were added, and
    // they still get different ranks.
    std::stable_sort(board.begin(), board.end(),
                     [](const GameServicesScore& a, const GameServicesScore& b) { return a.value > b.value; });
    for (size_t i = 0; i < board.size(); ++i)
    {
        board[i].rank = static_cast<int32_t>(i + 1);
        // In descending order the first match is the local player's best score. It is recorded
        // before the window test, so it is reported even when its rank lies outside the window.
        if (board[i].playerID == m_PlayerID && !result.hasLocalPlayerScore)
        {
            result.hasLocalPlayerScore = true;
            result.localPlayerScore = board[i];
        }
        if (board[i].rank >= request.location && board[i].rank < request.location + request.length)
            result.scores.push_back(board[i]);
    }
    // Counts the entries left after filtering, not just those in the window.
    result.maxRange = static_cast<uint32_t>(board.size());
    auto title = m_LeaderboardTitles.find(request.identifier);
    // A leaderboard without a configured title shows its identifier instead.
    result.title = title != m_LeaderboardTitles.end() ? title->second : request.identifier;
    return result;
}

std::shared_ptr<GameServicesLeaderboard> InMemoryGameServices::CreateLeaderboard(const GameServicesLeaderboardRequest& request)
{
    return std::make_shared<InMemoryLeaderboard>(*this, request);
}

GameServicesViewController* InMemoryGameServices::NewGameCenterViewController()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The flag is passed by value, so changing it later affects only screens created afterwards.
    return new GameServicesViewController(m_ScreensHaveLeaderboardIdentifier);
}
