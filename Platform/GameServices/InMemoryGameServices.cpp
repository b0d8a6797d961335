#include "Platform/GameServices/InMemoryGameServices.h"


InMemoryGameServices::InMemoryGameServices()
{
    m_Worker = std::thread([this] { Run(); });
}

InMemoryGameServices::~InMemoryGameServices()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Worker.join();
}

void InMemoryGameServices::Post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Tasks.push_back(std::move(task));
    }
    m_Changed.notify_all();
}

void InMemoryGameServices::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Tasks.empty(); });
        if (m_Tasks.empty())
            return;
        std::function<void()> task = std::move(m_Tasks.front());
        m_Tasks.pop_front();
        ++m_Running;
        lock.unlock();
        task();
        lock.lock();
        --m_Running;
        m_Changed.notify_all();
    }
}

void InMemoryGameServices::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Tasks.empty() && m_Running == 0; });
}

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
    m_Achievements.clear();
    for (const GameServicesAchievement& a : achievements)
        m_Achievements[a.identifier] = a;
}

void InMemoryGameServices::SetFailure(const std::string& description)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Failing = !description.empty();
    m_Failure.localizedDescription = description;
}

void InMemoryGameServices::CompleteSignIn(bool success)
{
    AuthenticateHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Authenticated = success;
        handler = m_Handler;
    }
    if (!handler)
        return;
    Post(
        [handler, success]
        {
            GameServicesError error{"The sign-in was cancelled."};
            handler(false, success ? nullptr : &error);
        });
}

void InMemoryGameServices::RequestSignInView()
{
    AuthenticateHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        handler = m_Handler;
    }
    if (handler)
        Post([handler] { handler(true, nullptr); });
}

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
            Complete(
                [&]
                {
                    for (const auto& entry : m_Achievements)
                        achievements.push_back(entry.second);
                },
                [&](const GameServicesError* error) { completion(achievements, error); });
        });
}

void InMemoryGameServices::ReportAchievement(const GameServicesAchievement& achievement, Completion completion)
{
    Post(
        [this, achievement, completion]
        {
            Complete(
                [&]
                {
                    GameServicesAchievement& stored = m_Achievements[achievement.identifier];
                    stored = achievement;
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

void InMemoryGameServices::ReportScore(const GameServicesScore& score, Completion completion)
{
    (void)score;
    Post([this, completion] { Complete([this] { ++m_ReportedScores; }, completion); });
}
