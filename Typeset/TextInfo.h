#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Typeset/CharacterInfo.h"
#include "Typeset/LineInfo.h"
#include "Typeset/LinkInfo.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/PageInfo.h"
#include "Typeset/WordInfo.h"
#include "VuruzEngine/CoreModule/Vector2.h"

struct Typeset_TYP_Text;

// Typeset.TYP_TextInfo: the result of a layout. The arrays are reused from one layout to the next
// and only the counts say which entries are valid; what lies past them is stale.
struct Typeset_TYP_TextInfo
{
    ScriptingObject header;
    Typeset_TYP_Text* textComponent;
    int32_t characterCount;
    int32_t spriteCount;
    int32_t spaceCount;
    int32_t wordCount;
    int32_t linkCount;
    int32_t lineCount;
    int32_t pageCount;
    int32_t materialCount;
    ScriptingArray* characterInfo;  // TYP_CharacterInfo[]
    ScriptingArray* wordInfo;       // TYP_WordInfo[]
    ScriptingArray* linkInfo;       // TYP_LinkInfo[]
    ScriptingArray* lineInfo;       // TYP_LineInfo[]
    ScriptingArray* pageInfo;       // TYP_PageInfo[]
    ScriptingArray* meshInfo;       // TYP_MeshInfo[]
    ScriptingArray* cachedMeshInfo; // TYP_MeshInfo[]: vertices, uvs, uvs2 and colors only
};
struct Typeset_TYP_TextInfo_StaticFields
{
    VuruzEngine_Vector2 k_InfinityVectorPositive;
    VuruzEngine_Vector2 k_InfinityVectorNegative;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_TextInfo);
VO2ROD_MANAGED_TYPE(Typeset_TYP_TextInfo*, "Typeset.TYP_TextInfo", Typeset_TYP_TextInfo);

Typeset_TYP_TextInfo* TYP_TextInfo_New();
// The first mesh entry takes the text's mesh.
Typeset_TYP_TextInfo* TYP_TextInfo_New(Typeset_TYP_Text* textComponent);
void TYP_TextInfo_ctor(Typeset_TYP_TextInfo* self);
void TYP_TextInfo_ctor(Typeset_TYP_TextInfo* self, Typeset_TYP_Text* textComponent);
// Counts only (not materialCount) and every mesh entry's vertex count; no record is touched.
void TYP_TextInfo_Clear(Typeset_TYP_TextInfo* self);
void TYP_TextInfo_ClearMeshInfo(Typeset_TYP_TextInfo* self, bool updateMesh);
void TYP_TextInfo_ClearAllMeshInfo(Typeset_TYP_TextInfo* self);
void TYP_TextInfo_ResetVertexLayout(Typeset_TYP_TextInfo* self, bool isVolumetric);
void TYP_TextInfo_ClearUnusedVertices(Typeset_TYP_TextInfo* self);
// The per-line accumulators and extents; indexes and baselines keep their values.
void TYP_TextInfo_ClearLineInfo(Typeset_TYP_TextInfo* self);
// Full capacity of the four vertex streams of every mesh entry.
void TYP_TextInfo_CopyMeshInfoVertexData(Typeset_TYP_TextInfo* self);
// Room for one more link record: to linkCount + 1, rounded, when none is free.
void TYP_TextInfo_ReserveLink(Typeset_TYP_TextInfo* self);
Typeset_TYP_CharacterInfo* TYP_TextInfo_Characters(Typeset_TYP_TextInfo* self);
Typeset_TYP_WordInfo* TYP_TextInfo_Words(Typeset_TYP_TextInfo* self);
Typeset_TYP_LinkInfo* TYP_TextInfo_Links(Typeset_TYP_TextInfo* self);
Typeset_TYP_LineInfo* TYP_TextInfo_Lines(Typeset_TYP_TextInfo* self);
Typeset_TYP_PageInfo* TYP_TextInfo_Pages(Typeset_TYP_TextInfo* self);
Typeset_TYP_MeshInfo* TYP_TextInfo_Meshes(Typeset_TYP_TextInfo* self);
