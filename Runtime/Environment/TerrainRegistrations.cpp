/*
 * Creates the pools, records and splat material set that terrain rendering shares, tears them down
 * again, and answers look-ups of shader names by group and index. Three create/destroy pairs are
 * handed to StaticInitRegistration, and the getters just return the file-level pointers those
 * pairs fill and clear. The name arrays are reached through one table indexed by NameGroup, and
 * the wind group continues into the names kept by the tree wind code.
 */
#include "Runtime/Environment/TerrainRegistrations.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Environment/SplatMaterialSet.h"
#include "Runtime/Environment/SpeedTreeWind.h"
#include "Runtime/Environment/TreeWindSystem.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace TerrainRegistrations
{
namespace
{
// GetName returns names by position, so inserting or reordering entries changes what an index
// means to its callers. The same holds for the arrays below.
FastPropertyName s_DetailGrass[] = {
    FastPropertyName("_Cutoff"),          FastPropertyName("_MainTex"),      FastPropertyName("_maxDistanceSqr"),
    FastPropertyName("_CameraPosition"),  FastPropertyName("_WaveAndDistance"), FastPropertyName("_WavingTint"),
    FastPropertyName("_CameraRight"),     FastPropertyName("_CameraUp"),
};
FastPropertyName s_TreeLighting[] = {
    FastPropertyName("_TerrainTreeLightDirections"),
    FastPropertyName("_TerrainTreeLightColors"),
};
FastPropertyName s_TreeBillboards[] = {
    FastPropertyName("_TreeBillboardCameraRight"), FastPropertyName("_TreeBillboardCameraUp"),
    FastPropertyName("_TreeBillboardCameraFront"), FastPropertyName("_TreeBillboardCameraPos"),
    FastPropertyName("_TreeBillboardDistances"),
};
// _MainTex fills both index 0 and index 11, and both count towards the group's twelve names.
FastPropertyName s_TerrainPatches[] = {
    FastPropertyName("_MainTex"),
    FastPropertyName("_Cutoff"),
    FastPropertyName("_TerrainPatchInstanceData"),
    FastPropertyName("_TerrainHeightmapRecipSize"),
    FastPropertyName("_TerrainHeightmapScale"),
    FastPropertyName("_TerrainNormalmapGenSize"),
    FastPropertyName("_TerrainTilesScaleOffsets"),
    FastPropertyName("_SpecColor"),
    FastPropertyName("_Shininess"),
    FastPropertyName("_TerrainHeightmapTexture"),
    FastPropertyName("_TerrainNormalmapTexture"),
    FastPropertyName("_MainTex"),
};
// The wind constants themselves come from the tree wind's table.
FastPropertyName s_Wind[] = {
    FastPropertyName("_Wind"),        FastPropertyName("_WindQuality"),    FastPropertyName("_WindEnabled"),
    FastPropertyName("_WindQuality"), FastPropertyName("_GlobalWindTime"),
};

struct Group
{
    const FastPropertyName* names;
    int count;
};
// Needs the array itself: given a pointer, sizeof would measure the pointer and the count would be
// wrong.
#define TERRAIN_GROUP(array) Group{array, static_cast<int>(sizeof(array) / sizeof(array[0]))}
// The entries follow the order of NameGroup, because the enum value is the index into this table.
const Group kGroups[kNameGroupCount] = {TERRAIN_GROUP(s_DetailGrass), TERRAIN_GROUP(s_TreeLighting),
                                        TERRAIN_GROUP(s_TreeBillboards), TERRAIN_GROUP(s_TerrainPatches),
                                        TERRAIN_GROUP(s_Wind)};
#undef TERRAIN_GROUP

MemoryPool* s_NodePool = nullptr;
MemoryPool* s_BatchedNodePool = nullptr;
Record* s_Records[kRecordTableSize] = {};
SplatMaterialSet* s_SplatMaterialSet = nullptr;

MemoryPool* CreatePool(const char* name, uint32_t elementSize)
{
    return VZ_NEW(MemoryPool, kMemTerrain)(kMemTerrain, false, name, elementSize, 16 * 1024, 16);
}

// Takes the pointer by reference so that the file-level variable is cleared too and its getter
// cannot return a deleted pool.
void DestroyPool(MemoryPool*& pool)
{
    VZ_DELETE(pool, kMemTerrain);
    pool = nullptr;
}

void CreatePools(void*)
{
    s_NodePool = CreatePool("QuadTreeNodeRenderer", 296);
    s_BatchedNodePool = CreatePool("QuadTreeBatchedNodeRenderer", 352);
}

void DestroyPools(void*)
{
    DestroyPool(s_BatchedNodePool);
    DestroyPool(s_NodePool);
}

void CreateRecords(void*)
{
    for (Record*& record : s_Records)
        record = VZ_NEW(Record, kMemTerrain){0, nullptr};
}

void DestroyRecords(void*)
{
    for (Record*& record : s_Records)
    {
        if (record == nullptr)
            continue;
        // The record owns what its pointer refers to, so a block stored there must come from
        // kMemTerrain and must not be freed elsewhere.
        VZ_FREE(kMemTerrain, record->pointer);
        VZ_DELETE(record, kMemTerrain);
        record = nullptr;
    }
}

void CreateSplatMaterialSet(void*)
{
    s_SplatMaterialSet = VZ_NEW(SplatMaterialSet, kMemTerrain)();
}

void DestroySplatMaterialSet(void*)
{
    VZ_DELETE(s_SplatMaterialSet, kMemTerrain);
    s_SplatMaterialSet = nullptr;
}

StaticInitRegistration s_PoolRegistration(&CreatePools, &DestroyPools, -1);
StaticInitRegistration s_RecordRegistration(&CreateRecords, &DestroyRecords, 0);
StaticInitRegistration s_SplatRegistration(&CreateSplatMaterialSet, &DestroySplatMaterialSet, 1);
} // namespace

MemoryPool* GetQuadTreeNodeRendererPool()
{
    return s_NodePool;
}

MemoryPool* GetQuadTreeBatchedNodeRendererPool()
{
    return s_BatchedNodePool;
}

// The index must lie in 0 to 15. The record stays owned by the table.
Record* GetRecord(int index)
{
    return s_Records[index];
}

SplatMaterialSet* GetSplatMaterialSet()
{
    return s_SplatMaterialSet;
}

void Link()
{
    (void)&GetTreeWindSystem;
}

// For the wind group the tree wind's constants are added to the local names: 5 + 15 = 20.
int GetNameCount(NameGroup group)
{
    return kGroups[group].count + (group == kWindNames ? SpeedTreeWind::kOutputCount : 0);
}

const FastPropertyName& GetName(NameGroup group, int index)
{
    // Indices past the local wind names carry on in the tree wind's table: index 7 becomes 7 - 5 =
    // 2, which is _ST_WindBranch.
    if (group == kWindNames && index >= kGroups[group].count)
        return GetSpeedTreeWindPropertyName(index - kGroups[group].count);
    return kGroups[group].names[index];
}
} // namespace TerrainRegistrations
