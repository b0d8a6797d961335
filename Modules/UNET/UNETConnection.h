#pragma once
#include <atomic>
#include <cstdint>

// The per-connection record of the networking layer, as far as a reset touches it.
struct UNETConnection
{
    int64_t lastSentSequence;
    int64_t lastReceivedSequence;
    uint32_t index;
    uint8_t statistics[128];
    uint16_t headerSize;
    uint32_t lastSendTime;
    uint32_t lastReceiveTime;
    uint64_t acknowledgeWindow[8];
    uint32_t acknowledgeWindowPosition;
    uint16_t token;
    uint8_t* bits;
    uint32_t bitsByteLength;
    uint32_t bitLength;
    uint32_t creationTime;
    uint8_t* scratch;
    std::atomic<int32_t> spinLock;
    uint8_t peer[16];
    uint32_t state;
};

enum : uint32_t
{
    kUNETConnectionStateIdle = 0,
    kUNETConnectionStateReset = 3,
};

// Puts a connection back to its starting values. acknowledgeSize is the configuration's byte (1 to
// 4 widen the header); now is the network clock in milliseconds.
void ResetUNETConnection(UNETConnection& connection, uint8_t acknowledgeSize, uint32_t now);
