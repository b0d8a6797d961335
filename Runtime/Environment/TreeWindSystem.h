#pragma once
#include <cstdint>
#include "Runtime/Environment/SpeedTreeWind.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/DynamicArray.h"

class MemoryPool;
class ShaderPropertySheet;
struct FastPropertyName;

// A tree placed on its own: the box says where the zones of the local mode act on it.
struct LocalTreeWind
{
    AABB bounds;
    LocalTreeWind* next;
    SpeedTreeWind wind;
    bool updateRequested;
};

// Every wind state of the trees, advanced once a frame from the wind zones. Main thread only.
class TreeWindSystem
{
public:
    // Element size of the "SpeedTreeLocalWind" pool the local records come from.
    static constexpr uint32_t kLocalWindElementSize = 1904;

    explicit TreeWindSystem(MemoryPool* localWindPool);
    ~TreeWindSystem();
    TreeWindSystem(const TreeWindSystem&) = delete;
    TreeWindSystem& operator=(const TreeWindSystem&) = delete;

    // The caller owns the state; it stays registered until removed.
    void AddWind(SpeedTreeWind& wind);
    void RemoveWind(SpeedTreeWind& wind);
    // The next update advances the state; otherwise it only follows the clock.
    void RequestUpdate(SpeedTreeWind& wind);

    // Null when the pool is out of room.
    LocalTreeWind* CreateLocalWind(const AABB& bounds);
    void DestroyLocalWind(LocalTreeWind* record);

    void Update(double now);

    const Vector3f& GetGlobalWind() const { return m_GlobalWind; }
    size_t GetWindCount() const { return m_Entries.size(); }

private:
    struct Entry
    {
        SpeedTreeWind* wind;
        bool updateRequested;
    };

    static void Apply(SpeedTreeWind& wind, const Vector3f& force, double now);

    MemoryPool* m_LocalWindPool;
    dynamic_array<Entry> m_Entries;
    LocalTreeWind* m_LocalWinds;
    Vector3f m_GlobalWind;
    double m_GlobalWindTime;
    double m_CurrentTime;
};

// The names of the fifteen wind constants, in SpeedTreeWind::Output order.
const FastPropertyName& GetSpeedTreeWindPropertyName(int output);

// The process's wind system and its pool; null before start-up and after shutdown.
TreeWindSystem* GetTreeWindSystem();
MemoryPool* GetSpeedTreeLocalWindPool();
// Content hashes of the full and the reduced wind property sets made at start-up.
uint32_t GetFullWindPropertySetHash();
uint32_t GetReducedWindPropertySetHash();

// "PreUpdate/WindUpdate": advances the registered states to now.
void UpdateTreeWinds(double now);
