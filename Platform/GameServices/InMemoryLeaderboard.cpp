/*
 * Turns each score load into a task on the service's worker and counts the loads in flight, so
 * IsLoading answers without a lock.
 */
#include "Platform/GameServices/InMemoryLeaderboard.h"
#include <memory>
#include "Platform/GameServices/InMemoryGameServices.h"

InMemoryLeaderboard::InMemoryLeaderboard(InMemoryGameServices& services, const GameServicesLeaderboardRequest& request)
    : m_Services(services), m_Request(request)
{
}

bool InMemoryLeaderboard::IsLoading()
{
    return m_Loads.load(std::memory_order_acquire) != 0;
}

void InMemoryLeaderboard::LoadScores(ScoresCompletion completion)
{
    m_Loads.fetch_add(1, std::memory_order_acq_rel);
    // The task's own reference; shared_from_this needs the leaderboard to be held by a shared_ptr
    // already.
    std::shared_ptr<InMemoryLeaderboard> self = shared_from_this();
    m_Services.Post(
        [self, this, completion]
        {
            GameServicesLeaderboardScores result;
            m_Services.Complete([&] { result = m_Services.ReadLeaderboard(m_Request); },
                                [&](const GameServicesError* error)
                                {
                                    // Counted down first, so a completion that asks IsLoading sees
                                    // its own load as finished.
                                    m_Loads.fetch_sub(1, std::memory_order_acq_rel);
                                    completion(error != nullptr ? GameServicesLeaderboardScores() : result, error);
                                });
        });
}
