#pragma once
#include <cstdint>

class Object;

// An object the persistent manager produced or read and has not integrated yet: it is not in the
// instance-ID map until the main thread registers and wakes it. Its ID is the queue's key.
// 16 bytes, so that a queue bucket is 24: a large load's queue is written and walked whole.
struct QueuedObject
{
    Object* object;
    uint8_t converted;
    uint8_t complete;
    // Clear for objects produced ahead of their read.
    uint8_t readRequested;
    // The object's runtime type index, noted when it was made: the integration sorts the queue into
    // the awake queue without reading each object again, a cache miss apiece in a large load.
    uint32_t typeIndex;
};
static_assert(sizeof(QueuedObject) == 16, "a queue bucket is 24 bytes");

// What a bulk load reports and calls back; owned by the caller.
struct LoadProgress
{
    struct AfterLoadCallback
    {
        void (*function)(Object& object, void* userData);
        void* userData;
    };

    float* progressOut;
    float scale;
    float total;
    float current;
    const AfterLoadCallback* afterLoadCallbacks;
    int32_t afterLoadCallbackCount;
};
