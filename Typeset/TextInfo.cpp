/*
 * Owns the arrays that hold a text layout's result and provides the steps that prepare them for
 * the next one. A constructor allocates small starting arrays; after that, the clearing functions
 * reset counts, line records or mesh entries in place and keep the containing arrays. Link records
 * grow on demand through ReserveLink. CopyMeshInfoVertexData takes a separate snapshot of the
 * vertex streams, reallocating only where sizes have changed. Accessors hand out raw element
 * pointers, which are valid only as long as the array behind them is not replaced.
 */
#include "Typeset/TextInfo.h"
#include <algorithm>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetImage.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/TextArrays.h"

namespace
{
// Start value for running minimums, and negated for maximums. It works as long as real coordinates
// stay within plus or minus 32767.
constexpr float kUnsetExtent = 32767.0f;

// Mesh entries are stored inline in the array, hence the explicit element size. The length must
// not be negative, as it is cast to an unsigned type.
ScriptingArray* NewMeshInfoArray(int32_t length)
{
    return scripting_array_new(VO2ROD_CLASS(Typeset_TYP_MeshInfo), static_cast<uint32_t>(sizeof(Typeset_TYP_MeshInfo)),
                               static_cast<uintptr_t>(length));
}

// A null array counts as empty, so loops bounded by this skip it.
int32_t LengthOf(ScriptingArray* array)
{
    return array != nullptr ? static_cast<int32_t>(array->length) : 0;
}

// Sets starting capacities only; the counts are not touched. Links start with no room at all, and
// cachedMeshInfo is left for the first CopyMeshInfoVertexData. The word capacity is a parameter
// because the two constructors differ in it.
void MakeArrays(Typeset_TYP_TextInfo* self, int32_t words)
{
    self->characterInfo = vo2rod_collections::NewArray<Typeset_TYP_CharacterInfo>(8);
    self->wordInfo = vo2rod_collections::NewArray<Typeset_TYP_WordInfo>(words);
    self->linkInfo = vo2rod_collections::NewArray<Typeset_TYP_LinkInfo>(0);
    self->lineInfo = vo2rod_collections::NewArray<Typeset_TYP_LineInfo>(2);
    self->pageInfo = vo2rod_collections::NewArray<Typeset_TYP_PageInfo>(4);
    self->meshInfo = NewMeshInfoArray(1);
}

// Dispatched virtually, so the text's concrete class decides which mesh is returned.
VuruzEngine_Mesh* MeshOf(Typeset_TYP_Text* text)
{
    typedef VuruzEngine_Mesh* (*Getter)(Typeset_TYP_Text*);
    return UI_VIRTUAL(Getter, text, VO2ROD_CLASS(Typeset_TYP_Text), "get_mesh", 0)(text);
}

// Replaces the four streams with new arrays of one common length and drops their previous
// contents. Nothing else in the entry is set.
void GiveStreams(Typeset_TYP_MeshInfo* entry, int32_t length)
{
    entry->vertices = vo2rod_collections::NewArray<VuruzEngine_Vector3>(length);
    entry->uvs = vo2rod_collections::NewArray<VuruzEngine_Vector2>(length);
    entry->uvs2 = vo2rod_collections::NewArray<VuruzEngine_Vector2>(length);
    entry->colors = vo2rod_collections::NewArray<VuruzEngine_Color32>(length);
}

// Copies as many elements as the shorter array holds: 8 into 4 copies 4, and a null on either side
// copies none. T must be the element type of both arrays, since nothing here checks it.
template <typename T>
void CopyWhole(ScriptingArray* source, ScriptingArray* destination)
{
    const int32_t length = LengthOf(source) < LengthOf(destination) ? LengthOf(source) : LengthOf(destination);
    std::copy(vo2rod_collections::Elements<T>(source), vo2rod_collections::Elements<T>(source) + length,
              vo2rod_collections::Elements<T>(destination));
}

// These shared values match the limits that ClearLineInfo writes. That function uses the constant
// directly and does not read these statics.
void Cctor()
{
    Typeset_TYP_TextInfo_StaticFields* statics = VO2ROD_STATICS(Typeset_TYP_TextInfo);
    statics->k_InfinityVectorPositive = VuruzEngine_Vector2{kUnsetExtent, kUnsetExtent};
    statics->k_InfinityVectorNegative = VuruzEngine_Vector2{-kUnsetExtent, -kUnsetExtent};
}

// The constructor is overloaded, so each registration gets its own uniquely named function to
// point to.
void CtorPlain(Typeset_TYP_TextInfo* self) { TYP_TextInfo_ctor(self); }
void CtorOwned(Typeset_TYP_TextInfo* self, Typeset_TYP_Text* text) { TYP_TextInfo_ctor(self, text); }
} // namespace

void TYP_TextInfo_ctor(Typeset_TYP_TextInfo* self)
{
    MakeArrays(self, 16);
}

// The arrays must be made before the mesh is stored, because it goes into entry 0 of meshInfo. A
// material count of 1 matches that single entry.
void TYP_TextInfo_ctor(Typeset_TYP_TextInfo* self, Typeset_TYP_Text* textComponent)
{
    self->textComponent = textComponent;
    MakeArrays(self, 4);
    TYP_TextInfo_Meshes(self)[0].mesh = MeshOf(textComponent);
    self->materialCount = 1;
}

// Allocation and construction are separate steps; without the constructor call the record would
// have no arrays.
Typeset_TYP_TextInfo* TYP_TextInfo_New()
{
    Typeset_TYP_TextInfo* info =
        reinterpret_cast<Typeset_TYP_TextInfo*>(scripting_object_new(VO2ROD_CLASS(Typeset_TYP_TextInfo)));
    TYP_TextInfo_ctor(info);
    return info;
}

Typeset_TYP_TextInfo* TYP_TextInfo_New(Typeset_TYP_Text* textComponent)
{
    Typeset_TYP_TextInfo* info =
        reinterpret_cast<Typeset_TYP_TextInfo*>(scripting_object_new(VO2ROD_CLASS(Typeset_TYP_TextInfo)));
    TYP_TextInfo_ctor(info, textComponent);
    return info;
}

// Returns a pointer to the first element without any bounds information. Callers limit their
// access by the array length or the matching count.
Typeset_TYP_CharacterInfo* TYP_TextInfo_Characters(Typeset_TYP_TextInfo* self)
{
    return vo2rod_collections::Elements<Typeset_TYP_CharacterInfo>(self->characterInfo);
}
Typeset_TYP_WordInfo* TYP_TextInfo_Words(Typeset_TYP_TextInfo* self)
{
    return vo2rod_collections::Elements<Typeset_TYP_WordInfo>(self->wordInfo);
}
// Fetch this again after ReserveLink, which may have put a different array in linkInfo.
Typeset_TYP_LinkInfo* TYP_TextInfo_Links(Typeset_TYP_TextInfo* self)
{
    return vo2rod_collections::Elements<Typeset_TYP_LinkInfo>(self->linkInfo);
}
Typeset_TYP_LineInfo* TYP_TextInfo_Lines(Typeset_TYP_TextInfo* self)
{
    return vo2rod_collections::Elements<Typeset_TYP_LineInfo>(self->lineInfo);
}
Typeset_TYP_PageInfo* TYP_TextInfo_Pages(Typeset_TYP_TextInfo* self)
{
    return vo2rod_collections::Elements<Typeset_TYP_PageInfo>(self->pageInfo);
}
Typeset_TYP_MeshInfo* TYP_TextInfo_Meshes(Typeset_TYP_TextInfo* self)
{
    return vo2rod_collections::Elements<Typeset_TYP_MeshInfo>(self->meshInfo);
}

// Makes room but does not raise linkCount; the caller does that when it writes the record. On a
// new object both count and length are 0, so the first call already grows the array, to the
// rounded size for 1.
void TYP_TextInfo_ReserveLink(Typeset_TYP_TextInfo* self)
{
    if (self->linkCount < LengthOf(self->linkInfo))
        return;
    ArrayResize(&self->linkInfo, VO2ROD_CLASS(Typeset_TYP_LinkInfo), TextArrays_RoundedSize(self->linkCount + 1));
}

void TYP_TextInfo_Clear(Typeset_TYP_TextInfo* self)
{
    self->characterCount = 0;
    self->spaceCount = 0;
    self->wordCount = 0;
    self->linkCount = 0;
    self->lineCount = 0;
    self->pageCount = 0;
    self->spriteCount = 0;
    Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(self);
    // Runs over the whole array rather than materialCount, so entries left from a layout with more
    // materials are reset too.
    for (int32_t i = 0; i < LengthOf(self->meshInfo); ++i)
        meshes[i].vertexCount = 0;
}

// Goes further than Clear, which only zeroes the vertex counts: each entry is passed to the mesh
// record's own clear function, along with the choice of updating the mesh.
void TYP_TextInfo_ClearMeshInfo(Typeset_TYP_TextInfo* self, bool updateMesh)
{
    Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(self);
    for (int32_t i = 0; i < LengthOf(self->meshInfo); ++i)
        TYP_MeshInfo_Clear(&meshes[i], updateMesh);
}

void TYP_TextInfo_ClearAllMeshInfo(Typeset_TYP_TextInfo* self)
{
    TYP_TextInfo_ClearMeshInfo(self, true);
}

// Asks for size 0 on every entry, so a layout that follows has to size the streams again before
// writing to them.
void TYP_TextInfo_ResetVertexLayout(Typeset_TYP_TextInfo* self, bool isVolumetric)
{
    Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(self);
    for (int32_t i = 0; i < LengthOf(self->meshInfo); ++i)
        TYP_MeshInfo_ResizeMeshInfo(&meshes[i], 0, isVolumetric);
}

void TYP_TextInfo_ClearUnusedVertices(Typeset_TYP_TextInfo* self)
{
    Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(self);
    for (int32_t i = 0; i < LengthOf(self->meshInfo); ++i)
        TYP_MeshInfo_ClearUnusedVertices(&meshes[i], 0, false);
}

// Resets every record in the array, including those past lineCount, so a following layout can use
// more lines than the last one and still start from clean accumulators.
void TYP_TextInfo_ClearLineInfo(Typeset_TYP_TextInfo* self)
{
    if (self->lineInfo == nullptr)
        self->lineInfo = vo2rod_collections::NewArray<Typeset_TYP_LineInfo>(2);
    Typeset_TYP_LineInfo* lines = TYP_TextInfo_Lines(self);
    for (int32_t i = 0; i < LengthOf(self->lineInfo); ++i)
    {
        // Must be a reference; a copy would leave the array unchanged.
        Typeset_TYP_LineInfo& line = lines[i];
        line.characterCount = 0;
        line.spaceCount = 0;
        line.wordCount = 0;
        line.controlCharacterCount = 0;
        line.width = 0.0f;
        // Starts each limit at the wrong end so that the first real value replaces it. With a
        // first character from 12 to 20, the minimum goes from 32767 to 12 and the maximum from
        // -32767 to 20.
        line.ascender = -kUnsetExtent;
        line.descender = kUnsetExtent;
        line.lineExtents.min = VuruzEngine_Vector2{kUnsetExtent, kUnsetExtent};
        line.lineExtents.max = VuruzEngine_Vector2{-kUnsetExtent, -kUnsetExtent};
        line.maxAdvance = 0.0f;
    }
}

// The snapshot has arrays of its own, so later edits to the live vertices do not reach it. A
// different number of mesh entries rebuilds the whole cache; otherwise existing streams are
// reused.
void TYP_TextInfo_CopyMeshInfoVertexData(Typeset_TYP_TextInfo* self)
{
    const int32_t count = LengthOf(self->meshInfo);
    Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(self);
    if (self->cachedMeshInfo == nullptr || LengthOf(self->cachedMeshInfo) != count)
    {
        self->cachedMeshInfo = NewMeshInfoArray(count);
        Typeset_TYP_MeshInfo* cached = vo2rod_collections::Elements<Typeset_TYP_MeshInfo>(self->cachedMeshInfo);
        for (int32_t i = 0; i < count; ++i)
            GiveStreams(&cached[i], LengthOf(meshes[i].vertices));
    }
    // Read after the block above, which may have replaced the cached array.
    Typeset_TYP_MeshInfo* cached = vo2rod_collections::Elements<Typeset_TYP_MeshInfo>(self->cachedMeshInfo);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t length = LengthOf(meshes[i].vertices);
        // Only entries whose vertex array changed length get new streams. If two entries hold 16
        // and 32 vertices and the second grows to 64, the first keeps its arrays.
        if (LengthOf(cached[i].vertices) != length)
            GiveStreams(&cached[i], length);
        CopyWhole<VuruzEngine_Vector3>(meshes[i].vertices, cached[i].vertices);
        CopyWhole<VuruzEngine_Vector2>(meshes[i].uvs, cached[i].uvs);
        CopyWhole<VuruzEngine_Vector2>(meshes[i].uvs2, cached[i].uvs2);
        CopyWhole<VuruzEngine_Color32>(meshes[i].colors, cached[i].colors);
    }
}

// The link reservation and the element accessors are not registered, so they are available to
// native code only.
VO2ROD_CLASS_BEGIN(Typeset_TYP_TextInfo, VUZ_TYPESET_IMAGE, "Typeset", "TYP_TextInfo", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(textComponent, "Typeset.TYP_Text", field);
    VO2ROD_FIELD(characterCount, "System.Int32", field);
    VO2ROD_FIELD(spriteCount, "System.Int32", field);
    VO2ROD_FIELD(spaceCount, "System.Int32", field);
    VO2ROD_FIELD(wordCount, "System.Int32", field);
    VO2ROD_FIELD(linkCount, "System.Int32", field);
    VO2ROD_FIELD(lineCount, "System.Int32", field);
    VO2ROD_FIELD(pageCount, "System.Int32", field);
    VO2ROD_FIELD(materialCount, "System.Int32", field);
    VO2ROD_FIELD(characterInfo, "Typeset.TYP_CharacterInfo[]", field);
    VO2ROD_FIELD(wordInfo, "Typeset.TYP_WordInfo[]", field);
    VO2ROD_FIELD(linkInfo, "Typeset.TYP_LinkInfo[]", field);
    VO2ROD_FIELD(lineInfo, "Typeset.TYP_LineInfo[]", field);
    VO2ROD_FIELD(pageInfo, "Typeset.TYP_PageInfo[]", field);
    VO2ROD_FIELD(meshInfo, "Typeset.TYP_MeshInfo[]", field);
    VO2ROD_FIELD(cachedMeshInfo, "Typeset.TYP_MeshInfo[]", field);
    const uint32_t statics = kFieldAttrPublic | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Typeset_TYP_TextInfo_StaticFields, k_InfinityVectorPositive, "VuruzEngine.Vector2", statics);
    VO2ROD_STATIC_FIELD(Typeset_TYP_TextInfo_StaticFields, k_InfinityVectorNegative, "VuruzEngine.Vector2", statics);
    // Registers Cctor as the type's static constructor, which is what fills the two static
    // vectors.
    builder.ClassConstructor(&Cctor);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t ctor = pub | kMethodAttrSpecialName;
    // Both constructors share one name, and the parameter list tells them apart.
    VO2ROD_METHOD(".ctor", CtorPlain, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", CtorOwned, "System.Void", "Typeset.TYP_Text", ctor);
    VO2ROD_METHOD("Clear", TYP_TextInfo_Clear, "System.Void", "", pub);
    VO2ROD_METHOD("ClearMeshInfo", TYP_TextInfo_ClearMeshInfo, "System.Void", "System.Boolean", pub);
    VO2ROD_METHOD("ClearAllMeshInfo", TYP_TextInfo_ClearAllMeshInfo, "System.Void", "", pub);
    VO2ROD_METHOD("ResetVertexLayout", TYP_TextInfo_ResetVertexLayout, "System.Void", "System.Boolean", pub);
    VO2ROD_METHOD("ClearUnusedVertices", TYP_TextInfo_ClearUnusedVertices, "System.Void", "", pub);
    VO2ROD_METHOD("ClearLineInfo", TYP_TextInfo_ClearLineInfo, "System.Void", "", pub);
    VO2ROD_METHOD("CopyMeshInfoVertexData", TYP_TextInfo_CopyMeshInfoVertexData, "System.Void", "", pub);
VO2ROD_CLASS_END()
