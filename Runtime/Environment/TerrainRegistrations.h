#pragma once
#include <cstdint>

class MemoryPool;
class SplatMaterialSet;
struct FastPropertyName;

// What the terrain, tree and grass renderers register at start-up, kept so that shaders and scripts
// see the same names, pools and objects whether or not those renderers are built in.
namespace TerrainRegistrations
{
enum { kRecordTableSize = 16 };

struct Record
{
    int32_t value;
    void* pointer;
};

enum NameGroup
{
    kDetailGrassNames,
    kTreeLightingNames,
    kTreeBillboardNames,
    kTerrainPatchNames,
    kWindNames,
    kNameGroupCount
};

// Null before start-up and after shutdown.
MemoryPool* GetQuadTreeNodeRendererPool();
MemoryPool* GetQuadTreeBatchedNodeRendererPool();
Record* GetRecord(int index);
SplatMaterialSet* GetSplatMaterialSet();

// Names every registration here (and the tree wind's) for the linker; they run from the static
// initialisation list.
void Link();

int GetNameCount(NameGroup group);
const FastPropertyName& GetName(NameGroup group, int index);
} // namespace TerrainRegistrations
