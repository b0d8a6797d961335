#pragma once
// The system's libtess2 ships without headers: its C entry points, as the library exports them.
extern "C"
{
typedef struct TESStesselator TESStesselator;
typedef struct TESSalloc TESSalloc;
TESStesselator* tessNewTess(TESSalloc* alloc);
void tessDeleteTess(TESStesselator* tess);
void tessAddContour(TESStesselator* tess, int size, const void* pointer, int stride, int count);
int tessTesselate(TESStesselator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const float* normal);
int tessGetVertexCount(TESStesselator* tess);
const float* tessGetVertices(TESStesselator* tess);
int tessGetElementCount(TESStesselator* tess);
const int* tessGetElements(TESStesselator* tess);
}
