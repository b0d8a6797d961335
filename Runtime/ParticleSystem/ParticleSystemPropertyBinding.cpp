/*
 * Lets the animation system read and write particle settings as float curves addressed by the hash
 * of their name. The constructor collects entries from the module bindings and builds a sorted
 * table with a bucket index. GenerateBinding turns a name into a hash, BindValue stores that hash
 * in the bound curve, and the float accessors look it up again and forward to the module that owns
 * the setting. One shared instance is created and registered once, and it has to be unregistered
 * before it is destroyed.
 */
#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/ParticleSystem/ParticleModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/CollisionModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ColorModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/CustomDataModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/EmissionModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ForceModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/InitialModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/LightsModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/NoiseModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/RotationModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/SizeModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/TrailModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/TriggerModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/UVModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/VelocityModulePropertyBindings.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
// Owned by the create and destroy functions below; null while no binding is registered.
ParticleSystemPropertyBinding* s_Binding = nullptr;

// The hash a bound curve carries: BindValue keeps it where the animation system keeps a target.
int32_t BoundHash(const BoundCurve& bound)
{
    // The value is a number inside a pointer field and must not be dereferenced. A hash of -2 is
    // widened to pointer size when bound and cut back to -2 here.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(bound.targetPtr));
}

ParticleSystem* TargetSystem(const BoundCurve& bound)
{
    // The type is checked before the cast, so a missing target or one of another kind gives null
    // and the accessors do nothing with it.
    Object* target = bound.targetObject;
    return target != nullptr && target->Is<ParticleSystem>() ? static_cast<ParticleSystem*>(target) : nullptr;
}
} // namespace

ParticleSystemPropertyBinding::ParticleSystemPropertyBinding()
    : m_Entries(kMemParticles), m_Hashes(kMemParticles), m_Modules(kMemParticles)
{
    // Registered in this order; the table is sorted by hash afterwards.
    m_Modules.reserve(21);
    try
    {
        // Room for all 21 was reserved above, so push_back does not have to grow the array and a
        // failed allocation there cannot lose an object just created.
        m_Modules.push_back(VZ_NEW(ClampVelocityModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(CollisionModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(ColorBySpeedModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(ColorModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(CustomDataModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(ExternalForcesModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(EmissionModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(ForceModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(InheritVelocityModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(InitialModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(LightsModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(NoiseModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(RotationBySpeedModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(RotationModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(ShapeModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(SizeBySpeedModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(SizeModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(TrailModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(TriggerModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(UVModulePropertyBindings, kMemParticles)());
        m_Modules.push_back(VZ_NEW(VelocityModulePropertyBindings, kMemParticles)());
        // The entries lead back to the module bindings, so these have to live as long as the
        // table.
        for (ParticleModulePropertyBindings* module : m_Modules)
            module->RegisterProperties(m_Entries);
    }
    catch (...)
    {
        // A constructor that throws does not get its destructor run, so the modules made so far
        // are deleted by hand.
        for (ParticleModulePropertyBindings* module : m_Modules)
            VZ_DELETE(module, kMemParticles);
        throw;
    }
    // Equal hashes keep no particular order: the first after sorting wins.
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const ParticlePropertyEntry& a, const ParticlePropertyEntry& b) { return a.hash < b.hash; });
    const uint32_t bucketCount = 1u << kBucketBits;
    uint32_t index = 0;
    m_BucketScan = 0;
    // Stores for each bucket the index of its first entry and finds the size of the fullest one.
    // Entries in buckets 0, 0 and 2 give the starts 0, 2, 2 and 3 and a scan of 2. The walk relies
    // on the bucket number not falling as the sorted hashes rise.
    for (uint32_t bucket = 0; bucket <= bucketCount; ++bucket)
    {
        const uint32_t first = index;
        while (index < m_Entries.size() && BucketOf(m_Entries[index].hash) < bucket)
            ++index;
        // The indices are 16 bits wide, so the table must stay within 65535 entries.
        m_BucketStart[bucket] = static_cast<uint16_t>(index);
        if (bucket > 0)
            m_BucketScan = std::max(m_BucketScan, index - first);
    }
    m_BucketStart[bucketCount] = static_cast<uint16_t>(m_Entries.size());
    m_Hashes.reserve(m_Entries.size() + m_BucketScan + 1);
    for (const ParticlePropertyEntry& entry : m_Entries)
        m_Hashes.push_back(entry.hash);
    // The extra slots let a scan of the fullest bucket's length begin at any bucket start, even
    // the one past the last entry, without leaving the array.
    m_Hashes.resize(m_Entries.size() + m_BucketScan + 1);
}

ParticleSystemPropertyBinding::~ParticleSystemPropertyBinding()
{
    for (ParticleModulePropertyBindings* module : m_Modules)
        VZ_DELETE(module, kMemParticles);
}

int32_t ParticleSystemPropertyBinding::HashText(const char* text, size_t length)
{
    // The checksum is kept as a signed number with the same bits, and GenerateBinding casts it
    // back to unsigned without loss.
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, text, text + length);
    return static_cast<int32_t>(Crc32End(crc));
}

float ParticleSystemPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    const ParticlePropertyEntry* entry = Find(BoundHash(bound));
    ParticleSystem* system = TargetSystem(bound);
    // An unknown hash or a foreign target reads as zero, which cannot be told apart from a setting
    // that is zero.
    if (entry == nullptr || system == nullptr)
        return 0.0f;
    return entry->bindings->GetFloatValue(*system, entry->index);
}

void ParticleSystemPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    const ParticlePropertyEntry* entry = Find(BoundHash(bound));
    ParticleSystem* system = TargetSystem(bound);
    if (entry != nullptr && system != nullptr)
        entry->bindings->SetFloatValue(*system, entry->index, value);
}

// Nothing to do, since BindValue refuses object reference curves.
void ParticleSystemPropertyBinding::SetPPtrValue(const BoundCurve&, int32_t) const {}

int32_t ParticleSystemPropertyBinding::GetPPtrValue(const BoundCurve&) const
{
    return 0;
}

bool ParticleSystemPropertyBinding::GenerateBinding(const core::string& attribute, bool,
                                                    animcore::GenericBinding& out) const
{
    const int32_t hash = HashText(attribute.c_str(), attribute.size());
    // The hash is written even when the name is unknown; the return value tells whether it is a
    // particle setting.
    out.attribute = static_cast<uint32_t>(hash);
    return Find(hash) != nullptr;
}

const Vuruz::Type* ParticleSystemPropertyBinding::BindValue(Object&, const animcore::GenericBinding& binding,
                                                            BoundCurve& bound) const
{
    // Particle settings are never object references.
    if (binding.isPPtrCurve != 0)
        return nullptr;
    const int32_t hash = static_cast<int32_t>(binding.attribute);
    // Stored before the lookup, so the curve carries the hash even if null is returned for an
    // unknown setting.
    bound.targetPtr = reinterpret_cast<void*>(static_cast<intptr_t>(hash));
    const ParticlePropertyEntry* entry = Find(hash);
    return entry != nullptr ? entry->valueType : nullptr;
}

void CreateParticleSystemPropertyBinding()
{
    IAnimation* animation = GetIAnimation();
    // Does nothing if a binding already exists. Without the animation interface the pointer stays
    // null, so a later call can still succeed.
    if (animation == nullptr || s_Binding != nullptr)
        return;
    s_Binding = VZ_NEW(ParticleSystemPropertyBinding, kMemParticles)();
    animation->RegisterIAnimationBinding(ParticleSystem::GetStaticType(), ParticleSystemPropertyBinding::kBindingKind,
                                         s_Binding);
}

void DestroyParticleSystemPropertyBinding()
{
    if (s_Binding == nullptr)
        return;
    // The binding cache would otherwise keep a freed binding for curves bound later.
    if (GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
        cache->UnregisterIAnimationBinding(s_Binding);
    VZ_DELETE(s_Binding, kMemParticles);
    // Reset so that the binding can be created again and a second destroy has no effect.
    s_Binding = nullptr;
}

ParticleSystemPropertyBinding* GetParticleSystemPropertyBinding()
{
    return s_Binding;
}
