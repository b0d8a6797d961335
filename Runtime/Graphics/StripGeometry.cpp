/*
 * Turns a polyline into a triangle strip of a given width and draws finished strips.
 * BuildStripGeometry lets PrepareStripPoints transform the points and derive lengths, normals and
 * miters in a temporary block, then walks the points, works out width, colour and u for each, and
 * emits pairs, corners and caps through StripVertexWriter. The writer only moves a cursor forward,
 * so the caller must provide enough room for all corner and cap vertices. Later DrawStripNode and
 * DrawStripBatch draw the strips from render node records, whose lighting flag must match the
 * format that was written.
 */
#include "Runtime/Graphics/StripGeometry.h"
#include <cmath>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/Gradient.h"

namespace
{
constexpr float kPi = 3.14159265358979323846f;

// NaN lands on the lower bound, so a degenerate ratio or slope stays finite.
float ClampTo(float x, float lo, float hi)
{
    return x > lo ? (x < hi ? x : hi) : lo;
}

Vector2f Normalized(const Vector2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A zero vector stays zero, so coincident points do not bring NaN into the normals.
    return length > 0.0f ? Vector2f(v.x / length, v.y / length) : Vector2f(0.0f, 0.0f);
}

float SquaredLength(const Vector4f& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w;
}

Vector2f Rotate(const Vector2f& v, float angle)
{
    // A positive angle turns counter-clockwise.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector2f(v.x * c - v.y * s, v.x * s + v.y * c);
}

// A component nearer zero than 0.01 is pushed out to 0.01 with its sign, so the cross product with
// the view direction never collapses at the eye.
float AwayFromZero(float x)
{
    return std::fabs(x) < 0.01f ? std::copysign(0.01f, x) : x;
}

// The offsets must match the order in which StripVertexWriter::Write stores its data. Position,
// colour and texture coordinate take 12 + 4 + 8 = 24 bytes; a normal of 12 and a tangent of 16
// make the lit format 52.
VertexChannelsInfo StripLayout(bool lit)
{
    VertexChannelsInfo layout = {};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
    if (lit)
    {
        layout.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelTangent] = ChannelInfo{0, 24, kVertexFormatFloat, 4};
        layout.channels[kShaderChannelColor] = ChannelInfo{0, 40, kVertexFormatColor, 4};
        layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 44, kVertexFormatFloat, 2};
    }
    else
    {
        layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kVertexFormatColor, 4};
        layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kVertexFormatFloat, 2};
    }
    return layout;
}

StaticVertexFormat s_StripFormat(StripLayout(false));
StaticVertexFormat s_StripFormatLit(StripLayout(true));

// One vertex of either format. The tangent is only read by the lit format.
struct StripVertexWriter
{
    // Held by reference, so a writer must not outlive the matrix. The Emit functions build one as
    // a temporary for a single call.
    const Matrix4x4f& output;
    bool lit;
    float u;
    ColorRGBA32 color;

    // Writes one vertex and moves the cursor by one stride. cross points across the strip; turning
    // it a quarter clockwise gives the tangent along the strip. Its length is not normalised, and
    // corners pass a vector as long as the strip is wide.
    void Write(uint8_t*& cursor, float x, float y, float z, float v, const Vector2f& cross) const
    {
        const Vector3f position = output.MultiplyPoint3(Vector3f(x, y, z));
        float* f = reinterpret_cast<float*>(cursor);
        f[0] = position.x;
        f[1] = position.y;
        f[2] = position.z;
        uint8_t* rest = cursor + 12;
        if (lit)
        {
            // The lit normal is the third column of the output matrix, the same for the whole
            // strip.
            const Vector4f normal = output.GetColumn(2);
            const Vector3f tangent = output.MultiplyVector3(Vector3f(cross.y, -cross.x, 0.0f));
            const float lighting[7] = {normal.x, normal.y, normal.z, tangent.x, tangent.y, tangent.z, 1.0f};
            std::memcpy(rest, lighting, sizeof(lighting));
            rest += sizeof(lighting);
        }
        std::memcpy(rest, &color, 4);
        const float uv[2] = {u, v};
        std::memcpy(rest + 4, uv, sizeof(uv));
        cursor += lit ? kStripVertexSizeLit : kStripVertexSize;
    }
};

// Draws a half disc as part of the strip by alternating rim and centre vertices, 2 * (caps + 2) in
// total. With one cap vertex the step is 0.5 and the rim points lie at 0, 90 and 180 degrees.
// Every second triangle has two copies of the centre and therefore no area.
void EmitCap(const StripVertexWriter& writer, int32_t index, bool end, const Vector2f& normal, uint8_t*& cursor,
             const LineWorkPoints& work, float halfWidth)
{
    const Vector4f& p = work.points[index];
    // The end cap sweeps the opposite way to the start cap, and a positive z reverses either. The
    // vertex order below is swapped together with the sweep, which keeps the winding the same.
    const bool flip = p.z > 0.0f ? !end : end;
    const int32_t caps = work.capVertexCount;
    const float step = 1.0f / static_cast<float>(caps + 1);
    const float angleStep = (flip ? -step : step) * kPi;
    for (int32_t k = 0; k <= caps + 1; ++k)
    {
        const Vector2f offset = Rotate(normal, static_cast<float>(k) * angleStep);
        const float rimX = p.x + offset.x * halfWidth;
        const float rimY = p.y + offset.y * halfWidth;
        const float rimV = static_cast<float>(k) * step;
        if (!flip)
        {
            writer.Write(cursor, rimX, rimY, p.z, rimV, normal);
            writer.Write(cursor, p.x, p.y, p.z, 0.5f, normal);
        }
        else
        {
            writer.Write(cursor, p.x, p.y, p.z, 0.5f, normal);
            writer.Write(cursor, rimX, rimY, p.z, rimV, normal);
        }
    }
}

// Rounds the outside of a bend while the inside stays at one point: corners + 1 pairs join the
// inner point to outer points swept from the incoming to the outgoing normal. It needs an interior
// index, since it reads miters[index - 1] and normals[index + 1], and a cornerVertexCount above
// zero, since it divides by it.
void EmitCorner(const StripVertexWriter& writer, int32_t index, uint8_t*& cursor, const LineWorkPoints& work,
                float halfWidth)
{
    const Vector4f& p = work.points[index];
    const Vector2f& na = work.normals[index];
    const Vector2f& nb = work.normals[index + 1];
    float delta = std::atan2(nb.y, nb.x) - std::atan2(na.y, na.x);
    // Brings the turn into -pi .. pi so the corner sweeps the short way. Normals at 170 and -170
    // degrees differ by -340, which becomes 20.
    if (delta > kPi)
        delta -= 2.0f * kPi;
    else if (delta < -kPi)
        delta += 2.0f * kPi;
    // Chooses the side of the miter on which the inner point lies. Miters point roughly against
    // the normals, so a negative turn keeps the miter's direction and a positive one reverses it.
    float side = std::signbit(delta) ? 1.0f : -1.0f;
    if (p.z > 0.0f)
        side = -side;
    const Vector2f& miter = work.miters[index - 1];
    const Vector2f inner(p.x + side * miter.x * halfWidth, p.y + side * miter.y * halfWidth);
    const int32_t corners = work.cornerVertexCount;
    // Signed full width: added along the turned normal, it leads from the inner point to the outer
    // edge on the other side.
    const float reach = side * 2.0f * halfWidth;
    // A loop's first point only closes the strip: its corner is drawn where the loop ends.
    const int32_t first = (work.loop && index == 1) ? corners : 0;
    for (int32_t k = first; k <= corners; ++k)
    {
        const Vector2f turned = Rotate(na, static_cast<float>(k) * delta / static_cast<float>(corners));
        const Vector2f outer(inner.x + reach * turned.x, inner.y + reach * turned.y);
        // The edge with v = 1 is written first and the one with v = 0 second, as in EmitPair. If
        // the order followed inner and outer instead, the strip would twist wherever the bend
        // changes direction.
        if (reach >= 0.0f)
        {
            const Vector2f cross(outer.x - inner.x, outer.y - inner.y);
            writer.Write(cursor, inner.x, inner.y, p.z, 1.0f, cross);
            writer.Write(cursor, outer.x, outer.y, p.z, 0.0f, cross);
        }
        else
        {
            const Vector2f cross(inner.x - outer.x, inner.y - outer.y);
            writer.Write(cursor, outer.x, outer.y, p.z, 1.0f, cross);
            writer.Write(cursor, inner.x, inner.y, p.z, 0.0f, cross);
        }
    }
}

void EmitPair(const StripVertexWriter& writer, int32_t index, uint8_t*& cursor, const LineWorkPoints& work,
              float halfWidth)
{
    const int32_t last = work.pointCount - 1;
    const Vector4f& p = work.points[index];
    // normals[j] belongs to the segment that ends at point j, so the outgoing segment's normal is
    // one further on. The last point has no outgoing segment and uses its incoming one.
    const Vector2f& outgoing = work.normals[index + 1 < last ? index + 1 : last];
    if (index > 0 && index < last)
    {
        if (work.cornerVertexCount > 0)
        {
            EmitCorner(writer, index, cursor, work, halfWidth);
            return;
        }
        // miters[j] belongs to point j + 1, because the first point has none. The miter points
        // against the normal, so adding it gives the v = 1 edge.
        const Vector2f& m = work.miters[index - 1];
        writer.Write(cursor, p.x + m.x * halfWidth, p.y + m.y * halfWidth, p.z, 1.0f, outgoing);
        writer.Write(cursor, p.x - m.x * halfWidth, p.y - m.y * halfWidth, p.z, 0.0f, outgoing);
        return;
    }
    // The start cap goes before the first pair and the end cap after the last, so cap and body
    // form one continuous strip.
    if (index == 0 && work.capVertexCount > 0)
        EmitCap(writer, index, false, outgoing, cursor, work, halfWidth);
    writer.Write(cursor, p.x - outgoing.x * halfWidth, p.y - outgoing.y * halfWidth, p.z, 1.0f, outgoing);
    writer.Write(cursor, p.x + outgoing.x * halfWidth, p.y + outgoing.y * halfWidth, p.z, 0.0f, outgoing);
    if (index == last && work.capVertexCount > 0)
        EmitCap(writer, index, true, outgoing, cursor, work, halfWidth);
}

// Carves the work arrays out of one temporary block.
void* AllocateWorkRecord(LineWorkPoints& work, int32_t pointCount)
{
    const size_t n = static_cast<size_t>(pointCount);
    // Only points with two neighbours get a miter; the test keeps the unsigned subtraction from
    // wrapping for short lines.
    const size_t miterCount = n > 2 ? n - 2 : 0;
    // The arrays lie one after another, with the most strictly aligned first. For n = 4, with
    // 16-byte and 8-byte vectors, that is 64 bytes of points, 32 of lengths and ratios and 48 of
    // normals and miters, 144 in all.
    const size_t bytes = n * sizeof(Vector4f) + 2 * n * sizeof(float) + (n + miterCount) * sizeof(Vector2f);
    uint8_t* block = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
    work.points = reinterpret_cast<Vector4f*>(block);
    work.lengths = reinterpret_cast<float*>(block + n * sizeof(Vector4f));
    work.ratios = work.lengths + n;
    work.normals = reinterpret_cast<Vector2f*>(work.ratios + n);
    work.miters = work.normals + n;
    return block;
}

const StaticVertexFormat& StripFormat(bool lit)
{
    return lit ? s_StripFormatLit : s_StripFormat;
}

VertexDeclaration* StripDeclaration(GfxDevice& device, bool lit, const void* argument)
{
    const StaticVertexFormat& format = StripFormat(lit);
    uint32_t mask = format.GetChannelMask();
    // argument may point to an int32 channel mask. A null pointer or a negative value selects the
    // format's full mask.
    if (argument != nullptr && *static_cast<const int32_t*>(argument) >= 0)
        mask = static_cast<uint32_t>(*static_cast<const int32_t*>(argument));
    if (const MeshVertexFormat* resolved = format.GetFormat())
        return const_cast<MeshVertexFormat*>(resolved)->GetVertexDeclaration(device, mask);
    // Before the formats are resolved (no graphics start-up yet) the device makes the declaration.
    return device.GetVertexDeclaration(format.GetLayout(), 1);
}

DrawBuffersRange StripRange(const LineRenderNodeData& record)
{
    const uint32_t stride = record.hasLightingData != 0 ? kStripVertexSizeLit : kStripVertexSize;
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangleStrip;
    // Rounds the byte offset up to a whole vertex, because the draw counts in vertices. With a
    // stride of 24, offset 50 becomes vertex 3 at byte 72, so the strip has to start on that
    // boundary.
    range.firstVertex = (record.byteOffset + stride - 1) / stride;
    range.vertexCount = record.vertexCount;
    return range;
}

// Issues one draw for all ranges. Buffers, fence and lit flag come from the first record alone, so
// all ranges must share them.
void DrawRanges(GfxDevice& device, const LineRenderNodeData& first, const DrawBuffersRange* ranges, int32_t count,
                const void* argument)
{
    const bool lit = first.hasLightingData != 0;
    GeometryJobDraw draw;
    draw.vertexBuffer = first.vertexBuffer;
    draw.indexBuffer = first.indexBuffer;
    draw.stride = lit ? kStripVertexSizeLit : kStripVertexSize;
    draw.topology = kPrimitiveTriangleStrip;
    draw.ranges = ranges;
    draw.rangeCount = count;
    draw.declaration = StripDeclaration(device, lit, argument);
    GeometryJobFence fence = first.fence;
    device.DrawGeometryJobBuffers(fence, draw);
}
} // namespace

ColorRGBA32 EvaluateGradientRGBA8(const Gradient& gradient, float t)
{
    // The gradient evaluates four times at once, so t fills every slot and only the first result
    // is used.
    const float times[4] = {t, t, t, t};
    ColorRGBAf colors[4];
    if (gradient.GetMode() == kGradientModeBlend)
        gradient.Evaluate4Blend(times, colors);
    else
        gradient.Evaluate4Fixed(times, colors);
    return ColorRGBA32(colors[0]);
}

// Fills the work arrays from the raw positions and returns the summed length in total. The arrays
// must be allocated, pointCount, alignment and loop must be set, and at least two points are
// needed, since point 0 already reads its neighbour.
void PrepareStripPoints(LineWorkPoints& work, float& total, const Matrix4x4f& stripTransform, const float* positions,
                        float widthMultiplier)
{
    const int32_t n = work.pointCount;
    Vector4f* P = work.points;
    auto transformPoint = [&](const float* p) {
        Vector4f out;
        out.x = stripTransform.Get(0, 0) * p[0] + stripTransform.Get(0, 1) * p[1] + stripTransform.Get(0, 2) * p[2] +
                stripTransform.Get(0, 3);
        out.y = stripTransform.Get(1, 0) * p[0] + stripTransform.Get(1, 1) * p[1] + stripTransform.Get(1, 2) * p[2] +
                stripTransform.Get(1, 3);
        out.z = stripTransform.Get(2, 0) * p[0] + stripTransform.Get(2, 1) * p[1] + stripTransform.Get(2, 2) * p[2] +
                stripTransform.Get(2, 3);
        // w is stored and not divided out. With an affine matrix it is 1 for each point, so it
        // cancels in the differences that give the lengths.
        out.w = stripTransform.Get(3, 0) * p[0] + stripTransform.Get(3, 1) * p[1] + stripTransform.Get(3, 2) * p[2] +
                stripTransform.Get(3, 3);
        return out;
    };
    if (work.loop)
    {
        // The distinct points sit in 1 .. k, wrapped by one point before and two after.
        const int32_t k = n - 3;
        // Only k positions are read. For k = 4 they fill P[1] to P[4], and the wrap makes P[0] =
        // P[4], P[5] = P[1] and P[6] = P[2], so each visited point has real neighbours on both
        // sides.
        for (int32_t i = 0; i < k; ++i)
            P[i + 1] = transformPoint(positions + 3 * i);
        P[0] = P[k];
        P[k + 1] = P[1];
        P[k + 2] = P[2];
    }
    else
    {
        for (int32_t i = 0; i < n; ++i)
            P[i] = transformPoint(positions + 3 * i);
    }
    total = 0.0f;
    Vector4f lastDirection(1.0f, 0.0f, 0.0f, 0.0f);
    bool haveDirection = false;
    for (int32_t j = 0; j < n; ++j)
    {
        // Point 0 has no incoming segment and borrows the one between points 0 and 1.
        const int32_t a = j > 1 ? j : 1;
        const Vector4f d = P[a - 1] - P[a];
        const float length = std::sqrt(SquaredLength(d));
        // In a loop the wrapped segments would be counted twice. For n = 7 only j = 2 to 5 count,
        // which is each of the four sides once.
        const bool counted = work.loop ? (j >= 2 && j < n - 1) : (j >= 1);
        work.lengths[j] = counted ? length : 0.0f;
        if (counted)
            total += length;
        // Length in the xy plane over twice the width multiplier: 0.5 means as long as the strip
        // is wide, 1 twice as long.
        work.ratios[j] = std::sqrt(d.x * d.x + d.y * d.y) / (2.0f * widthMultiplier);

        Vector4f direction = d;
        // Points closer than about 0.001 give no usable direction. The next segment is tried
        // first, then the last good direction, then the x axis.
        if (SquaredLength(d) < 1e-6f)
        {
            Vector4f next(0.0f, 0.0f, 0.0f, 0.0f);
            if (a < n - 1)
                next = P[a] - P[a + 1];
            if (a < n - 1 && SquaredLength(next) >= 1e-6f)
                direction = next;
            else
                direction = haveDirection ? lastDirection : Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        }
        if (SquaredLength(direction) >= 1e-6f)
        {
            lastDirection = direction;
            haveDirection = true;
        }

        // The point itself serves as the view vector, seen from an eye at the origin.
        Vector4f v(AwayFromZero(P[j].x), AwayFromZero(P[j].y), AwayFromZero(P[j].z), P[j].w);
        if (work.alignment == 1)
        {
            // With a fixed view along z and a flat direction, the normal is the perpendicular in
            // the xy plane: a line running along +x gets (0, 1).
            v.z = -1.0f;
            direction.z = 0.0f;
        }
        // The x and y parts of v cross direction, perpendicular to both the segment and the view.
        work.normals[j] = Normalized(Vector2f(direction.z * v.y - direction.y * v.z,
                                              direction.x * v.z - direction.z * v.x));

        // A segment shorter than the width pulls its two normals towards their mean, fully when its
        // projected length is at most the width.
        if (j >= 1 && length < 2.0f * widthMultiplier && (!work.loop || j < n - 2))
        {
            // normals[j - 1] may already have been pulled by the segment before, so the result
            // depends on walking the points in order.
            const Vector2f before = work.normals[j - 1];
            const Vector2f after = work.normals[j];
            const Vector2f mean((before.x + after.x) * 0.5f, (before.y + after.y) * 0.5f);
            // Weight of the original normal: 0 at a ratio of 0.5 or less, 0.5 at 0.75 and 1 from a
            // ratio of 1, where nothing changes.
            const float f = 2.0f * std::max(work.ratios[j] - 0.5f, 0.0f);
            auto pulled = [&](const Vector2f& n0) {
                const Vector2f blended(mean.x + f * (n0.x - mean.x), mean.y + f * (n0.y - mean.y));
                // Opposite normals cancel in the mean. The original is then kept, since a vector
                // that small has no usable direction.
                return blended.x * blended.x + blended.y * blended.y > 1e-30f ? Normalized(blended) : n0;
            };
            work.normals[j - 1] = pulled(before);
            work.normals[j] = pulled(after);
        }
    }

    // Second pass, because a miter needs the final normals on both sides, and the first pass still
    // changes normals[j - 1] while handling j.
    for (int32_t j = 0; j + 2 < n; ++j)
    {
        const Vector2f a = work.normals[j + 1];
        const Vector2f b = work.normals[j + 2];
        // Longest miter allowed, in half widths: 1 for ratios up to a third, rising to 3 at a
        // ratio of 1. It keeps sharp bends between short segments from shooting out.
        const float limit = std::max(3.0f * ClampTo(work.ratios[j], 0.0f, 1.0f), 1.0f);
        // Slope of an edge perpendicular to its normal. A vertical edge divides by zero, and the
        // clamp turns the result into a steep finite slope.
        const float s1 = ClampTo(-a.x / a.y, -100000.0f, 100000.0f);
        const float s2 = ClampTo(-b.x / b.y, -100000.0f, 100000.0f);
        Vector2f m(-a.x, -a.y);
        // Nearly equal slopes would divide by almost zero below, so m stays at the plain offset
        // -a.
        if (std::fabs(s1 - s2) >= 1e-5f)
        {
            // Where the two edges offset by the normals meet, eased back to -a for nearly straight or
            // nearly reversed turns.
            const float x = ((s2 * b.x - b.y) - (s1 * a.x - a.y)) / (s1 - s2);
            const Vector2f meet(x, s1 * x + s1 * a.x - a.y);
            const Vector2f sum(a.x + b.x, a.y + b.y);
            const Vector2f difference(b.x - a.x, b.y - a.y);
            const float k = std::min(ClampTo(50.0f * (sum.x * sum.x + sum.y * sum.y), 0.0f, 1.0f),
                                     ClampTo(50.0f * (difference.x * difference.x + difference.y * difference.y),
                                             0.0f, 1.0f));
            m = Vector2f(-a.x + k * (meet.x + a.x), -a.y + k * (meet.y + a.y));
        }
        const float length = std::sqrt(m.x * m.x + m.y * m.y);
        // Shortens the miter without turning it.
        if (length > limit)
            m = Vector2f(m.x * limit / length, m.y * limit / length);
        work.miters[j] = m;
    }
    // BuildStripGeometry divides by total, so a line whose points all coincide still needs a
    // positive length.
    total = std::max(total, 1e-6f);
}

// This form and its lit twin differ only in the vertex format. Calls that write into one strip
// must use the same form, because the cursor moves by that format's stride.
void EmitStripPair(int32_t index, uint8_t*& cursor, const Matrix4x4f& outputTransform, const LineWorkPoints& work,
                   float halfWidth, float u, ColorRGBA32 color)
{
    EmitPair(StripVertexWriter{outputTransform, false, u, color}, index, cursor, work, halfWidth);
}

void EmitStripPairLit(int32_t index, uint8_t*& cursor, const Matrix4x4f& outputTransform, const LineWorkPoints& work,
                      float halfWidth, float u, ColorRGBA32 color)
{
    EmitPair(StripVertexWriter{outputTransform, true, u, color}, index, cursor, work, halfWidth);
}

void EmitStripCorner(int32_t index, uint8_t*& cursor, const Matrix4x4f& outputTransform, const LineWorkPoints& work,
                     float halfWidth, float u, ColorRGBA32 color)
{
    EmitCorner(StripVertexWriter{outputTransform, false, u, color}, index, cursor, work, halfWidth);
}

void EmitStripCornerLit(int32_t index, uint8_t*& cursor, const Matrix4x4f& outputTransform, const LineWorkPoints& work,
                        float halfWidth, float u, ColorRGBA32 color)
{
    EmitCorner(StripVertexWriter{outputTransform, true, u, color}, index, cursor, work, halfWidth);
}

void EmitStripCap(int32_t index, bool end, const Vector2f& normal, uint8_t*& cursor, const Matrix4x4f& outputTransform,
                  const LineWorkPoints& work, float halfWidth, float u, ColorRGBA32 color)
{
    EmitCap(StripVertexWriter{outputTransform, false, u, color}, index, end, normal, cursor, work, halfWidth);
}

void EmitStripCapLit(int32_t index, bool end, const Vector2f& normal, uint8_t*& cursor,
                     const Matrix4x4f& outputTransform, const LineWorkPoints& work, float halfWidth, float u,
                     ColorRGBA32 color)
{
    EmitCap(StripVertexWriter{outputTransform, true, u, color}, index, end, normal, cursor, work, halfWidth);
}

void BuildStripGeometry(uint8_t*& cursor, const LineParameters& parameters, const Matrix4x4f& stripTransform,
                        const Matrix4x4f& outputTransform, const float* positions, const float* widthFactors,
                        int32_t count, bool loop, float shadowBias)
{
    LineWorkPoints work;
    // Room for the wrap-around points. count includes the closing point of a loop, so
    // PrepareStripPoints finds count - 1 distinct ones.
    const int32_t n = loop ? count + 2 : count;
    void* block = AllocateWorkRecord(work, n);
    work.cornerVertexCount = parameters.numCornerVertices;
    work.capVertexCount = parameters.numCapVertices;
    work.pointCount = n;
    work.alignment = parameters.alignment;
    work.loop = loop;

    float total = 0.0f;
    PrepareStripPoints(work, total, stripTransform, positions, parameters.widthMultiplier);
    // True for modes 2 and 3, where u follows the point number and ignores distances: five points
    // of an open line get 0, 0.25, 0.5, 0.75 and 1.
    const bool perSegment = (parameters.textureMode | 1) == 3;
    float step = 0.0f;
    if (perSegment)
    {
        total = static_cast<float>(n - 1);
        step = 1.0f / static_cast<float>(n - 1);
    }
    // Modes 1 and 3 undo the normalisation for the texture coordinate. Mode 1 then runs in line
    // length, and mode 3 grows by one per point.
    const float uScale = (parameters.textureMode == 1 || parameters.textureMode == 3) ? total : 1.0f;

    float accumulated = 0.0f;
    // A loop is visited from 1 to n - 2, so each of its points counts as interior and gets a
    // corner or miter but no cap. Either way there are count visits.
    const int32_t lastVisited = loop ? n - 2 : count - 1;
    for (int32_t i = loop ? 1 : 0; i <= lastVisited; ++i)
    {
        float u;
        if (perSegment)
            u = static_cast<float>(i) * step;
        else
        {
            // The first visited point has length 0 in both cases, so u starts at 0.
            accumulated += work.lengths[i];
            u = accumulated / total;
        }
        // Rounding in the running sum can push u slightly past 1. The gradient and the width curve
        // get the clamped value, the texture coordinate the raw one.
        const float t = ClampTo(u, 0.0f, 1.0f);
        const ColorRGBA32 color = EvaluateGradientRGBA8(parameters.colorGradient, t);
        // When given, widthFactors needs count entries, one for each visited point.
        const float factor = widthFactors != nullptr ? *widthFactors++ : 1.0f;
        const float width = parameters.widthCurve.EvaluateWithoutCache(t) * parameters.widthMultiplier * factor;
        // Applied after the normals and miters are final, so the bias shifts only the emitted
        // depth. It has to come before the emit call, which reads the point again.
        work.points[i].z += width * shadowBias;
        if (parameters.generateLightingData)
            EmitStripPairLit(i, cursor, outputTransform, work, width * 0.5f, uScale * u, color);
        else
            EmitStripPair(i, cursor, outputTransform, work, width * 0.5f, uScale * u, color);
    }
    VZ_FREE(kMemTempAlloc, block);
}

// Draws one strip. argument is passed on to StripDeclaration and is null or points to an int32
// channel mask.
void DrawStripNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument)
{
    const RenderNode& node = queue.GetNode(nodeIndex);
    const LineRenderNodeData* record = static_cast<const LineRenderNodeData*>(node.customData);
    if (record == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // The strip is already in world space.
    device.SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    SelectSurfaceAndApply(device, node, subsetIndex);
    const DrawBuffersRange range = StripRange(*record);
    DrawRanges(device, *record, &range, 1, argument);
}

// Draws several strips with a single call. The nodes must share buffers, fence and vertex format,
// because DrawRanges takes these from the first record only.
void DrawStripBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count, void* argument)
{
    if (count == 0)
        return;
    const LineRenderNodeData* first =
        static_cast<const LineRenderNodeData*>(queue.GetNode(subsets[0].nodeIndex).customData);
    if (first == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    constexpr uint32_t kLocalRanges = 62;
    DrawBuffersRange localRanges[kLocalRanges];
    DrawBuffersRange* ranges = localRanges;
    // Batches of up to 62 stay on the stack; larger ones get a temporary block sized for the case
    // that every node has a record.
    if (count > kLocalRanges)
        ranges = static_cast<DrawBuffersRange*>(VZ_MALLOC(kMemTempAlloc, sizeof(DrawBuffersRange) * count));
    uint32_t used = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const RenderNode& node = queue.GetNode(subsets[i].nodeIndex);
        const LineRenderNodeData* record = static_cast<const LineRenderNodeData*>(node.customData);
        // Skipped nodes leave no hole, because used counts only the ranges written.
        if (record == nullptr)
            continue;
        // The draw is issued after the loop, so it runs with the state of the last node applied,
        // and the nodes of a batch have to be interchangeable in that respect.
        SelectSurfaceAndApply(device, node, subsets[i].subsetIndex);
        ranges[used++] = StripRange(*record);
    }
    // The batcher hands its run record, not the channel mask a single node gets.
    const DrawBatchRun* run = static_cast<const DrawBatchRun*>(argument);
    // Without a run record, -1 makes StripDeclaration use the format's full mask.
    const int32_t channelMask = run != nullptr ? run->passResult : -1;
    DrawRanges(device, *first, ranges, static_cast<int32_t>(used), &channelMask);
    if (ranges != localRanges)
        VZ_FREE(kMemTempAlloc, ranges);
}
