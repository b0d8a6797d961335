/*
 * Builds the quads of sliced and tiled sprites in two stages. Generate9Slice cuts the drawn
 * rectangle into up to nine sections, counts their tiles and sizes the mesh; GenerateTiled then
 * fills it, either called directly or on a worker through ScheduleSpriteTilingJob. Both stages
 * derive the tiles from ComputeSpriteTilingAxis, so they must see the same draw mode, adaptive
 * flag and threshold, or the counts disagree. Generate9Slice does not store the draw mode in the
 * record: the scheduler sets it on its copy, and a direct caller of GenerateTiled has to set it
 * beforehand.
 */
#include "Runtime/Graphics/SpriteTiling.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteUtility.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Logging/LogAssert.h"

const char* const kSpriteTilingTooBigMessage =
    "Cannot generate 9 slice most likely because the size is too big. Requires %d vertices and %d indices";
const char* const kSpriteTilingOverrunMessage = "Only allocated %d,%d but needs %d, %d for Sprite tiling generation";

namespace
{
// GenerateTiled writes vertex numbers as uint16_t, so the count has to stay within 16 bits. At
// four vertices a tile the limit allows 16383 tiles, that is 65532 vertices and 98298 indices, so
// the vertex limit is reached first.
constexpr uint32_t kMaxTilingVertices = 65534;
constexpr uint32_t kMaxTilingIndices = 196604;

void ReleaseMesh(SharedMeshData* mesh)
{
    if (mesh != nullptr)
        mesh->Release();
}

// Worker side of ScheduleSpriteTilingJob, and owner of the copied record. The mesh reference is
// dropped before the record is destroyed because the pointer lives in it, and the destructor is
// called by hand because the record was built with placement new.
void SpriteTilingJob(void* userData)
{
    SpriteTilingJobData* copy = static_cast<SpriteTilingJobData*>(userData);
    GenerateTiled(*copy);
    ReleaseMesh(copy->mesh);
    copy->~SpriteTilingJobData();
    FreeWithLabel(copy, kMemTempJobAlloc);
}
} // namespace

SpriteTilingAxis ComputeSpriteTilingAxis(float drawSize, float textureSize, bool tiled, bool adaptive, float threshold)
{
    SpriteTilingAxis a{1, drawSize, adaptive, 1};
    if (!tiled)
    {
        // Makes Fraction return 1, so the single tile is stretched over the whole draw size.
        a.adaptive = true; // fractions of 1
        return a;
    }
    const float n = drawSize / textureSize;
    a.n = n;
    if (!adaptive)
    {
        // Tiles keep the texture's size and the last one is cut. A draw size of 5 with a texture
        // size of 2 gives n = 2.5 and three tiles, and Fraction(2) returns 0.5 for the last.
        a.count = int32_t(std::ceil(n));
        if (a.count < 1)
            a.count = 1;
        a.tileSize = textureSize;
        return a;
    }
    // Truncation plus the correction below amounts to floor, also for negative n.
    float f = std::trunc(n);
    if (f > n)
        f -= 1;
    // A large enough remainder earns one more tile. With draw size 2.7, texture size 1 and
    // threshold 0.5, the remainder 0.7 raises two tiles to three, each 0.9 wide.
    if (n - f > textureSize * threshold)
        f += 1;
    // At least one tile, which also keeps the division below away from zero.
    a.count = int32_t(f < 1 ? 1 : f);
    a.tileSize = drawSize / float(a.count);
    return a;
}

// Writes the sections with a positive area, packed from the start of the array, and returns how
// many there are; the caller must provide room for nine. Rows run bottom to top and columns left
// to right, and index keeps the place in the 3 x 3 grid although skipped sections leave no gap.
int32_t CalculateSpriteTilingSections(const Vector4f& border, const Vector2f& corner, const Vector2f& drawSize,
                                      const Vector2f& spriteSize, SpriteTilingSection* sections)
{
    const float L = border.x, B = border.y, R = border.z, T = border.w;
    const float W = drawSize.x, H = drawSize.y;
    const float aw = std::fabs(W), ah = std::fabs(H);
    // Borders that do not fit are scaled down together. With L = R = 2 and a width of 3, sx is
    // 0.75: the outer columns become 1.5 wide each and the middle one gets -1, which drops it.
    const float sx = L + R > aw ? aw / (L + R) : 1.0f;
    const float sy = B + T > ah ? ah / (B + T) : 1.0f;
    const float colTex[3] = {L, spriteSize.x - L - R, R};
    const float colDraw[3] = {sx * L, aw - L - R, sx * R};
    const float rowTex[3] = {B, spriteSize.y - B - T, T};
    const float rowDraw[3] = {sy * B, ah - B - T, sy * T};
    // A negative size puts the corner on the far side of the pivot, while sections always grow to
    // the right and up. With W = -4 and pivot 0.5 the corner is at 2, and adding -4 starts the
    // grid at -2.
    const float mirrorX = W < 0 ? W : 0, mirrorY = H < 0 ? H : 0;
    int32_t count = 0;
    float rowTexStart = 0, rowDrawStart = 0;
    for (int row = 0; row < 3; ++row)
    {
        if (rowTex[row] > 0 && rowDraw[row] > 0)
        {
            float colTexStart = 0, colDrawStart = 0;
            for (int col = 0; col < 3; ++col)
            {
                if (colTex[col] > 0 && colDraw[col] > 0)
                {
                    SpriteTilingSection& s = sections[count++];
                    s.index = col + 3 * row;
                    s.textureOrigin = Vector2f(colTexStart, rowTexStart);
                    s.textureSize = Vector2f(colTex[col], rowTex[row]);
                    s.drawSize = Vector2f(colDraw[col], rowDraw[row]);
                    s.drawPosition =
                        Vector2f(corner.x + colDrawStart + mirrorX, corner.y + rowDrawStart + mirrorY);
                }
                // Advances past skipped columns too, but only by positive sizes. A negative middle
                // column would otherwise pull the right border back over the left one.
                colTexStart += colTex[col] > 0 ? colTex[col] : 0;
                colDrawStart += colDraw[col] > 0 ? colDraw[col] : 0;
            }
        }
        rowTexStart += rowTex[row] > 0 ? rowTex[row] : 0;
        rowDrawStart += rowDraw[row] > 0 ? rowDraw[row] : 0;
    }
    return count;
}

void CountSpriteTilingGeometry(float threshold, int32_t drawMode, bool adaptive, const SpriteTilingSection* sections,
                               int32_t sectionCount, uint32_t& outIndexCount, uint32_t& outVertexCount)
{
    // Float totals keep the product of two tile counts from overflowing an int32. They are exact
    // up to 2^24, far above the limits Generate9Slice accepts. A section of 3 x 2 tiles adds 24
    // vertices and 36 indices.
    float indices = 0, vertices = 0;
    for (int32_t i = 0; i < sectionCount; ++i)
    {
        if (drawMode == kSpriteDrawModeTiled)
        {
            const SpriteTilingAxis cx =
                ComputeSpriteTilingAxis(sections[i].drawSize.x, sections[i].textureSize.x, true, adaptive, threshold);
            const SpriteTilingAxis cy =
                ComputeSpriteTilingAxis(sections[i].drawSize.y, sections[i].textureSize.y, true, adaptive, threshold);
            const float tiles = float(cx.count) * float(cy.count);
            vertices = float(int64_t(vertices + tiles * 4));
            indices = float(int64_t(indices + tiles * 6));
        }
        else
        {
            vertices += 4;
            indices += 6;
        }
    }
    outIndexCount = uint32_t(indices);
    outVertexCount = uint32_t(vertices);
}

bool Generate9Slice(SharedMeshData* mesh, const Vector2f& drawSize, int32_t drawMode, bool adaptive,
                    const Sprite& sprite, SpriteTilingJobData& jobData, float threshold)
{
    const float ppu = sprite.GetPixelsToUnits();
    const Vector4f& b = sprite.GetBorder();
    const Vector4f border(b.x / ppu, b.y / ppu, b.z / ppu, b.w / ppu);
    const Rectf& rect = sprite.GetRect();
    const Vector2f spriteSize(rect.width / ppu, rect.height / ppu);
    const Vector2f& pivot = sprite.GetPivot();
    // Lower-left corner relative to the pivot, which sits at the origin: a width of 4 with pivot
    // 0.5 starts at -2.
    const Vector2f corner(-(pivot.x * drawSize.x), -(pivot.y * drawSize.y));
    jobData.sectionCount = CalculateSpriteTilingSections(border, corner, drawSize, spriteSize, jobData.sections);
    jobData.adaptiveThreshold = Vector4f(threshold, threshold, threshold, threshold);
    jobData.adaptive = adaptive;
    uint32_t indexCount = 0, vertexCount = 0;
    CountSpriteTilingGeometry(threshold, drawMode, adaptive, jobData.sections, jobData.sectionCount, indexCount,
                              vertexCount);

    // Outer texture coordinates of the sprite rectangle's corners, flips applied.
    const SpriteRenderData& rd = sprite.GetRenderData();
    Vector4f outer(0, 0, 1, 1);
    Texture2D* texture = rd.texture;
    if (rd.GetPackingRotation() > 3 || texture == nullptr)
    {
        // Rotated packing maps no corner; the render data's own outer UVs stand in.
        outer = sprite.GetOuterUVs();
    }
    else
    {
        // Two opposite corners of the sprite rectangle in units around the pivot; 100 pixels at
        // 100 pixels per unit and pivot 0.5 run from -0.5 to 0.5. Once mapped they give both ends
        // of u and v. A flip shows up as swapped ends, which the interpolation in GenerateTiled
        // carries through unchanged.
        const float points[2][3] = {{-pivot.x * rect.width / ppu, -pivot.y * rect.height / ppu, 0},
                                    {(rect.width - pivot.x * rect.width) / ppu,
                                     (rect.height - pivot.y * rect.height) / ppu, 0}};
        float uvs[2][2] = {{0, 0}, {0, 0}};
        const float transform[4] = {rd.uvTransform.x, rd.uvTransform.y, rd.uvTransform.z, rd.uvTransform.w};
        MapSpritePointsToUV(reinterpret_cast<uint8_t*>(&uvs[0][0]), 8, reinterpret_cast<const uint8_t*>(&points[0][0]), 12, 2,
                            float(texture->GetGLWidth()), float(texture->GetGLHeight()), pivot, rect, transform,
                            rd.textureRect, rd.GetPackingRotation(), rd.textureRectOffset);
        outer = Vector4f(uvs[0][0], uvs[0][1], uvs[1][0], uvs[1][1]);
    }

    if (vertexCount < 1 || vertexCount > kMaxTilingVertices || indexCount < 1 || indexCount > kMaxTilingIndices)
    {
        // A count of zero means that no section has any area, which is not reported as an error.
        // It still gets the fallback quad.
        if (vertexCount != 0 && indexCount != 0)
        {
            char message[256];
            std::snprintf(message, sizeof(message), kSpriteTilingTooBigMessage, int(vertexCount), int(indexCount));
            ErrorString(message);
        }
        // The fallback is one quad stretched over the whole drawn rectangle with the full texture
        // range, so borders are not preserved.
        ResizeSpriteMeshVertices(*mesh, 4);
        ResizeSpriteMeshIndices(*mesh, 6);
        const float W = drawSize.x, H = drawSize.y;
        const float positions[4][3] = {{corner.x, corner.y, 0},
                                       {corner.x, corner.y + H, 0},
                                       {corner.x + W, corner.y + H, 0},
                                       {corner.x + W, corner.y, 0}};
        const float uvs[4][2] = {{outer.x, outer.y}, {outer.x, outer.w}, {outer.z, outer.w}, {outer.z, outer.y}};
        StrideIterator pos = mesh->vertexData.MakeStrideIterator(kShaderChannelVertex);
        StrideIterator uv = mesh->vertexData.MakeStrideIterator(kShaderChannelTexCoord0);
        for (int i = 0; i < 4; ++i)
        {
            std::memcpy(pos.pointer + size_t(i) * pos.stride, positions[i], 12);
            std::memcpy(uv.pointer + size_t(i) * uv.stride, uvs[i], 8);
        }
        // The corners run lower-left, upper-left, upper-right, lower-right, so both triangles are
        // clockwise, like the tiles in GenerateTiled.
        const uint16_t quad[6] = {0, 1, 3, 1, 2, 3};
        std::memcpy(mesh->indexBuffer.data(), quad, sizeof(quad));
        SubMesh sm;
        sm.indexCount = 6;
        sm.vertexCount = 4;
        mesh->subMeshes.clear();
        mesh->subMeshes.push_back(sm);
        // The reference passed in ends here. jobData.mesh is untouched and still holds whatever
        // mesh it had before.
        ReleaseMesh(mesh);
        return false;
    }
    jobData.outerUV = outer;
    jobData.spriteSize = spriteSize;
    // The record owns one reference, so the previous mesh is released before its pointer is
    // overwritten.
    ReleaseMesh(jobData.mesh);
    jobData.mesh = mesh;
    ResizeSpriteMeshVertices(*mesh, vertexCount);
    ResizeSpriteMeshIndices(*mesh, indexCount);
    return true;
}

void GenerateTiled(const SpriteTilingJobData& job)
{
    SharedMeshData& mesh = *job.mesh;
    StrideIterator pos = mesh.vertexData.MakeStrideIterator(kShaderChannelVertex);
    StrideIterator uv = mesh.vertexData.MakeStrideIterator(kShaderChannelTexCoord0);
    const uint32_t allocatedVertices = mesh.vertexData.GetVertexCount();
    const uint32_t allocatedIndices = uint32_t(mesh.indexBuffer.size() / (mesh.indexFormat == kIndexFormat32 ? 4 : 2));
    if (pos.pointer == nullptr || uv.pointer == nullptr)
        return;
    uint16_t* indices = reinterpret_cast<uint16_t*>(mesh.indexBuffer.data());
    const bool tiled = job.drawMode == kSpriteDrawModeTiled;
    const float threshold = job.adaptiveThreshold.x;
    const Vector4f& o = job.outerUV;
    uint32_t vw = 0, iw = 0;
    for (int32_t si = 0; si < job.sectionCount; ++si)
    {
        const SpriteTilingSection& s = job.sections[si];
        const SpriteTilingAxis ax =
            ComputeSpriteTilingAxis(s.drawSize.x, s.textureSize.x, tiled, job.adaptive, threshold);
        const SpriteTilingAxis ay =
            ComputeSpriteTilingAxis(s.drawSize.y, s.textureSize.y, tiled, job.adaptive, threshold);
        const uint32_t tiles = uint32_t(ax.count) * uint32_t(ay.count);
        // Checked per section before anything of it is written, so an overrun leaves the earlier
        // sections complete and never writes past the buffers. The reported need covers the
        // sections up to this one, not the total.
        if (vw + tiles * 4 > allocatedVertices || iw + tiles * 6 > allocatedIndices)
        {
            char message[256];
            std::snprintf(message, sizeof(message), kSpriteTilingOverrunMessage, int(allocatedVertices),
                          int(allocatedIndices), int(vw + tiles * 4), int(iw + tiles * 6));
            ErrorString(message);
            return;
        }
        // Places the section's share of the sprite inside the outer range. With o.x = 0.25, o.z =
        // 0.75, an origin of 2 and a sprite width of 8, u0 is 0.25 + 0.25 * 0.5 = 0.375.
        const float u0 = o.x + (s.textureOrigin.x / job.spriteSize.x) * (o.z - o.x);
        const float u1 = o.x + ((s.textureOrigin.x + s.textureSize.x) / job.spriteSize.x) * (o.z - o.x);
        const float v0 = o.y + (s.textureOrigin.y / job.spriteSize.y) * (o.w - o.y);
        const float v1 = o.y + ((s.textureOrigin.y + s.textureSize.y) / job.spriteSize.y) * (o.w - o.y);
        for (int32_t r = 0; r < ay.count; ++r)
        {
            const float J = ay.Fraction(r);
            const float vTop = v1 * J + v0 * (1 - J);
            for (int32_t c = 0; c < ax.count; ++c)
            {
                const float C = ax.Fraction(c);
                // A cut tile shows the matching part of the texture: C shortens the quad and the u
                // range alike, so the image is cropped and not squeezed.
                const float uRight = u1 * C + u0 * (1 - C);
                const float px = s.drawPosition.x, py = s.drawPosition.y, tx = ax.tileSize, ty = ay.tileSize;
                // For a start at 0, a tile size of 2 and C = 0.5 in column 2, the quad runs from x
                // = 4 to x = 5.
                const float p[4][3] = {{px + tx * float(c), py + ty * float(r), 0},
                                       {px + tx * (float(c) + C), py + ty * float(r), 0},
                                       {px + tx * (float(c) + C), py + ty * (float(r) + J), 0},
                                       {px + tx * float(c), py + ty * (float(r) + J), 0}};
                const float t[4][2] = {{u0, v0}, {uRight, v0}, {uRight, vTop}, {u0, vTop}};
                for (int k = 0; k < 4; ++k)
                {
                    std::memcpy(pos.pointer + size_t(vw + k) * pos.stride, p[k], 12);
                    std::memcpy(uv.pointer + size_t(vw + k) * uv.stride, t[k], 8);
                }
                const uint16_t base = uint16_t(vw);
                const uint16_t q[6] = {base, uint16_t(base + 2), uint16_t(base + 1), base, uint16_t(base + 3),
                                       uint16_t(base + 2)};
                std::memcpy(indices + iw, q, sizeof(q));
                vw += 4;
                iw += 6;
            }
        }
    }
}

void ScheduleSpriteTilingJob(JobFence& fence, int32_t drawMode, const SpriteTilingJobData& jobData)
{
    void* memory = MallocWithLabel(sizeof(SpriteTilingJobData), kMemTempJobAlloc, 16, __FILE__, __LINE__);
    // The job works on its own record, so the caller may reuse or destroy jobData at once.
    SpriteTilingJobData* copy = new (memory) SpriteTilingJobData(jobData);
    copy->drawMode = drawMode;
    // Taken before scheduling, because the worker may finish and release its reference at any
    // moment afterwards.
    copy->mesh->AddRef();
    SharedMeshData& mesh = *copy->mesh;
    SubMesh sm;
    sm.indexCount = uint32_t(mesh.indexBuffer.size() / (mesh.indexFormat == kIndexFormat32 ? 4 : 2));
    sm.vertexCount = mesh.vertexData.GetVertexCount();
    // The submesh is completed here, before the job exists; the worker then writes only vertex and
    // index data.
    mesh.subMeshes.clear();
    mesh.subMeshes.push_back(sm);
    ScheduleJob(fence, &SpriteTilingJob, copy, kJobPriorityNoDefaultDependency);
}
