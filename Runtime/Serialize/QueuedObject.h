#pragma once
#include <cstdint>

class Object;
class TypeTree;

// An object the persistent manager produced or read and has not integrated yet: it is not in the
// instance-ID map until the main thread registers and wakes it.
// Pointers first: 24 bytes, so that a queue bucket is 32 and large queues span fewer pages.
struct QueuedObject
{
    // The stored tree the read used; owned by the file's type entry.
    const TypeTree* typeTree;
    Object* object;
    int32_t instanceID;
    uint8_t converted;
    uint8_t complete;
    // Clear for objects produced ahead of their read.
    uint8_t readRequested;
};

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
