#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"

// The native Game Center layer's stand-in under the real internal-call names: unavailable unless a
// test says otherwise, so Authenticate answers (0, "GameCenter is not supported"). Answers are queued
// like the engine's and run one per frame by Frame(). Leaderboard loads stay running until
// FinishLoad.
struct FakeGameCenter
{
    bool available = false;
    bool authenticated = false;
    std::string userName = "Player One";
    std::string userID = "G:1";
    std::vector<std::string> calls;
    // The native boards handed out, in order; a board is loading until finished.
    struct Board
    {
        intptr_t handle;
        ScriptingObject* load; // the GcLeaderboard
        ScriptingObject* callback;
        bool loading;
        bool disposed;
    };
    std::vector<Board> boards;

    static FakeGameCenter& Get();
    // Puts the fakes into their binding slots and the queue's runner into the frame's step.
    void Install();
    void Uninstall();
    // One frame's Game Center step.
    void Frame();
    // The platform answers load number index: the board is filled and its result queued.
    void FinishLoad(size_t index, bool success, const char* title);
};
