// The managed Collision2D that a script's collision method receives.
#include <cstring>
#include "Modules/Physics2D/ContactPair2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsContacts2D.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/PhysicsScripting2D.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/Physics2DScriptingClasses.h"

namespace
{
// The reference points into the managed object itself, so what is written through it is what the
// script reads. The object must not be null.
ScriptingCollision2D& RecordOf(ScriptingObjectPtr collision)
{
    // The record follows the managed object header.
    return *reinterpret_cast<ScriptingCollision2D*>(reinterpret_cast<char*>(collision) + 16);
}

// The element size given here has to equal the one used to address elements when the points are
// copied in, or the copies would land at wrong offsets.
ScriptingArrayPtr NewContactArray(ScriptingClassPtr klass, size_t length)
{
    return scripting_array_new(klass, sizeof(ScriptingContactPoint2D), length);
}
} // namespace

// Reads the contact pair into a report, picks or creates the managed object and its points array,
// then fills both. Returns null for a null pair, for missing script classes and when either
// allocation gives null.
ScriptingObjectPtr PhysicsManager2D::BuildScriptCollision(const void* collision)
{
    if (collision == nullptr)
        return nullptr;
    const Physics2DScriptingClasses& classes = GetPhysics2DScriptingClasses();
    if (classes.collision2D == nullptr || classes.contactPoint2D == nullptr)
        return nullptr;
    CollisionReport2D report;
    ReadCollision2D(*static_cast<const ContactPair2D*>(collision), report);
    const size_t count = report.points.size();

    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Without settings each message gets its own object and array.
    const bool reuse = settings != nullptr && settings->m_ReuseCollisionCallbacks;
    ScriptingObjectPtr object = nullptr;
    ScriptingArrayPtr points = nullptr;
    if (reuse)
    {
        points = reinterpret_cast<ScriptingArrayPtr>(m_ScriptContacts.Resolve());
        // The first array leaves room for 128 points; one that is too short is replaced by an exact fit.
        size_t length = 0;
        if (points == nullptr)
            length = count > 128 ? count : 128;
        else if (static_cast<size_t>(scripting_array_length_u32(points)) < count)
            length = count;
        // A length of 0 means that the cached array is long enough. A first message with 5 points
        // creates 128 slots; a later one with 200 replaces them with exactly 200, and one with 201
        // replaces the array again.
        if (length != 0)
        {
            m_ScriptContacts.Release();
            points = NewContactArray(classes.contactPoint2D, length);
            // The strong handle keeps the array alive between messages, when no script may hold
            // it.
            m_ScriptContacts.AcquireStrong(reinterpret_cast<ScriptingObjectPtr>(points));
        }
        object = m_ScriptCollision.Resolve();
        if (object == nullptr)
        {
            object = scripting_object_new(classes.collision2D);
            m_ScriptCollision.AcquireStrong(object);
        }
    }
    else
    {
        points = NewContactArray(classes.contactPoint2D, count);
        object = scripting_object_new(classes.collision2D);
    }
    if (object == nullptr || points == nullptr)
        return nullptr;

    ScriptingCollision2D& record = RecordOf(object);
    record.collider = report.colliderID;
    record.otherCollider = report.otherColliderID;
    record.rigidbody = report.rigidbodyID;
    record.otherRigidbody = report.otherRigidbodyID;
    record.relativeVelocity = report.relativeVelocity;
    record.enabled = report.enabled ? 1 : 0;
    // A reused array can be longer than the collision needs: with 3 points in 128 slots the other
    // 125 hold old or blank data, and only this count tells them apart.
    record.contactCount = static_cast<int32_t>(count);
    // Exactly one of the two array fields is set. The other is written as null each time because a
    // reused object still carries the values of its last message.
    record.reusedContacts = reuse ? points : nullptr;
    record.contacts = reuse ? nullptr : points;
    // Each point repeats the IDs and the enabled flag of the whole collision, so it can be read
    // without it.
    for (size_t i = 0; i < count; ++i)
    {
        ScriptingContactPoint2D point;
        point.contact = report.points[i];
        point.collider = record.collider;
        point.otherCollider = record.otherCollider;
        point.rigidbody = record.rigidbody;
        point.otherRigidbody = record.otherRigidbody;
        point.enabled = record.enabled;
        std::memcpy(scripting_array_element_address(points, sizeof(ScriptingContactPoint2D), i), &point, sizeof(point));
    }
    return object;
}

// Letting go of the strong handles leaves both objects to the garbage collector.
// BuildScriptCollision() creates new ones when the handles resolve to null.
void PhysicsManager2D::ReleaseScriptCollisionCache()
{
    m_ScriptCollision.Release();
    m_ScriptContacts.Release();
}
