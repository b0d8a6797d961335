#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

struct Typeset_TYP_MeshInfo;
struct Typeset_TYP_Text;
struct VuruzEngine_Mesh;

// The glyph look-up and buffer sizing every text component shares: walks the codes up to the first
// 0 into character records and material references, then sizes the character and mesh-info arrays.
// False when the text was only being measured (nothing but the records is touched then). The
// component sizes its own children afterwards.
bool TYP_Text_SizeCharacterArrays(Typeset_TYP_Text* text, ScriptingArray* chars);
// Room for n quads of one material on mesh, kept within the growth and shrink rules.
void TYP_Text_SizeMeshInfo(Typeset_TYP_MeshInfo* info, VuruzEngine_Mesh* mesh, int32_t n, bool volumetric);
// Length of the child array that holds materialCount materials (slot 0 unused).
int32_t TYP_Text_SubMeshSlotCount(int32_t materialCount);
