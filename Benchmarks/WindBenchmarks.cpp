/*
 * Times WindManager's force query over 16 registered zones, beside a loop that does the same
 * arithmetic on plain values. Both take their zones from Zones(), which starts the object system
 * and registers the zones with the manager on its first call, so either benchmark can run alone.
 * Both use the same query box. Results are reported as zones per second.
 */
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "PlatformDependent/iPhonePlayer/WindManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// A wind query over 16 zones against a plain loop of the same sums over the zones' values.
namespace
{
constexpr int kZoneCount = 16;

// Links the Transform class in: its unit registers its factory.
const Vuruz::Type* (*volatile s_TransformType)() = &Transform::GetStaticType;

std::vector<WindSource>& Zones()
{
    // Held through a pointer that is never deleted, so the zones and their transforms stay usable
    // until the process exits. The vector has its full size from the start, so no zone changes
    // address while zones are being registered.
    static std::vector<WindSource>* s_Zones = []
    {
        (void)s_TransformType;
        TakeBenchmarkObjectModel(__FILE__);
        RunStaticInitializers();
        // These steps come before the first CreateGameObject, and their order matters: the object
        // unit, then class registration, then type initialisation, then the manager context.
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        InitializeManagerContext();
        std::vector<WindSource>* zones = new std::vector<WindSource>(kZoneCount);
        for (int i = 0; i < kZoneCount; ++i)
        {
            WindSource& zone = (*zones)[i];
            GameObject& gameObject = CreateGameObject("Zone", "Transform", nullptr);
            zone.transform = gameObject.QueryComponent<Transform>();
            // Zone 3, for example, sits at (3, 1.5, -3), is spherical and has strength 4,
            // turbulence 0.75 and pulse frequency 0.3. Even zones are directional, odd ones
            // spherical, eight of each.
            zone.transform->SetPosition(Vector3f(float(i), 0.5f * i, -float(i)));
            zone.mode = i % 2 == 0 ? WindSource::kDirectional : WindSource::kSpherical;
            zone.radius = 40.0f;
            zone.mainStrength = 1.0f + i;
            zone.turbulence = 0.25f * i;
            zone.pulseMagnitude = 0.5f;
            zone.pulseFrequency = 0.1f * i;
            WindManager::Get().AddSource(zone);
        }
        return zones;
    }();
    return *s_Zones;
}

const AABB kBox(Vector3f(2.0f, 1.0f, 3.0f), Vector3f(1.0f, 2.0f, 1.0f));

void BM_WindQuery16Zones(benchmark::State& state)
{
    // Called for its side effect: it registers the zones before timing starts.
    Zones();
    for (auto _ : state)
        benchmark::DoNotOptimize(WindManager::Get().ComputeWindForce(kBox));
    state.SetItemsProcessed(state.iterations() * kZoneCount);
}
BENCHMARK(BM_WindQuery16Zones)->Unit(benchmark::kNanosecond);

// The reference: positions and directions already in world space in a flat array.
struct PlainZone
{
    Vector3f position;
    Vector3f forward;
    bool spherical;
    float radius, strength, turbulence, magnitude, frequency;
};

void BM_PlainWindSums16Zones(benchmark::State& state)
{
    std::vector<PlainZone> zones;
    // World positions and unit forward vectors (local +Z) are worked out once here, so the timed
    // loop makes no transform calls.
    for (const WindSource& zone : Zones())
        zones.push_back({zone.transform->GetPosition(), Normalize(zone.transform->TransformDirection(Vector3f(0, 0, 1))),
                         zone.mode != WindSource::kDirectional, zone.radius, zone.mainStrength, zone.turbulence,
                         zone.pulseMagnitude, zone.pulseFrequency});
    // Halfway from the box's centre to its top: (2, 1 + 2 * 0.5, 3) = (2, 2, 3).
    const Vector3f sample(kBox.center.x, kBox.center.y + kBox.extent.y * 0.5f, kBox.center.z);
    // Volatile, so that the compiler cannot fold the cosines for a time known to be zero.
    volatile float levelTime = 0.0f;
    for (auto _ : state)
    {
        const float time = levelTime;
        Vector4f sum(0, 0, 0, 0);
        for (const PlainZone& z : zones)
        {
            // At time 0 the frequency drops out and each zone gets 0.3 + 0.2 = 0.5. The three
            // cosines then average about 0.952, and with magnitude 0.5 the pulse is about 1.476.
            const float angle = kBox.center.z * 0.1f + kBox.center.x * 0.1f + time * 3.1415927f * z.frequency;
            float pulse = z.magnitude * ((std::cos(angle) + std::cos(angle * 0.375f) + std::cos(angle * 0.05f)) * 0.333f) + 1.0f;
            Vector3f direction = z.forward;
            if (z.spherical)
            {
                const Vector3f lo = kBox.center - kBox.extent;
                const Vector3f hi = kBox.center + kBox.extent;
                // The zone's position clamped to the box, so a zone inside the box has distance
                // zero and full strength.
                const Vector3f closest(std::fmax(lo.x, std::fmin(z.position.x, hi.x)), std::fmax(lo.y, std::fmin(z.position.y, hi.y)),
                                       std::fmax(lo.z, std::fmin(z.position.z, hi.z)));
                // Falls with the squared distance and reaches zero at the radius. The farthest
                // spherical zone, 15, is 453.25 squared units from the box: 1 - 453.25 / 1600 is
                // about 0.72, so all eight contribute.
                const float falloff = 1.0f - SqrMagnitude(z.position - closest) / (z.radius * z.radius);
                // Written as a negation so that a NaN, such as 0 / 0 from a zero radius, is
                // skipped too.
                if (!(falloff > 0.0f))
                    continue;
                direction = Normalize(sample - z.position);
                pulse *= falloff;
            }
            const Vector3f force = direction * (pulse * z.strength);
            // w gathers turbulence scaled by the pulse but not by the main strength.
            sum = Vector4f(sum.x + force.x, sum.y + force.y, sum.z + force.z, sum.w + pulse * z.turbulence);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kZoneCount);
}
BENCHMARK(BM_PlainWindSums16Zones)->Unit(benchmark::kNanosecond);
} // namespace
