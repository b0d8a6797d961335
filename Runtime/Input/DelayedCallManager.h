#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Bits of a delayed call's mode: which passes may run it and how it behaves.
enum DelayedCallMode : uint32_t
{
    FixedPass = 1,
    DynamicPass = 2,
    StartupPass = 4,
    NotThisFrame = 8,
    AfterSceneLoad = 16,
    EndOfFramePass = 32,
    CallOnClear = 64,
};

// Runs a function for an object at a later time or frame, once or repeatedly. The player loop
// runs Update several times per frame, each with a mask of the passes it stands for.
// Main thread only.
class DelayedCallManager : public GlobalGameManager
{
public:
    typedef int (*Callback)(Object* object, void* userData);
    typedef void (*CleanupFunction)(void* userData);
    typedef int (*MatchFunction)(void* recordUserData, void* userData);

    DelayedCallManager(MemLabelId label, ObjectCreationMode mode);
    // Frees the records without calling anything.
    ~DelayedCallManager() override;

    void MainThreadCleanup() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    // Instance ID 0 schedules a call without an object: it runs with a null object.
    void CallDelayed(Callback callback, int32_t instanceID, void* userData, CleanupFunction cleanup, uint32_t mode,
                     float delaySeconds, float repeatRate);
    void CancelCallDelayed(int32_t instanceID, Callback callback, MatchFunction match, void* userData);
    void CancelCallDelayedPair(int32_t instanceID, Callback callbackA, Callback callbackB);
    bool HasDelayedCall(int32_t instanceID, Callback callback, MatchFunction match, void* userData) const;
    virtual void Update(uint32_t modeMask);
    void ClearAll();

private:
    struct DelayedCallRecord
    {
        double time;
        int32_t frame;
        float repeatRate;
        bool repeat;
        void* userData;
        Callback callback;
        CleanupFunction cleanup;
        int32_t instanceID;
        uint32_t mode;
        int32_t passStamp;
    };
    // multimap keeps insertion order among equal keys, so equal times run in scheduling order.
    typedef std::multimap<double, DelayedCallRecord> Container;

    // The object a record runs with; false when its object is gone.
    static bool FindTarget(const DelayedCallRecord& record, Object*& object);
    void Remove(Container::iterator it);
    void Insert(DelayedCallRecord& record);

    Container m_Records;
    // Nodes of removed records, reused by the next insertions: a call that schedules itself again
    // each frame (a coroutine's step) then takes no memory.
    std::vector<Container::node_type> m_SpareNodes;
    Container::iterator m_Next;
    int32_t m_PassCounter;
};

// The manager in context slot 8, or null.
DelayedCallManager* GetDelayedCallManagerPtr();
DelayedCallManager& GetDelayedCallManager();

// Destroys the object through DestroyObjectChecked once the delay has passed, in the next fixed or
// per-frame pass, or when the manager is cleared at shutdown.
void DestroyObjectDelayed(Object* object, float delaySeconds);
