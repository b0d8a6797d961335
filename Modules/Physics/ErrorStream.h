#pragma once
#include "Platform/PhysicsKit/PxCallbacks.h"

// Routes kit messages into the engine log. Called from whatever thread the kit runs on.
class ErrorStream : public physx::PxErrorCallback
{
public:
    // Longest text posted, prefix included; longer messages are cut.
    static constexpr int kMaxMessageLength = 10239;

    void reportError(physx::PxErrorCode code, const char* message, const char* file, int line) override;
};
