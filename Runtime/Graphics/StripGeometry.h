#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class GfxBuffer;
class Gradient;
class LineParameters;
class RenderNodeQueue;
struct RenderNodeSubset;

// The flat triangle strip of a line or trail: one vertex pair per point, with extra pairs for
// rounded corners and end caps. Vertices are 24 bytes (position, colour, uv) or, with lighting
// data, 52 bytes (position, normal, tangent, colour, uv).
constexpr uint32_t kStripVertexSize = 24;
constexpr uint32_t kStripVertexSizeLit = 52;

// The arrays of one build, in one temporary block: strip-space points, segment lengths, width
// ratios, normals and the n - 2 miters.
struct LineWorkPoints
{
    Vector4f* points;
    float* lengths;
    float* ratios;
    Vector2f* normals;
    Vector2f* miters;
    int32_t cornerVertexCount;
    int32_t capVertexCount;
    int32_t pointCount;
    int32_t alignment;
    bool loop;
};

// What a line or trail node carries for its draws: the geometry job and where its vertices are.
struct LineRenderNodeData
{
    GeometryJobFence fence;
    GfxBuffer* vertexBuffer;
    GfxBuffer* indexBuffer;
    uint32_t byteOffset;
    uint8_t hasLightingData;
    uint32_t vertexCount;
};

// Writes the strip of count positions at the cursor and moves the cursor past it. With loop the
// caller passes one position more than it has distinct ones (the first again); callers pass at least
// two strip points. widthFactors, when given, scale each visited point's width.
void BuildStripGeometry(uint8_t*& cursor, const LineParameters& parameters, const Matrix4x4f& stripTransform,
                        const Matrix4x4f& outputTransform, const float* positions, const float* widthFactors,
                        int32_t count, bool loop, float shadowBias);

// Fills the work record's points, lengths, ratios, normals and miters; total receives the strip's
// length (at least 1e-6). The record's counts must be set.
void PrepareStripPoints(LineWorkPoints& work, float& total, const Matrix4x4f& stripTransform, const float* positions,
                        float widthMultiplier);

// One strip point's vertices, corner or caps included.
void EmitStripPair(int32_t index, uint8_t*& cursor, const Matrix4x4f& outputTransform, const LineWorkPoints& work,
                   float halfWidth, float u, ColorRGBA32 color);
void EmitStripPairLit(int32_t index, uint8_t*& cursor, const Matrix4x4f& outputTransform, const LineWorkPoints& work,
                      float halfWidth, float u, ColorRGBA32 color);
void EmitStripCorner(int32_t index, uint8_t*& cursor, const Matrix4x4f& outputTransform, const LineWorkPoints& work,
                     float halfWidth, float u, ColorRGBA32 color);
void EmitStripCornerLit(int32_t index, uint8_t*& cursor, const Matrix4x4f& outputTransform, const LineWorkPoints& work,
                        float halfWidth, float u, ColorRGBA32 color);
void EmitStripCap(int32_t index, bool end, const Vector2f& normal, uint8_t*& cursor, const Matrix4x4f& outputTransform,
                  const LineWorkPoints& work, float halfWidth, float u, ColorRGBA32 color);
void EmitStripCapLit(int32_t index, bool end, const Vector2f& normal, uint8_t*& cursor,
                     const Matrix4x4f& outputTransform, const LineWorkPoints& work, float halfWidth, float u,
                     ColorRGBA32 color);

// The gradient at t, each channel clamped to [0, 1] and rounded to a byte.
ColorRGBA32 EvaluateGradientRGBA8(const Gradient& gradient, float t);

// The line and trail renderers' names for the same steps.
inline constexpr auto& BuildLineStripGeometry = BuildStripGeometry;
inline constexpr auto& PrepareLinePoints = PrepareStripPoints;
inline constexpr auto& WriteLineVertex = EmitStripPair;
inline constexpr auto& WriteLineVertexLit = EmitStripPairLit;
inline constexpr auto& EvaluateGradientColor32 = EvaluateGradientRGBA8;

// The draw functions of line and trail nodes, whose custom data is a LineRenderNodeData; the
// argument is the pass's channel mask (an int32_t, negative or null for the strip's own channels).
void DrawStripNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument);
void DrawStripBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count, void* argument);
