#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/Mesh.h"

class ClassBuilder;
struct Typeset_TYP_Text;

// The layout pass, written once for every text component. It walks the character buffer that the
// component's array-sizing pass ("SetArraySizes") has turned into character records (kind, text
// element, font asset, material and material index of each element, and m_totalCharacterCount),
// places and breaks the lines, fills the text info's character, line, word and page records, writes
// the quads into the mesh infos and uploads them. The component's differences come in through the
// slots below; the pass is the base body of "GenerateTextMesh", so a component need not override it.
//
// Slots the pass calls, with their base bodies:
// - "ClearMesh" (bool upload) and "ClearMesh" (): empty the mesh infos (base: nothing);
// - "GetTextContainerLocalCorners": the four local corners of the text rectangle, bottom left, top
//   left, top right, bottom right (base: none, read as zero);
// - "SetOverflowMasking" (bool on): masking on: when the component's masking is off, enable it;
//   off: when it is on, disable it (base: nothing);
// - "GetSubMeshPadding" (int index): the padding of the sub-mesh object drawing material index
//   index >= 1 (base: 0);
// - "GetSubMeshMesh" (int index): the mesh of that sub-mesh object, null when there is none (base:
//   null);
// - "GetVerticalWorldScale": the y of the object's lossy scale, which the uv2 values carry (base: the
//   transform's; the world text also remembers it for its per-frame scale check);
// - "AdjustLineOffset" (first, last, offset): moves the recorded geometry of those characters down
//   (base: TYP_Text_AdjustLineOffset);
// - "UploadMeshes": hands the finished buffers to the meshes (base: TYP_Text_UploadMeshes).
void TYP_Text_GenerateTextMesh(Typeset_TYP_Text* self);

// For each character index first ... last: the y of its four corners, ascender, baseline and
// descender, and of a visible one's four vertices, less offset.
void TYP_Text_AdjustLineOffset(Typeset_TYP_Text* self, int32_t first, int32_t last, float offset);

// Reversed buffers unless the sorting order is normal; mesh info 0 into the text's mesh (marked
// dynamic), mesh info i >= 1 into "GetSubMeshMesh" (i) with its stale vertices zeroed; bounds
// recalculated. Nothing while the render mode is not 255 or the object is inactive.
void TYP_Text_UploadMeshes(Typeset_TYP_Text* self);
// The same without the render-mode and activity checks.
void TYP_Text_UploadMeshInfos(Typeset_TYP_Text* self);

// Rewrites the scale that every visible glyph's uv2.y carries for a new vertical world scale (negative
// for bold) and uploads only the second texture coordinates, without laying the text out again.
void TYP_Text_UpdateSDFScale(Typeset_TYP_Text* self, float scale);

// The slots above in the text object's class record.
void DescribeTextLayoutMembers(ClassBuilder& builder);
