#pragma once
#include <atomic>
#include <memory>
#include "Platform/GameServices/GameServices.h"

class InMemoryGameServices;

// A leaderboard of the in-memory service: its scores are read on the service's worker thread when
// they are loaded, and a load keeps it alive until its completion has run. The service must outlive it.
class InMemoryLeaderboard : public GameServicesLeaderboard, public std::enable_shared_from_this<InMemoryLeaderboard>
{
public:
    InMemoryLeaderboard(InMemoryGameServices& services, const GameServicesLeaderboardRequest& request);

    const GameServicesLeaderboardRequest& GetRequest() const { return m_Request; }

    bool IsLoading() override;
    void LoadScores(ScoresCompletion completion) override;

private:
    InMemoryGameServices& m_Services;
    const GameServicesLeaderboardRequest m_Request;
    std::atomic<int32_t> m_Loads{0};
};
