#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Object;

// The stored fields a bundle description sets by JSON key, one table per manager, component or asset
// class. The reader checks each value against its row, the writer sets it on the object it made; a
// field the description leaves out keeps the class's reset value.
enum class BundleSettingTable
{
    kAudioManager,
    kPhysics2DSettings,
    kRigidbody2D,
    // The fields every collider kind has (all a polygon collider has besides its points); the other
    // kinds' tables add their own.
    kCollider2D,
    kCircleCollider2D,
    kBoxCollider2D,
    kCapsuleCollider2D,
    kHingeJoint2D,
    kAudioSource,
    kAudioClip,
    kCamera,
    kCanvas,
    kCanvasRenderer,
    kCanvasGroup,
    kPhysicsManager,
    kRigidbody,
    // The particle system's main settings, and its shape module's (set through the system).
    kParticleSystem,
    kShapeModule,
    kExternalForcesModule,
    kClampVelocityModule, kSizeModule, kSizeBySpeedModule, kForceModule, kRotationModule, kRotationBySpeedModule,
    kInitialModule, kEmissionModule, kColorModule,
    kCustomDataModule,
    kUVModule,
    kInheritVelocityModule, kColorBySpeedModule, kNoiseModule,
    kVelocityModule,
    kTriggerModule, kTrailModule, kLightsModule,
    kSubModule, kCollisionModule,
    // The particle renderer's modes, sizes, alignment, pivot and flip, and its sorting order.
    kParticleSystemRenderer,
    // A mesh renderer's shadow casting and receiving.
    kMeshRenderer,
};

enum class BundleSettingKind
{
    kNumber,
    kInteger,
    kBoolean,
    // [x, y]
    kVector2,
    // [r, g, b, a]
    kColor,
    // [x, y, z]
    kVector3,
};

// Where a key's row is, and what value it takes (integers from low to high).
struct BundleSettingRow
{
    BundleSettingTable table;
    size_t row;
    BundleSettingKind kind;
    int32_t low;
    int32_t high;
};

// One value of the description, by its row.
struct BundleSetting
{
    BundleSettingTable table;
    size_t row;
    // A number, a vector's x and y, or a colour's channels.
    float numbers[4];
    int32_t integer;
    bool boolean;
};

// The key's row in the table; a collider kind's table also finds the collider's own keys. False when
// the table has no such key.
bool FindBundleSetting(BundleSettingTable table, const std::string& key, BundleSettingRow& found);

// Sets each value on the object, which is of the class (or derived from the class) of each value's table.
void ApplyBundleSettings(Object& object, const std::vector<BundleSetting>& settings);
