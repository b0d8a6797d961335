/*
 * Turns a contact record into the managed Collision that scripts receive, seen from the side the
 * record's perspective names. CreateCollisionScriptObject picks a fresh or a cached object and
 * array, and Fill writes both through ReadCollisionView and ReadContactPoint, which do the
 * flipping between sides. The cached pair sits behind two strong GC handles shared by all calls,
 * so a refill overwrites what the previous message showed. ReleaseCollisionScriptObjects drops the
 * pair, and the next call in reuse mode builds a new one.
 */
#include "Modules/Physics/CollisionScriptObject.h"
#include <algorithm>
#include <cstring>
#include "Modules/Physics/Collider.h"
#include "Modules/Physics/ContactRecord.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/Rigidbody.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Scripting/PhysicsScriptingClasses.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace
{
constexpr size_t kFirstReusedArrayLength = 64;

// The record of a managed Collision, right after its object header.
struct ScriptingCollision
{
    Vector3f m_Impulse;
    Vector3f m_RelativeVelocity;
    ScriptingObjectPtr m_Rigidbody;
    ScriptingObjectPtr m_Collider;
    int32_t m_ContactCount;
    ScriptingArrayPtr m_ReusedContacts;
    ScriptingArrayPtr m_Contacts;
};

// Skips the 16 bytes of object header. ScriptingCollision has to match the managed class field for
// field, since writes through this reference go straight into the object's memory.
ScriptingCollision& RecordOf(ScriptingObjectPtr collision)
{
    return *reinterpret_cast<ScriptingCollision*>(reinterpret_cast<char*>(collision) + 16);
}

ScriptingGCHandle& CachedCollision()
{
    // Allocated on first use and not deleted, so no static destructor touches the handle at
    // process exit.
    static ScriptingGCHandle* s_Handle = new ScriptingGCHandle();
    return *s_Handle;
}

ScriptingGCHandle& CachedContacts()
{
    static ScriptingGCHandle* s_Handle = new ScriptingGCHandle();
    return *s_Handle;
}

int32_t IDOf(const Collider* collider)
{
    return collider != nullptr ? collider->GetInstanceID() : 0;
}

// `points` must hold at least as many elements as the record has points. A reused array can be
// longer and keeps older entries past that count, so m_ContactCount is what bounds the current
// ones.
void Fill(ScriptingObjectPtr object, const ContactRecord& record, ScriptingArrayPtr points, bool reused)
{
    const CollisionView view = ReadCollisionView(record);
    ScriptingCollision& target = RecordOf(object);
    target.m_Impulse = view.m_Impulse;
    target.m_RelativeVelocity = view.m_RelativeVelocity;
    target.m_Rigidbody = view.m_Body != nullptr ? GetOrCreateScriptingWrapper(view.m_Body) : nullptr;
    // Colliders are made in code and have no managed wrapper here: their ids are in the points.
    target.m_Collider = nullptr;
    target.m_ContactCount = static_cast<int32_t>(record.m_Points.size());
    target.m_ReusedContacts = reused ? points : nullptr;
    target.m_Contacts = reused ? nullptr : points;
    for (size_t i = 0; i < record.m_Points.size(); ++i)
    {
        const ScriptingContactPoint point = ReadContactPoint(record, i);
        std::memcpy(scripting_array_element_address(points, sizeof(point), i), &point, sizeof(point));
    }
}
} // namespace

CollisionView ReadCollisionView(const ContactRecord& record)
{
    // Delivered to A, the record describes B, and the other way round.
    if (record.m_Perspective != 0)
        return CollisionView{record.m_BodyA, record.m_ColliderA, record.m_Impulse, record.m_RelativeVelocity};
    // The stored velocity is A minus B, so side A needs it negated: with A moving at (3, 0, 0) and
    // B still, A reads (-3, 0, 0) and B reads (3, 0, 0). The impulse is the same for both.
    return CollisionView{record.m_BodyB, record.m_ColliderB, record.m_Impulse, -record.m_RelativeVelocity};
}

ScriptingContactPoint ReadContactPoint(const ContactRecord& record, size_t index)
{
    const ContactPointNode& node = record.m_Points[index];
    const bool sideB = record.m_Perspective != 0;
    ScriptingContactPoint point;
    point.m_Point = node.m_Point;
    // The stored normal runs from B towards A, which already points into side A; only side B has
    // to turn it round.
    point.m_Normal = sideB ? -node.m_Normal : node.m_Normal;
    point.m_ThisCollider = IDOf(sideB ? node.m_ColliderB : node.m_ColliderA);
    point.m_OtherCollider = IDOf(sideB ? node.m_ColliderA : node.m_ColliderB);
    point.m_Separation = node.m_Separation;
    return point;
}

ScriptingObjectPtr CreateCollisionScriptObject(const ContactRecord& record)
{
    const PhysicsScriptingClasses& classes = GetPhysicsScriptingClasses();
    if (classes.collision == nullptr || classes.contactPoint == nullptr)
        return nullptr;
    const size_t count = record.m_Points.size();
    if (!GetPhysicsManager().GetSettings().m_ReuseCollisionCallbacks)
    {
        // Without reuse each message gets its own object and an array of exactly `count` elements,
        // so a script can keep them after the callback.
        ScriptingArrayPtr points = scripting_array_new(classes.contactPoint, sizeof(ScriptingContactPoint), count);
        ScriptingObjectPtr object = scripting_object_new(classes.collision);
        if (points == nullptr || object == nullptr)
            return nullptr;
        Fill(object, record, points, false);
        return object;
    }

    ScriptingGCHandle& contacts = CachedContacts();
    ScriptingArrayPtr points = reinterpret_cast<ScriptingArrayPtr>(contacts.Resolve());
    // Zero means the cached array is kept. A first message with 5 points allocates 64 elements, a
    // later one with 80 replaces that by exactly 80, and one with 10 then keeps the 80.
    size_t length = 0;
    if (points == nullptr)
        length = std::max(count, kFirstReusedArrayLength);
    else if (scripting_array_length_u32(points) < count)
        length = count;
    if (length != 0)
    {
        contacts.Release();
        points = scripting_array_new(classes.contactPoint, sizeof(ScriptingContactPoint), length);
        contacts.AcquireStrong(reinterpret_cast<ScriptingObjectPtr>(points));
    }
    ScriptingGCHandle& cached = CachedCollision();
    ScriptingObjectPtr object = cached.Resolve();
    if (object == nullptr)
    {
        object = scripting_object_new(classes.collision);
        cached.AcquireStrong(object);
    }
    if (points == nullptr || object == nullptr)
        return nullptr;
    Fill(object, record, points, true);
    return object;
}

void ReleaseCollisionScriptObjects()
{
    CachedCollision().Release();
    CachedContacts().Release();
}
