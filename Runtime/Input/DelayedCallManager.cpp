/*
 * Keeps scheduled calls in a multimap sorted by due time and runs the due ones when Update is
 * called with a matching pass mask. CallDelayed builds a record and Insert files it; Update, the
 * cancel functions and ClearAll take records out through Remove, which keeps the position saved in
 * m_Next valid. Callbacks may therefore schedule or cancel calls while a pass is running. A record
 * is copied before it is removed, because its node can be freed or refilled at once.
 */
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Allocator/ManagedTempMemScope.h"
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// Upper limit of emptied nodes kept for reuse. The constructor reserves this much room, so parking
// a node does not grow the vector.
constexpr size_t kSpareNodes = 16;

const bool s_DelayedCallManagerHooksSet =
    SetNativeClassHooks(TypeRecords::DelayedCallManager,
                        NativeClassHooks{&NativeObjectFactory<DelayedCallManager>,
                                         static_cast<int32_t>(sizeof(DelayedCallManager)), nullptr, nullptr, nullptr});

int DestroyDelayedObject(Object* object, void*)
{
    DestroyObjectChecked(object, false);
    return 0;
}
} // namespace

DelayedCallManager::DelayedCallManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_PassCounter(0)
{
    (void)s_DelayedCallManagerHooksSet;
    m_SpareNodes.reserve(kSpareNodes);
    m_Next = m_Records.end();
}

DelayedCallManager::~DelayedCallManager() = default;

void DelayedCallManager::MainThreadCleanup()
{
    // Pending calls get their cleanup here, and CallOnClear ones a last run; left to the
    // destructor, neither would happen.
    ClearAll();
    GlobalGameManager::MainThreadCleanup();
}

const Vuruz::Type* DelayedCallManager::GetType() const
{
    return &TypeRecords::DelayedCallManager;
}

const Vuruz::Type* DelayedCallManager::GetStaticType()
{
    return &TypeRecords::DelayedCallManager;
}

void DelayedCallManager::CallDelayed(Callback callback, int32_t instanceID, void* userData, CleanupFunction cleanup,
                                     uint32_t mode, float delaySeconds, float repeatRate)
{
    const TimeManager& time = GetTimeManager();
    // A call either pass may run counts from the caller's own clock: the fixed clock trails the frame
    // clock by up to a step, and counting from the smaller of the two ran such calls a frame early.
    double base = time.GetCurTime();
    // A call bound to one of the two passes counts from that pass's clock; with both bits or
    // neither, base stays the current time. At a fixed time of 1.0, a FixedPass call with a delay
    // of 0.5 is due at 1.5.
    if ((mode & (FixedPass | DynamicPass)) == FixedPass)
        base = time.GetFixedTime().m_CurFrameTime;
    else if ((mode & (FixedPass | DynamicPass)) == DynamicPass)
        base = time.GetDynamicTime().m_CurFrameTime;

    DelayedCallRecord record;
    record.time = base + static_cast<double>(delaySeconds);
    // With NotThisFrame, a call made in frame 10 holds 11 and Update passes over it until the
    // frame count gets there; -1 holds nothing back.
    record.frame = (mode & NotThisFrame) ? time.GetFrameCount() + 1 : -1;
    record.repeatRate = repeatRate;
    record.repeat = repeatRate != 0.0f;
    record.userData = userData;
    record.callback = callback;
    record.cleanup = cleanup;
    record.instanceID = instanceID;
    record.mode = mode;
    // Update raises the counter before its walk, so a call scheduled by a callback in pass 7
    // carries 7 and is skipped for the rest of that pass, even with a delay of 0. Pass 8 may take
    // it.
    record.passStamp = m_PassCounter;
    Insert(record);
}

void DelayedCallManager::Insert(DelayedCallRecord& record)
{
    // A NaN key would break the ordered container; such a call waits forever (until cancelled or cleared).
    if (std::isnan(record.time))
        record.time = std::numeric_limits<double>::infinity();
    if (m_SpareNodes.empty())
    {
        m_Records.emplace(record.time, record);
        return;
    }
    // Inserted after its equals, as emplace does.
    Container::node_type node = std::move(m_SpareNodes.back());
    m_SpareNodes.pop_back();
    // The key of an element inside the map is const; only an extracted node lets it be changed, so
    // this must happen before the node goes back in.
    node.key() = record.time;
    node.mapped() = record;
    m_Records.insert(std::move(node));
}

bool DelayedCallManager::FindTarget(const DelayedCallRecord& record, Object*& object)
{
    // A null object with a true result means a call without a target; with a false result it means
    // the target is gone.
    object = nullptr;
    if (record.instanceID == 0)
        return true;
    // A due call must not load its object from disk: an unloaded target just drops the call.
    object = InstanceIDToObjectMap::find(record.instanceID);
    return object != nullptr;
}

void DelayedCallManager::Remove(Container::iterator it)
{
    // A callback or cleanup may cancel the very record Update would visit next. Stepping on before
    // the extraction keeps m_Next from following a node that has left the map.
    if (m_Next == it)
        ++m_Next;
    // Extracting unlinks the node without freeing it. If the spare list is full, the node is freed
    // when this function returns.
    Container::node_type node = m_Records.extract(it);
    if (m_SpareNodes.size() < kSpareNodes)
        m_SpareNodes.push_back(std::move(node));
}

void DelayedCallManager::Update(uint32_t modeMask)
{
    ManagedTempMemScope scratch;
    const TimeManager& timeManager = GetTimeManager();
    const double now = timeManager.GetCurTime();
    const int32_t frame = timeManager.GetFrameCount();
    ++m_PassCounter;

    Container::iterator it = m_Records.begin();
    // Keys ascend, so the first record later than now ends the walk.
    while (it != m_Records.end() && it->first <= now)
    {
        m_Next = std::next(it);
        DelayedCallRecord record = it->second;
        // Such a record is passed over, not dropped: it stays due and a later pass with the right
        // mask or frame takes it.
        if ((record.mode & modeMask) == 0 || record.passStamp == m_PassCounter || record.frame > frame)
        {
            it = m_Next;
            continue;
        }
        Object* object;
        if (!FindTarget(record, object))
        {
            // The target is gone, so the callback is skipped, but the user data still goes to its
            // cleanup.
            Remove(it);
            if (record.cleanup != nullptr)
                record.cleanup(record.userData);
        }
        else if (record.repeat)
        {
            DelayedCallRecord next = record;
            // Counted from the due time and not from now, so lateness does not add up: due at 2.0
            // with a rate of 0.5 and run at 2.1, the call is next due at 2.5.
            next.time += static_cast<double>(record.repeatRate);
            if (record.mode & NotThisFrame)
                next.frame = frame + 1;
            // The next run is filed before the callback, so the callback can find and cancel its
            // own repetition. The user data lives on in that record, which is why no cleanup
            // follows here.
            Insert(next);
            Remove(it);
            record.callback(object, record.userData);
        }
        else
        {
            // Removed before the callback runs, so a cancel from inside it cannot find this record
            // and clean up the same user data.
            Remove(it);
            const int result = record.callback(object, record.userData);
            // The callback's result decides about the user data: 1 hands it to the cleanup, any
            // other value leaves it alone.
            if (record.cleanup != nullptr && result == 1)
                record.cleanup(record.userData);
        }
        it = m_Next;
    }
    // Outside a pass m_Next rests at the end, which is no record, so Remove leaves it where it is.
    m_Next = m_Records.end();
}

// Compares IDs without looking up the object, so calls for an object that is already gone can be
// cancelled too. A null match takes every record of this callback on the instance, whatever its
// user data.
void DelayedCallManager::CancelCallDelayed(int32_t instanceID, Callback callback, MatchFunction match, void* userData)
{
    for (Container::iterator it = m_Records.begin(); it != m_Records.end();)
    {
        const DelayedCallRecord record = it->second;
        Container::iterator following = std::next(it);
        if (record.instanceID == instanceID && record.callback == callback &&
            (match == nullptr || match(record.userData, userData) != 0))
        {
            Remove(it);
            if (record.cleanup != nullptr)
                record.cleanup(record.userData);
        }
        it = following;
    }
}

void DelayedCallManager::CancelCallDelayedPair(int32_t instanceID, Callback callbackA, Callback callbackB)
{
    for (Container::iterator it = m_Records.begin(); it != m_Records.end();)
    {
        const DelayedCallRecord record = it->second;
        Container::iterator following = std::next(it);
        if (record.instanceID == instanceID && (record.callback == callbackA || record.callback == callbackB))
        {
            Remove(it);
            if (record.cleanup != nullptr)
                record.cleanup(record.userData);
        }
        it = following;
    }
}

// From inside a callback, a one-shot call no longer finds itself, while a repeating one finds its
// next run.
bool DelayedCallManager::HasDelayedCall(int32_t instanceID, Callback callback, MatchFunction match,
                                        void* userData) const
{
    for (const auto& entry : m_Records)
    {
        const DelayedCallRecord& record = entry.second;
        if (record.instanceID == instanceID && record.callback == callback &&
            (match == nullptr || (match(record.userData, userData) & 1) != 0))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    // The front is read afresh each round, so calls scheduled by a callback or cleanup during the
    // clearing are drained as well.
    while (!m_Records.empty())
    {
        Container::iterator it = m_Records.begin();
        const DelayedCallRecord record = it->second;
        Object* object;
        // Due time, pass and frame play no part here; CallOnClear and a target that is still
        // loaded are enough.
        if ((record.mode & CallOnClear) && FindTarget(record, object))
            record.callback(object, record.userData);
        Remove(it);
        if (record.cleanup != nullptr)
            record.cleanup(record.userData);
    }
    m_Next = m_Records.end();
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}

// Only the instance ID is kept, so if the object goes away earlier, the due call finds no target
// and is dropped.
void DestroyObjectDelayed(Object* object, float delaySeconds)
{
    GetDelayedCallManager().CallDelayed(&DestroyDelayedObject, object != nullptr ? object->GetInstanceID() : 0, nullptr,
                                        nullptr, FixedPass | DynamicPass | CallOnClear, delaySeconds, 0.0f);
}
