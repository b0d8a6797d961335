/*
 * Loads and saves a scene's light probes and tracks the realtime coefficients that may be lent to
 * them. Each Stored type gives a runtime value the type string, field names and field order of the
 * serialized layout; TransferVector and the wrappers copy values in before a transfer and back out
 * after it. TransferFields drives them from the top, then raises the data version and tells the
 * proxy volume manager. Setting or withdrawing realtime coefficients raises the same version and
 * also invokes the global callback.
 */
#include "Runtime/Camera/LightProbes.h"
#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Math/Vector3Transfer.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// The constant exists for its initializer, which registers the factory and instance size of the
// class during static initialization.
const bool s_LightProbesHooksSet = SetNativeClassHooks(
    TypeRecords::LightProbes, NativeClassHooks{&NativeObjectFactory<LightProbes>, static_cast<int32_t>(sizeof(LightProbes)),
                                               nullptr, nullptr, nullptr});

struct StoredHash
{
    ProbeSetHash hash;
    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The bytes travel in memory order, one named field each. The buffer is filled from the
        // hash first because the same code serves reading and writing.
        uint8_t bytes[16];
        std::memcpy(bytes, hash.words, 16);
        static const char* const kNames[16] = {"bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",
                                               "bytes[6]", "bytes[7]", "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
        std::memcpy(hash.words, bytes, 16);
    }
};

// Transfers one cell. The names and their order are the stored layout, so reordering or renaming
// them would no longer match data already saved.
struct StoredTetrahedron
{
    Tetrahedron t;
    static const char* GetTypeString() { return "Tetrahedron"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kIndices[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
        static const char* const kNeighbors[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(t.indices[i], kIndices[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(t.neighbors[i], kNeighbors[i]);
        // The wrapper points at t, so values read through it land in the cell directly and need no
        // copy back.
        StoredMatrix matrix{&t};
        transfer.Transfer(matrix, "matrix");
    }
    struct StoredMatrix
    {
        Tetrahedron* t;
        static const char* GetTypeString() { return "Matrix3x4f"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            // Names run by row while the target index runs by column: row 1, column 2 is
            // kNames[6], "e12", and goes to matrix[7].
            static const char* const kNames[12] = {"e00", "e01", "e02", "e03", "e10", "e11",
                                                   "e12", "e13", "e20", "e21", "e22", "e23"};
            // Stored row by row, held column by column.
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    transfer.Transfer(t->matrix[3 * column + row], kNames[4 * row + column]);
        }
    };
};

struct StoredProbeSet
{
    ProbeSetIndex set;
    static const char* GetTypeString() { return "ProbeSetIndex"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // StoredHash holds its value by copy, so the result must be assigned back or a read hash
        // would be lost.
        StoredHash hash{set.hash};
        transfer.Transfer(hash, "m_Hash");
        set.hash = hash.hash;
        transfer.Transfer(set.offset, "m_Offset");
        transfer.Transfer(set.size, "m_Size");
    }
};

// One entry of the stored map. The hash again goes through a copy that is written back after the
// transfer.
struct StoredPair
{
    std::pair<ProbeSetHash, int32_t> pair;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        StoredHash hash{pair.first};
        transfer.Transfer(hash, "first");
        pair.first = hash.hash;
        transfer.Transfer(pair.second, "second");
    }
};

struct StoredSH
{
    SphericalHarmonicsL2 sh;
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The padding space in names such as "sh[ 0]" is part of the field name. The 27 values are
        // nine coefficients for each of three colour channels.
        static const char* const kNames[27] = {
            "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
            "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        for (int i = 0; i < 27; ++i)
            transfer.Transfer(sh.GetPtr()[i], kNames[i]);
    }
};

// Transfers a fixed array of N values as a counted array. The wrapper does not own the values: the
// pointer must refer to at least N elements that outlive the transfer.
template <class T, int N> struct StoredStaticVector
{
    T* values;
    static const char* GetTypeString() { return "staticvector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Starting from the current values makes a write emit exactly N items.
        std::vector<T> items(values, values + N);
        transfer.TransferSTLStyleArray(items);
        // A stored count other than N keeps the defaults beyond what was read and drops the rest.
        if (IsReadingTransfer<TransferFunction>::value)
            for (size_t i = 0; i < items.size() && i < static_cast<size_t>(N); ++i)
                values[i] = items[i];
    }
};

// Transfers the occlusion of one probe. The three wrappers point into the arrays of o, so what
// they read lands there without a copy back.
struct StoredOcclusion
{
    LightProbeOcclusion o;
    static const char* GetTypeString() { return "LightProbeOcclusion"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        StoredStaticVector<int32_t, 4> indices{o.m_ProbeOcclusionLightIndex};
        transfer.Transfer(indices, "m_ProbeOcclusionLightIndex");
        StoredStaticVector<float, 4> occlusion{o.m_Occlusion};
        transfer.Transfer(occlusion, "m_Occlusion");
        StoredStaticVector<int8_t, 4> channels{o.m_OcclusionMaskChannel};
        transfer.Transfer(channels, "m_OcclusionMaskChannel");
    }
};

// Transfers a container whose elements need a Stored wrapper. The get callback must return a
// reference to the runtime value inside the wrapper, because it is assigned through on the way in
// and read from on the way out; a lambda returning by value would break the first use.
template <class Stored, class Held, class TransferFunction, class Get>
void TransferVector(TransferFunction& transfer, Held& held, const char* name, Get get)
{
    std::vector<Stored> stored(held.size());
    for (size_t i = 0; i < held.size(); ++i)
        get(stored[i]) = held[i];
    transfer.Transfer(stored, name);
    // Alignment follows the array in both directions. Reading and writing must both do it, or the
    // fields after the array would be looked for at the wrong place.
    transfer.Align();
    if (IsReadingTransfer<TransferFunction>::value)
    {
        // The stored count replaces the held one: with 10 elements held and 4 stored, 4 remain.
        held.resize(stored.size());
        for (size_t i = 0; i < stored.size(); ++i)
            held[i] = get(stored[i]);
    }
}

struct StoredVector3
{
    Vector3f v;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
    }
};

// Transfers the map as a flat list of pairs. The runtime side is a vector too, so nothing here
// sorts the entries or merges equal keys.
struct StoredMap
{
    std::vector<std::pair<ProbeSetHash, int32_t>>* map;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        std::vector<StoredPair> pairs(map->size());
        for (size_t i = 0; i < map->size(); ++i)
            pairs[i].pair = (*map)[i];
        transfer.TransferSTLStyleArray(pairs);
        if (IsReadingTransfer<TransferFunction>::value)
        {
            map->resize(pairs.size());
            for (size_t i = 0; i < pairs.size(); ++i)
                (*map)[i] = pairs[i].pair;
        }
    }
};

// Rebuilds the nesting of the stored layout, which differs from the class:
// m_NonTetrahedralizedProbeSetIndexMap is a direct member of LightProbes but is stored inside
// "m_Data", and the tetrahedra and hull rays sit one level deeper than the positions.
struct StoredData
{
    LightProbes* probes;
    static const char* GetTypeString() { return "LightProbeData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        StoredTetrahedralization tetrahedralization{&probes->m_Data};
        transfer.Transfer(tetrahedralization, "m_Tetrahedralization");
        TransferVector<StoredProbeSet>(transfer, probes->m_Data.probeSets, "m_ProbeSets",
                                       [](StoredProbeSet& s) -> auto& { return s.set; });
        TransferVector<StoredVector3>(transfer, probes->m_Data.positions, "m_Positions",
                                      [](StoredVector3& s) -> auto& { return s.v; });
        StoredMap map{&probes->m_NonTetrahedralizedProbeSetIndexMap};
        transfer.Transfer(map, "m_NonTetrahedralizedProbeSetIndexMap");
    }
    struct StoredTetrahedralization
    {
        LightProbeData* data;
        static const char* GetTypeString() { return "ProbeSetTetrahedralization"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            TransferVector<StoredTetrahedron>(transfer, data->tetrahedra, "m_Tetrahedra",
                                              [](StoredTetrahedron& s) -> auto& { return s.t; });
            TransferVector<StoredVector3>(transfer, data->hullRays, "m_HullRays",
                                          [](StoredVector3& s) -> auto& { return s.v; });
        }
    };
};
} // namespace

LightProbes::LightProbes(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_RealtimeCoefficients(nullptr), m_RealtimeCoefficientCount(0), m_DataVersion(0)
{
}

LightProbes::~LightProbes() = default;

const Vuruz::Type* LightProbes::GetType() const
{
    return &TypeRecords::LightProbes;
}

const Vuruz::Type* LightProbes::GetStaticType()
{
    return &TypeRecords::LightProbes;
}

bool LightProbes::SetRealtimeCoefficients(const SphericalHarmonicsL2* coefficients, size_t count)
{
    // With 8 probes an array of 8 is accepted, while 7 sets or null are refused. A refusal leaves
    // the current buffer and the version as they were.
    const bool accepted = coefficients != nullptr ? count == GetProbeCount() : GetProbeCount() == 0;
    if (!accepted)
        return false;
    // Only the pointer is kept, so the buffer must stay in place until it is replaced or
    // withdrawn.
    m_RealtimeCoefficients = coefficients;
    m_RealtimeCoefficientCount = coefficients != nullptr ? count : 0;
    NoteRealtimeCoefficientsChanged();
    return true;
}

void LightProbes::WithdrawRealtimeCoefficients(const SphericalHarmonicsL2* coefficients)
{
    // An owner whose buffer was already replaced must not remove its successor's. The null test
    // also keeps a call without a buffer from raising the version when none is set.
    if (coefficients == nullptr || coefficients != m_RealtimeCoefficients)
        return;
    m_RealtimeCoefficients = nullptr;
    m_RealtimeCoefficientCount = 0;
    NoteRealtimeCoefficientsChanged();
}

void LightProbes::NoteRealtimeCoefficientsChanged()
{
    // Raised before anyone is told, so a listener that compares versions already sees the new one.
    // The counter can wrap, so compare it for equality and not for order.
    ++m_DataVersion;
    if (LightProbeProxyVolumeManager* volumes = GetLightProbeProxyVolumeManager())
        volumes->OnLightProbesChanged();
    // Everyone who caches probe lighting hears of the new source, not only the proxy volumes.
    GetGlobalCallbacks().lightProbesChanged.Invoke();
}

template <class TransferFunction> void LightProbes::TransferFields(TransferFunction& transfer)
{
    NamedObject::TransferFields(transfer);
    StoredData data{this};
    transfer.Transfer(data, "m_Data");
    TransferVector<StoredSH>(transfer, m_BakedCoefficients, "m_BakedCoefficients", [](StoredSH& s) -> auto& { return s.sh; });
    TransferVector<StoredOcclusion>(transfer, m_BakedLightOcclusion, "m_BakedLightOcclusion",
                                    [](StoredOcclusion& s) -> auto& { return s.o; });
    // Runs after the fields are in place. It is not limited to reading, so a writing transfer
    // raises the version as well.
    ++m_DataVersion;
    if (LightProbeProxyVolumeManager* volumes = GetLightProbeProxyVolumeManager())
        volumes->OnLightProbesChanged();
}
IMPLEMENT_OBJECT_TRANSFER(LightProbes)

LightProbes* GetCurrentLightProbes()
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    // An instance ID of 0 means that no light probes are assigned.
    if (settings == nullptr || settings->GetLightProbesID() == 0)
        return nullptr;
    // The object is looked up on each call and no pointer is kept. The cast gives null both for a
    // missing object and for one of another type.
    return dynamic_cast<LightProbes*>(InstanceIDToObject(settings->GetLightProbesID()));
}
