/*
 * Turns particles into quads of four vertices and writes them one after another to a vertex
 * buffer. GenerateParticleQuads picks a member by render mode, alignment and the features in use;
 * the member names an instance of GenerateQuads, and RunQuadGenerator prepares a QuadSetup and
 * runs that instance. The instance takes particles in groups of four: it loads them, shapes them,
 * places the corners, works out the texture coordinates and writes the vertices. The setup stays
 * constant during the loop, while the loaded particles are scratch values that shaping may change.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/InvertMatrix3x3Robust.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardQuads4.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardVertices.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleQuadSources.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleStreamScratch.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleGeometryParams.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRendererSettings.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSortEntry.h"

namespace
{
// Compared with squared lengths, so a vector shorter than about 1e-15 counts as zero and is not
// divided by.
const float kSquaredLengthFloor = 1e-30f;

// Chosen at compile time: a GenerateQuads instance is built for one kind, so the switch in
// BuildGroup is over a constant.
enum QuadKind
{
    kQuadAligned,
    kQuadFacing,
    kQuadVelocity,
    kQuadStretched,
    kQuadHorizontal,
    kQuadVertical,
};

Vector3f Scaled(const Vector3f& v, const Vector3f& s)
{
    return Vector3f(v.x * s.x, v.y * s.y, v.z * s.z);
}

Vector3f NormalizedOr(const Vector3f& v, const Vector3f& fallback)
{
    // A NaN length fails the comparison as well and gives the fallback.
    const float squared = SqrMagnitude(v);
    return squared > kSquaredLengthFloor ? v * (1.0f / std::sqrt(squared)) : fallback;
}

// What one call computes once: the frames, the inverse camera basis and the per-call switches.
struct QuadSetup
{
    // These three pointers borrow the caller's arguments, so a setup is good for the one call it
    // was made for.
    const ParticleGeometryParams* params;
    const ParticleRendererSettings* settings;
    const UVModule* uv;
    // The quad frame picked by the render alignment, with the scale already multiplied in. The
    // aligned quads use it; facing and velocity quads build a frame per particle.
    Vector3f right, up, forward;
    // The system's scale, or ones when the axes taken from the system's matrix carry it already.
    Vector3f scale;
    // The camera's axes times the system's scale, whatever the alignment. The stretched and flat
    // quads are laid out on these.
    Vector3f viewRight, viewUp, viewBack;
    // Rows of the inverse camera basis.
    Vector3f inverse[3];
    // The rotation part of the view matrix without its translation, for turning velocities into
    // view space.
    Matrix3x3f view;
    float roll;
    bool shadowPass;
    bool sheet;
    bool sprites;
    bool flip;
    bool fixedLayout;
    // Points into the stream scratch block of RunQuadGenerator, which must therefore outlive the
    // loop.
    ParticleBillboardWriter writer;
};

// A particle's values, as the loaders gather them; index is its storage row.
struct LoadedParticle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f rotation;
    float sizeX, sizeY;
    float age;
    uint32_t seed;
    // Position in the sheet animation as a fraction of the frame count: 0.5 with 8 frames is frame
    // 4.
    float sheet;
    uint32_t color;
    size_t index;
};

// What the corner routines take of a particle: its pivot offset, clamped half sizes and angle.
struct QuadShape
{
    // In units of the quad's frame and taken from the unclamped sizes, so the on-screen limits
    // shrink the quad but not its pivot offset.
    Vector3f pivot;
    float hw, hh;
    float angle;
};

// Passing references to arrays of exactly four keeps the group size in the type, so the lane loops
// need no count.
typedef LoadedParticle ParticleGroup[4];
typedef QuadShape QuadShapes[4];
typedef ParticleQuadCorners QuadGroup[4];

// Where one call's particle values come from, resolved once so that the loop tests nothing per
// particle; the loaders are forced inline so a quad stays in registers.
#define VZ_QUAD_INLINE inline __attribute__((always_inline))

template <bool Rotation3D>
VZ_QUAD_INLINE void LoadParticle(const ParticleQuadSources& sources, size_t index, LoadedParticle& out)
{
    // Positions and velocities stay in simulation space here; ShapeQuad takes them through the
    // system's matrix.
    out.position = Vector3f(sources.position[0][index], sources.position[1][index], sources.position[2][index]);
    out.velocity = Vector3f(sources.velocity[0][index] + sources.animatedVelocity[0][index],
                            sources.velocity[1][index] + sources.animatedVelocity[1][index],
                            sources.velocity[2][index] + sources.animatedVelocity[2][index]);
    // The modifier scales the sum, so it acts on the particle's own velocity and the animated one
    // alike.
    if (sources.speedModifier != nullptr)
        out.velocity *= sources.speedModifier[index];
    // Without 3D rotation the x and y rows are not read at all, so they need not hold anything.
    out.rotation = Vector3f(Rotation3D ? sources.rotation[0][index] : 0.0f,
                            Rotation3D ? sources.rotation[1][index] : 0.0f, sources.rotation[2][index]);
    out.sizeX = sources.sizeX[index];
    out.sizeY = sources.sizeY[index];
    out.age = sources.age[index];
    out.seed = sources.seed[index];
    out.sheet = sources.sheet != nullptr ? sources.sheet[index] : 0.0f;
    out.color = sources.colors[index].GetUInt32();
    out.index = index;
}

// The four particles of draw positions start to start + 3: through the draw order when there is one,
// else consecutive, the spare entries past the count repeating the last particle.
template <bool Rotation3D>
VZ_QUAD_INLINE void LoadGroup(const ParticleQuadSources& sources, size_t start, size_t count, ParticleGroup& group)
{
    for (size_t lane = 0; lane < 4; ++lane)
    {
        const size_t i = start + lane;
        // With 5 particles the second group starts at 4, and all four lanes load row 4. A draw
        // order is read without that limit, so it must have valid entries up to the count rounded
        // up to four.
        const size_t index = sources.order != nullptr ? size_t(sources.order[i].index) : std::min(i, count - 1);
        LoadParticle<Rotation3D>(sources, index, group[lane]);
    }
}

VZ_QUAD_INLINE void LoadParticleQuad(const ParticleQuadSources& sources, size_t start, size_t count,
                                     ParticleGroup& group)
{
    LoadGroup<false>(sources, start, count, group);
}

VZ_QUAD_INLINE void LoadParticleQuad3D(const ParticleQuadSources& sources, size_t start, size_t count,
                                       ParticleGroup& group)
{
    LoadGroup<true>(sources, start, count, group);
}

// Ry(-y) Rx(-x) Rz(-z) of a vector of the quad's frame.
Vector3f RotateQuadOffset(const Vector3f& v, const Vector3f& rotation)
{
    float s, c;
    // Turns about z, then x, then y; another order gives another orientation. With only z at 90
    // degrees, (1, 0, 0) becomes (0, -1, 0), which is a clockwise turn in the quad's plane.
    ParticleSinCos(-rotation.z, s, c);
    Vector3f r(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
    ParticleSinCos(-rotation.x, s, c);
    r = Vector3f(r.x, r.y * c - r.z * s, r.y * s + r.z * c);
    ParticleSinCos(-rotation.y, s, c);
    return Vector3f(r.x * c + r.z * s, r.y, r.z * c - r.x * s);
}

// The on-screen size limits and the end of life: the half width and height.
VZ_QUAD_INLINE void ClampedHalfSizes(const QuadSetup& setup, const LoadedParticle& particle, float& hw, float& hh)
{
    const ParticleGeometryParams& params = *setup.params;
    // The depth is a linear function of the simulation-space position, and both size limits are
    // linear in the depth, so the limits follow the particle's distance without a division.
    const float depth = params.depthRow[0] * particle.position.x + params.depthRow[1] * particle.position.y +
                        params.depthRow[2] * particle.position.z + params.depthRow[3];
    const float minLimit = depth * params.minSizeScale + params.minSizeOffset;
    const float maxLimit = depth * params.maxSizeScale + params.maxSizeOffset;
    // The larger side is what gets limited. The floor keeps the division below defined for a
    // particle of size zero, which stays at zero size.
    const float extent = std::max(std::max(particle.sizeX, particle.sizeY), 1e-6f);
    // The two limits treat a negative value differently: a negative minimum collapses the quad to
    // nothing, while a negative maximum means no upper limit.
    float half = minLimit >= 0.0f ? std::max(extent, minLimit) * 0.5f : 0.0f;
    if (maxLimit >= 0.0f)
        half = std::min(half, maxLimit * 0.5f);
    // One factor for both sides keeps the aspect. A 2 by 1 particle with a maximum of 1 has half
    // 0.5 and factor 0.25, giving half sizes 0.5 and 0.25. At an age of 100 or more the factor is
    // zero: the quad is still written, with no area, so the vertex count does not change.
    const float scale = particle.age < 100.0f ? half / extent : 0.0f;
    hw = particle.sizeX * scale;
    hh = particle.sizeY * scale;
}

// The world centre and velocity, the pivot (with the sprite's size and pivot where sprites are in
// use), the clamped half sizes and the angle with the roll.
template <bool General>
VZ_QUAD_INLINE void ShapeQuad(const QuadSetup& setup, LoadedParticle& particle, ParticleQuadCorners& quad,
                              QuadShape& shape)
{
    const ParticleGeometryParams& params = *setup.params;
    const ParticleRendererFields& fields = setup.settings->fields;
    Vector3f center = params.systemMatrix.MultiplyPoint3(particle.position);
    // Shifts the centre along the camera's back axis in proportion to the particle's width, read
    // before a sprite's scale changes it.
    if (setup.shadowPass)
        center += params.cameraBack * (fields.shadowBias * particle.sizeX);
    quad.velocity = params.systemMatrix.MultiplyVector3(particle.velocity);
    quad.center = center;

    Vector3f pivot(0, 0, 0);
    if (General)
    {
        if (setup.sprites)
        {
            const dynamic_array<SpriteUVTable>& table = setup.uv->GetSpriteUVTable();
            // Selects the sprite by whole frame: a sheet value of 0.6 with 4 frames gives 2.4,
            // hence entry 2.
            const float frame = std::floor(params.sheetFrameCount * particle.sheet);
            if (!table.empty())
            {
                const size_t last = table.size() - 1;
                // The range is checked on the float, because converting a negative or too large
                // float to an integer is undefined. With 4 entries, frame 5 gives entry 3, and a
                // negative or NaN frame gives entry 0.
                const size_t index = frame >= 0.0f ? (frame < float(last) ? size_t(frame) : last) : 0;
                // Changes the loaded copy, so the pivot, the size limits and the stretch length
                // that follow all see the sprite's size. It must come before them.
                particle.sizeX *= table[index].sizeScaleX;
                particle.sizeY *= table[index].sizeScaleY;
                pivot.x += particle.sizeX * table[index].pivotOffsetX;
                pivot.y += particle.sizeY * table[index].pivotOffsetY;
            }
        }
        // Adds to the sprite's own pivot. There is no depth size, so the z part is scaled by the
        // width.
        pivot +=
            Vector3f(fields.pivot.x * particle.sizeX, fields.pivot.y * particle.sizeY, fields.pivot.z * particle.sizeX);
    }
    shape.pivot = pivot;
    // Has to follow the sprite scaling above, as it reads the particle's sizes.
    ClampedHalfSizes(setup, particle, shape.hw, shape.hh);
    shape.angle = particle.rotation.z + setup.roll;
}

// Stretched along the velocity seen from the camera, the head at the particle.
template <bool General>
VZ_QUAD_INLINE void StretchedCorners(const QuadSetup& setup, const LoadedParticle& particle, const QuadShape& shape,
                                     ParticleQuadCorners& quad)
{
    const ParticleGeometryParams& params = *setup.params;
    const ParticleRendererFields& fields = setup.settings->fields;
    const Vector3f center = quad.center;
    const Vector3f relative = center - params.cameraPosition;
    // The centre in camera coordinates: multiplying the camera's axes by p and summing them gives
    // back the relative position.
    const Vector3f p(Dot(setup.inverse[0], relative), Dot(setup.inverse[1], relative), Dot(setup.inverse[2], relative));
    // Takes off a share of the camera's own velocity, so that with a nonzero cameraVelocityScale
    // the streaks react to camera movement.
    const Vector3f v = setup.view.MultiplyVector3(quad.velocity) -
                       params.cameraVelocity * (fields.cameraVelocityScale * setup.scale.x);
    const float squared = SqrMagnitude(v);
    // Zero for a particle at rest, which drops the length term below and leaves head and tail
    // together.
    const float inverseLength = squared > kSquaredLengthFloor ? 1.0f / std::sqrt(squared) : 0.0f;
    // The y pivot slides the whole streak along its direction of travel instead of along a quad
    // axis.
    const Vector3f head = p + v * (2.0f * shape.pivot.y * setup.scale.y * inverseLength);
    // A multiple of v and not a length: v times this is speed * velocityScale plus the scaled
    // height * lengthScale. At speed 4, scales 0.5 and 2 and height 1 it is 0.5 + 2 / 4 = 1, so
    // the tail lies 4 units behind the head.
    const float stretch = fields.velocityScale + fields.lengthScale * setup.scale.x * particle.sizeY * inverseLength;
    const Vector3f tail = head - v * stretch;
    // The x and y of the cross product of tail and head, with the camera at the origin. It is
    // perpendicular to the plane through the camera, head and tail, so the quad's width shows on
    // screen. A streak pointing straight at the camera has no such direction and collapses to zero
    // width.
    float sx = head.z * tail.y - head.y * tail.z;
    float sy = head.x * tail.z - head.z * tail.x;
    const float sideSquared = sx * sx + sy * sy;
    const float sideScale = sideSquared > kSquaredLengthFloor ? 1.0f / std::sqrt(sideSquared) : 0.0f;
    sx *= sideScale;
    sy *= sideScale;
    // The x pivot moves the quad sideways, counted in full widths of the clamped size.
    const float shift = 2.0f * (General ? fields.pivot.x : 0.0f) * setup.scale.x * shape.hw;
    // Only the moves away from p return to world space, where they are added to the true centre. p
    // thus steers the side direction but does not place the quad.
    const Vector3f headMove = head - p + Vector3f(sx, sy, 0) * shift;
    const Vector3f tailMove = tail - p + Vector3f(sx, sy, 0) * shift;
    const Vector3f headWorld =
        center + params.cameraRight * headMove.x + params.cameraUp * headMove.y + params.cameraBack * headMove.z;
    const Vector3f tailWorld =
        center + params.cameraRight * tailMove.x + params.cameraUp * tailMove.y + params.cameraBack * tailMove.z;
    const Vector3f side = (setup.viewRight * sx + setup.viewUp * sy) * shape.hw;
    // Runs around the quad: along one long side from head to tail, then back along the other.
    quad.corner[0] = headWorld + side;
    quad.corner[1] = tailWorld + side;
    quad.corner[2] = tailWorld - side;
    quad.corner[3] = headWorld - side;
    // Both offsets are the plain side vector here, leaving out the streak and the pivot; the other
    // corner routines store corner minus centre.
    quad.offset0 = quad.offset1 = side;
}

// Horizontal and vertical quads: on the two axes of the parameters, each corner h from the centre;
// the pivot turns the other way, in the plane the mode keeps.
template <bool Vertical>
VZ_QUAD_INLINE void FlatCorners(const QuadSetup& setup, const QuadShape& shape, ParticleQuadCorners& quad)
{
    const ParticleGeometryParams& params = *setup.params;
    const Vector3f& pivot = shape.pivot;
    float s, c;
    ParticleSinCos(shape.angle, s, c);
    // At angle zero the vertical form keeps the pivot as (x, y, z), while the horizontal form
    // gives (x, z, y), since a quad lying flat has its height along the depth axis. The turn then
    // mixes y with x in the first and y with z in the second.
    const Vector3f pivotView = Vertical ? Vector3f(pivot.x * c + pivot.y * s, pivot.y * c - pivot.x * s, pivot.z)
                                        : Vector3f(pivot.x, pivot.z * c - pivot.y * s, pivot.y * c + pivot.z * s);
    const Vector3f middle =
        quad.center + setup.viewRight * pivotView.x + setup.viewUp * pivotView.y + setup.viewBack * pivotView.z;
    float sp, cp;
    // The extra 45 degrees points at a corner instead of at the middle of an edge. With angle zero
    // and half sizes of 1, the first corner is at (0.707, 0.707) on the flat axes and the second
    // at (-0.707, 0.707).
    ParticleSinCos(shape.angle + 0.78539816f, sp, cp);
    const Vector3f c1 = params.flatRight * (shape.hw * cp) + params.flatUp * (shape.hh * sp);
    const Vector3f c2 = params.flatUp * (shape.hh * cp) - params.flatRight * (shape.hw * sp);
    // The flat axes are read as components along the scaled view axes and not as world directions,
    // so they have to be mapped once more.
    const Vector3f d1 = setup.viewRight * c1.x + setup.viewUp * c1.y + setup.viewBack * c1.z;
    const Vector3f d2 = setup.viewRight * c2.x + setup.viewUp * c2.y + setup.viewBack * c2.z;
    quad.corner[0] = middle + d1;
    quad.corner[1] = middle + d2;
    // The last two corners mirror the first two through the middle, so two offsets describe the
    // whole quad.
    quad.corner[2] = middle - d1;
    quad.corner[3] = middle - d2;
    quad.offset0 = quad.corner[0] - quad.center;
    quad.offset1 = quad.corner[1] - quad.center;
}

// The corners on a quad frame: turned by the angle, or by the three angles.
template <bool Rotation3D>
VZ_QUAD_INLINE void CornersInFrame(const Vector3f& right, const Vector3f& up, const Vector3f& forward,
                                   const LoadedParticle& particle, const QuadShape& shape, ParticleQuadCorners& quad)
{
    Vector3f quadRight, quadUp, quadForward;
    if (Rotation3D)
    {
        // Uses shape.angle and not the particle's own z, so the camera roll is included.
        const Vector3f rotation(particle.rotation.x, particle.rotation.y, shape.angle);
        // Turns the three unit axes and expresses them in the given frame, which gives the turned
        // frame without building a matrix.
        const Vector3f x = RotateQuadOffset(Vector3f(1, 0, 0), rotation);
        const Vector3f y = RotateQuadOffset(Vector3f(0, 1, 0), rotation);
        const Vector3f z = RotateQuadOffset(Vector3f(0, 0, 1), rotation);
        quadRight = right * x.x + up * x.y + forward * x.z;
        quadUp = right * y.x + up * y.y + forward * y.z;
        quadForward = right * z.x + up * z.y + forward * z.z;
    }
    else
    {
        float s, c;
        ParticleSinCos(shape.angle, s, c);
        // The same turn as the 3D branch with x and y at zero: at 90 degrees the quad's right is
        // minus up, and its up is right.
        quadRight = right * c - up * s;
        quadUp = right * s + up * c;
        quadForward = forward;
    }
    // The pivot is applied along the turned axes, so the quad swings around the particle's
    // position when it rotates.
    const Vector3f middle =
        quad.center + quadRight * shape.pivot.x + quadUp * shape.pivot.y + quadForward * shape.pivot.z;
    // The frame's axes already carry the scale, so the half sizes must not be scaled again here.
    const Vector3f w = quadRight * shape.hw;
    const Vector3f h = quadUp * shape.hh;
    // The order is left top, right top, right bottom, left bottom in the quad's own frame. The
    // texture coordinates and flip permutations are matched to corners by this index.
    quad.corner[0] = middle - w + h;
    quad.corner[1] = middle + w + h;
    quad.corner[2] = middle + w - h;
    quad.corner[3] = middle - w - h;
    quad.offset0 = quad.corner[0] - quad.center;
    quad.offset1 = quad.corner[1] - quad.center;
}

// Turned toward the camera position: the frame of one particle.
VZ_QUAD_INLINE void FacingFrame(const QuadSetup& setup, const Vector3f& center, Vector3f& right, Vector3f& up,
                                Vector3f& forward)
{
    const ParticleGeometryParams& params = *setup.params;
    // Points from the camera to the particle; a particle exactly at the camera takes the z axis.
    forward = NormalizedOr(center - params.cameraPosition, Vector3f(0, 0, 1));
    // Vanishes when the particle lies straight along the camera's up axis, and the x axis then
    // stands in.
    right = NormalizedOr(Cross(params.cameraUp, forward), Vector3f(1, 0, 0));
    up = Cross(forward, right);
    // Scaling waits until the cross products are done, since they need unit axes to give a unit
    // result.
    right *= setup.scale.x;
    up *= setup.scale.y;
    forward *= setup.scale.z;
}

// Facing along the direction of travel, taken through the system's matrix.
VZ_QUAD_INLINE void VelocityFrame(const QuadSetup& setup, const Vector3f& velocity, Vector3f& right, Vector3f& up,
                                  Vector3f& forward)
{
    const ParticleGeometryParams& params = *setup.params;
    // Expects the simulation-space velocity from the loader and not quad.velocity, because the
    // matrix is applied in here.
    const Vector3f direction = NormalizedOr(velocity, Vector3f(0, 0, 1));
    forward = params.systemMatrix.MultiplyVector3(direction);
    // (-y, x, 0) is the direction turned a quarter about z, so it is perpendicular to the travel.
    // For travel along z alone it is zero and the x axis is used.
    right =
        NormalizedOr(params.systemMatrix.MultiplyVector3(Vector3f(-direction.y, direction.x, 0)), Vector3f(1, 0, 0));
    up = Cross(forward, right);
    right *= setup.scale.x;
    up *= setup.scale.y;
    forward *= setup.scale.z;
}

template <bool Rotation3D>
VZ_QUAD_INLINE void AlignedGroupCorners(const QuadSetup& setup, const ParticleGroup& group, const QuadShapes& shapes,
                                        QuadGroup& quads)
{
    // One frame serves the whole group, as nothing in it depends on the particle.
    for (int lane = 0; lane < 4; ++lane)
        CornersInFrame<Rotation3D>(setup.right, setup.up, setup.forward, group[lane], shapes[lane], quads[lane]);
}

template <bool Rotation3D>
VZ_QUAD_INLINE void FacingGroupCorners(const QuadSetup& setup, const ParticleGroup& group, const QuadShapes& shapes,
                                       QuadGroup& quads)
{
    for (int lane = 0; lane < 4; ++lane)
    {
        Vector3f right, up, forward;
        // Reads the world centre that ShapeQuad stored, including the shadow shift, so shaping
        // must already have run for this lane.
        FacingFrame(setup, quads[lane].center, right, up, forward);
        CornersInFrame<Rotation3D>(right, up, forward, group[lane], shapes[lane], quads[lane]);
    }
}

template <bool Rotation3D>
VZ_QUAD_INLINE void VelocityGroupCorners(const QuadSetup& setup, const ParticleGroup& group, const QuadShapes& shapes,
                                         QuadGroup& quads)
{
    for (int lane = 0; lane < 4; ++lane)
    {
        Vector3f right, up, forward;
        VelocityFrame(setup, group[lane].velocity, right, up, forward);
        CornersInFrame<Rotation3D>(right, up, forward, group[lane], shapes[lane], quads[lane]);
    }
}

VZ_QUAD_INLINE void FacingCorners(const QuadSetup& setup, const ParticleGroup& group, const QuadShapes& shapes,
                                  QuadGroup& quads)
{
    FacingGroupCorners<false>(setup, group, shapes, quads);
}

VZ_QUAD_INLINE void FacingCorners3D(const QuadSetup& setup, const ParticleGroup& group, const QuadShapes& shapes,
                                    QuadGroup& quads)
{
    FacingGroupCorners<true>(setup, group, shapes, quads);
}

VZ_QUAD_INLINE void VelocityCorners(const QuadSetup& setup, const ParticleGroup& group, const QuadShapes& shapes,
                                    QuadGroup& quads)
{
    VelocityGroupCorners<false>(setup, group, shapes, quads);
}

VZ_QUAD_INLINE void VelocityCorners3D(const QuadSetup& setup, const ParticleGroup& group, const QuadShapes& shapes,
                                      QuadGroup& quads)
{
    VelocityGroupCorners<true>(setup, group, shapes, quads);
}

template <QuadKind Kind, bool Rotation3D, bool General>
VZ_QUAD_INLINE void BuildGroup(const QuadSetup& setup, ParticleGroup& group, QuadGroup& quads)
{
    QuadShapes shapes;
    // Shapes the whole group first: the corner routines read the centre, velocity, half sizes and
    // angle set here. The group is not const because sprites change its sizes.
    for (int lane = 0; lane < 4; ++lane)
        ShapeQuad<General>(setup, group[lane], quads[lane], shapes[lane]);
    switch (Kind)
    {
    case kQuadAligned:
        AlignedGroupCorners<Rotation3D>(setup, group, shapes, quads);
        break;
    case kQuadFacing:
        if (Rotation3D)
            FacingCorners3D(setup, group, shapes, quads);
        else
            FacingCorners(setup, group, shapes, quads);
        break;
    case kQuadVelocity:
        if (Rotation3D)
            VelocityCorners3D(setup, group, shapes, quads);
        else
            VelocityCorners(setup, group, shapes, quads);
        break;
    case kQuadStretched:
        // Stretched quads ignore the particle's angle; their direction comes from the velocity
        // alone.
        for (int lane = 0; lane < 4; ++lane)
            StretchedCorners<General>(setup, group[lane], shapes[lane], quads[lane]);
        break;
    case kQuadHorizontal:
    case kQuadVertical:
        // The mode reaches the template as a constant, so the choice of pivot plane costs nothing
        // per particle.
        for (int lane = 0; lane < 4; ++lane)
            FlatCorners<Kind == kQuadVertical>(setup, shapes[lane], quads[lane]);
        break;
    }
}

// From draw position first (a multiple of 4) on; out is where that particle's quad goes.
template <QuadKind Kind, bool Rotation3D, bool General>
void GenerateQuads(uint8_t* out, size_t first, const QuadSetup& setup, const ParticleStorage& particles,
                   const ParticleSortBuffers& buffers)
{
    const size_t count = particles.count();
    // Every group is written whole, spare lanes included: 5 particles write 8 quads. The output
    // needs room for the rounded count.
    const size_t rounded = RoundUpToFour(count);
    const ParticleGeometryParams& params = *setup.params;
    const uint32_t channelMask = params.GetUVChannelMask();
    const uint8_t identity[4] = {0, 1, 2, 3};
    ParticleQuadUVs uvs;
    // Without a sheet animation these defaults are used for all the particles, so setting them
    // once is enough.
    ResetParticleQuadUVs(uvs);
    // Resolved before the loop so that the loaders index plain arrays.
    const ParticleQuadSources sources = ResolveParticleQuadSources(particles, buffers, Rotation3D);
    uint8_t* cursor = out;
    for (size_t start = first; start < rounded; start += 4)
    {
        ParticleGroup group;
        if (Rotation3D)
            LoadParticleQuad3D(sources, start, count, group);
        else
            LoadParticleQuad(sources, start, count, group);
        QuadGroup quads;
        BuildGroup<Kind, Rotation3D, General>(setup, group, quads);
        for (int lane = 0; lane < 4; ++lane)
        {
            const LoadedParticle& particle = group[lane];
            if (setup.sheet)
            {
                // Starts from the defaults again, so that a value ComputeSheetUVs leaves alone
                // does not come from the previous particle.
                ResetParticleQuadUVs(uvs);
                ComputeSheetUVs(params, params.sheetFrameCount * particle.sheet, channelMask, *setup.uv,
                                setup.fixedLayout, uvs);
            }
            // Filled just when flipping is on; the writers below get the identity order otherwise
            // and do not read it.
            uint8_t permutation[4];
            if (setup.flip)
                ComputeFlipPermutation(particle.seed, setup.settings->fields.flip, permutation);
            // The fixed layout has its own writer that returns the advanced cursor. Custom streams
            // go through the general writer, which also needs the storage row to fetch the same
            // particle's other streams after sorting.
            if (setup.fixedLayout)
                cursor = WriteDefaultLayoutQuad(quads[lane], particle.color, uvs, setup.flip ? permutation : identity,
                                                params.normalBend, params.normalCornerFactor, cursor);
            else
            {
                // The writer takes a copy, so that the loop's own cursor stays in a register.
                uint8_t* next = cursor;
                WriteBillboardVertices(setup.writer, particle.index, quads[lane], particle.color, uvs,
                                       setup.flip ? permutation : identity, next);
                cursor = next;
            }
        }
    }
}

// The shared signature of the GenerateQuads instances, which lets RunQuadGenerator stay a single
// function for all of them.
typedef void (*QuadGenerator)(uint8_t*, size_t, const QuadSetup&, const ParticleStorage&, const ParticleSortBuffers&);

void SetUpFrames(QuadSetup& setup)
{
    const ParticleGeometryParams& params = *setup.params;
    const ParticleRendererFields& fields = setup.settings->fields;
    setup.scale = params.systemScale;
    // The camera's axes serve as the frame unless the alignment is world or local.
    setup.right = params.cameraRight;
    setup.up = params.cameraUp;
    setup.forward = params.cameraBack;
    if (fields.renderAlignment == ParticleSystemRenderAlignment::kWorld)
    {
        setup.right = Vector3f(1, 0, 0);
        setup.up = Vector3f(0, 1, 0);
        setup.forward = Vector3f(0, 0, 1);
    }
    else if (fields.renderAlignment == ParticleSystemRenderAlignment::kLocal)
    {
        if ((params.flags & kParticleGeometryLocalUnscaled) != 0)
        {
            // The matrix columns already contain the scale, so it is set to ones to keep it from
            // being applied twice.
            setup.right = params.systemMatrix.GetAxisX();
            setup.up = params.systemMatrix.GetAxisY();
            setup.forward = params.systemMatrix.GetAxisZ();
            setup.scale = Vector3f(1, 1, 1);
        }
        else
        {
            Matrix3x3f rotation;
            // Built from the rotation alone, so the axes are unit length and still need the scale
            // below.
            QuaternionToMatrix(params.systemRotation, rotation);
            setup.right = rotation.GetColumn(0);
            setup.up = rotation.GetColumn(1);
            setup.forward = rotation.GetColumn(2);
        }
    }
    // The scale multiplies the components of an axis and not its length as a whole: with a scale
    // of (2, 1, 1), the axis (1, 0, 0) doubles and (0, 1, 0) stays as it is.
    setup.right = Scaled(setup.right, setup.scale);
    setup.up = Scaled(setup.up, setup.scale);
    setup.forward = Scaled(setup.forward, setup.scale);
    // Takes the system's scale directly, since setup.scale may have been replaced by ones above.
    setup.viewRight = Scaled(params.cameraRight, params.systemScale);
    setup.viewUp = Scaled(params.cameraUp, params.systemScale);
    setup.viewBack = Scaled(params.cameraBack, params.systemScale);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            setup.view.Get(r, c) = params.viewMatrix.Get(r, c);
}

// The inverse of the camera basis, on a copy brought to unit mean column length.
void InvertCameraBasis(QuadSetup& setup)
{
    const ParticleGeometryParams& params = *setup.params;
    const float meanSquare =
        (SqrMagnitude(params.cameraRight) + SqrMagnitude(params.cameraUp) + SqrMagnitude(params.cameraBack)) / 3.0f;
    // Cleared before the early return, so a camera basis with no length leaves zeros and not unset
    // values.
    for (Vector3f& row : setup.inverse)
        row = Vector3f(0, 0, 0);
    if (meanSquare < 1e-30f)
        return;
    // Bringing the axes to about unit length gives the determinant test below the same meaning at
    // any camera scale.
    const float s = 1.0f / std::sqrt(meanSquare);
    const Vector3f a = params.cameraRight * s, b = params.cameraUp * s, c = params.cameraBack * s;
    const float determinant = Dot(a, Cross(b, c));
    if (std::fabs(determinant) > 1e-6f)
    {
        // The cross products over the determinant are the rows of the inverse. The extra s undoes
        // the normalisation: axes of length 2 give s = 0.5 and rows of length 0.5.
        const float inverseDeterminant = s / determinant;
        setup.inverse[0] = Cross(b, c) * inverseDeterminant;
        setup.inverse[1] = Cross(c, a) * inverseDeterminant;
        setup.inverse[2] = Cross(a, b) * inverseDeterminant;
        return;
    }
    // A basis that is nearly flat cannot be divided by its determinant, so the robust inversion
    // takes over. It returns columns, which are regrouped into rows here.
    Vector3f columns[3];
    InvertMatrix3x3Robust(a, b, c, columns[0], columns[1], columns[2]);
    for (int r = 0; r < 3; ++r)
        setup.inverse[r] = Vector3f(columns[0][r], columns[1][r], columns[2][r]) * s;
}
} // namespace

float CameraRollAngle(const Quaternionf& viewRotation)
{
    const Vector3f forward = RotateVectorByQuat(viewRotation, Vector3f(0, 0, 1));
    const Vector3f up = RotateVectorByQuat(viewRotation, Vector3f(0, 1, 0));
    // The unnormalised shortest rotation from the z axis to forward: the cross product (-y, x, 0)
    // with the dot product plus the length as w. It aims the view without adding any roll.
    const Quaternionf level(-forward.y, forward.x, 0.0f, forward.z + Magnitude(forward));
    const float length = Magnitude(level);
    // Looking straight back: any half-turn about the up axis levels the view.
    const Quaternionf shortest = length > 1e-15f ? level / length : Quaternionf(0, 1, 0, 0);
    const Vector3f levelUp = RotateVectorByQuat(shortest, Vector3f(0, 1, 0));
    // The roll is the angle between the actual up and the level up. Rounding can push the dot
    // product just past 1, where acos gives NaN, hence the clamp.
    const float roll = std::acos(std::max(-1.0f, std::min(1.0f, Dot(up, levelUp))));
    // acos loses the sign, so it comes from the side of forward on which the cross product falls.
    // A view along z turned 30 degrees about z has up (-0.5, 0.866, 0) and a positive product,
    // which gives +30 degrees.
    return Dot(forward, Cross(levelUp, up)) < 0.0f ? -roll : roll;
}

namespace
{
// The pivot, per-axis sizes and sprite frames: the members that handle them are the general ones.
bool UsesGeneralQuads(const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                      const ParticleStorage& particles)
{
    const bool sprites = modules.uv.GetEnabled() && modules.uv.mode == UVAnimationMode::kSprites;
    // The pivot test is on the squared length, so a pivot of 0.003 (9e-6 squared) counts as none
    // and takes the simpler quads.
    return SqrMagnitude(settings.fields.pivot) > 1e-5f || particles.uses3DSize != 0 || sprites;
}

// One member's call: the frames, the roll and the stream block once, then the groups of four.
void RunQuadGenerator(QuadGenerator generator, uint8_t* out, const ParticleGeometryParams& params,
                      const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                      const ParticleStorage& particles, const ParticleSortBuffers& buffers, bool fourWide)
{
    // An empty system must stop here, because LoadGroup computes count - 1 on an unsigned value.
    if (out == nullptr || particles.count() == 0)
        return;
    const ParticleRendererFields& fields = settings.fields;
    const bool rotation3D = particles.uses3DRotation != 0;
    QuadSetup setup;
    setup.params = &params;
    setup.settings = &settings;
    setup.uv = &modules.uv;
    setup.shadowPass = (params.flags & kParticleGeometryShadowPass) != 0;
    setup.sheet = (params.flags & kParticleGeometrySheetAnimation) != 0;
    // Sprites also need the sheet flag, as the table entry is chosen from the particle's sheet
    // value.
    setup.sprites = modules.uv.GetEnabled() && modules.uv.mode == UVAnimationMode::kSprites && setup.sheet;
    setup.flip = (params.flags & kParticleGeometryFlip) != 0;
    setup.fixedLayout = !fields.useCustomVertexStreams;
    // The roll is cancelled for plain billboards that face the view or the camera and do not allow
    // roll. World, local and velocity alignment do not follow the camera's roll, so they add
    // nothing.
    const bool rolls = fields.renderMode == ParticleSystemRenderMode::kBillboard && !fields.allowRoll &&
                       (fields.renderAlignment == ParticleSystemRenderAlignment::kView ||
                        fields.renderAlignment == ParticleSystemRenderAlignment::kFacing);
    setup.roll = rolls ? CameraRollAngle(params.cameraRotation) : 0.0f;
    SetUpFrames(setup);
    // Needed by StretchedCorners alone; the other modes leave the inverse unset and must not read
    // it.
    if (fields.renderMode == ParticleSystemRenderMode::kStretch)
        InvertCameraBasis(setup);

    // Must stay alive until the generator returns, because the writer built from it keeps its
    // addresses.
    ParticleStreamScratch scratch(settings, params, particles, buffers, rotation3D, false);
    setup.writer = ParticleBillboardWriter{setup.fixedLayout,        &scratch.destinations, scratch.block,
                                           scratch.stride,           &params.systemMatrix,  params.normalBend,
                                           params.normalCornerFactor};
    size_t done = 0;
    // The four-wide routine stands in for exactly this instance in the fixed layout. Comparing the
    // generator's address keeps it from running for any other kind of quad.
    if (fourWide && setup.fixedLayout && generator == &GenerateQuads<kQuadAligned, false, false>)
    {
        const ParticleBillboardQuads4Setup lanes{&params,          &modules.uv, setup.right, setup.up,
                                                 setup.forward,    fields.flip, setup.roll,  fields.shadowBias,
                                                 setup.shadowPass, setup.sheet, setup.flip};
        // Gives the number of particles already written, which must be a multiple of four for the
        // generator to go on from there.
        done = GenerateBillboardQuads4(out, lanes, particles, buffers);
    }
    // A particle takes four vertices, so 8 finished particles move the output by 32 vertices. The
    // default vertex size is right here because done stays 0 for custom streams.
    generator(out + done * 4 * kParticleDefaultVertexSize, done, setup, particles, buffers);
}

template <QuadKind Kind, bool Rotation3D>
void RunEitherForm(uint8_t* out, const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                   const ParticleSystemModules& modules, const ParticleStorage& particles,
                   const ParticleSortBuffers& buffers)
{
    // Facing and velocity quads have one member for both forms, so the choice between plain and
    // general falls here and not in ChooseParticleQuadMember.
    const QuadGenerator generator = UsesGeneralQuads(settings, modules, particles)
                                        ? &GenerateQuads<Kind, Rotation3D, true>
                                        : &GenerateQuads<Kind, Rotation3D, false>;
    RunQuadGenerator(generator, out, params, settings, modules, particles, buffers, false);
}

bool IsVertical(const ParticleRendererSettings& settings)
{
    return settings.fields.renderMode == ParticleSystemRenderMode::kVerticalBillboard;
}
} // namespace

void GenerateAlignedBillboards(uint8_t* out, const ParticleGeometryParams& params,
                               const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                               const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    // The one member that asks for the four-wide path; GenerateParticleQuads goes around it when
    // that path is not wanted.
    RunQuadGenerator(&GenerateQuads<kQuadAligned, false, false>, out, params, settings, modules, particles, buffers,
                     true);
}

void GenerateAlignedBillboards3D(uint8_t* out, const ParticleGeometryParams& params,
                                 const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                 const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    RunQuadGenerator(&GenerateQuads<kQuadAligned, true, false>, out, params, settings, modules, particles, buffers,
                     false);
}

void GenerateBillboards(uint8_t* out, const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                        const ParticleSystemModules& modules, const ParticleStorage& particles,
                        const ParticleSortBuffers& buffers)
{
    RunQuadGenerator(&GenerateQuads<kQuadAligned, false, true>, out, params, settings, modules, particles, buffers,
                     false);
}

void GenerateBillboards3D(uint8_t* out, const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                          const ParticleSystemModules& modules, const ParticleStorage& particles,
                          const ParticleSortBuffers& buffers)
{
    RunQuadGenerator(&GenerateQuads<kQuadAligned, true, true>, out, params, settings, modules, particles, buffers,
                     false);
}

void GenerateFacingBillboards(uint8_t* out, const ParticleGeometryParams& params,
                              const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                              const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    RunEitherForm<kQuadFacing, false>(out, params, settings, modules, particles, buffers);
}

void GenerateFacingBillboards3D(uint8_t* out, const ParticleGeometryParams& params,
                                const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    RunEitherForm<kQuadFacing, true>(out, params, settings, modules, particles, buffers);
}

void GenerateVelocityBillboards(uint8_t* out, const ParticleGeometryParams& params,
                                const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    RunEitherForm<kQuadVelocity, false>(out, params, settings, modules, particles, buffers);
}

void GenerateVelocityBillboards3D(uint8_t* out, const ParticleGeometryParams& params,
                                  const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                  const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    RunEitherForm<kQuadVelocity, true>(out, params, settings, modules, particles, buffers);
}

void GenerateStretchedBillboards(uint8_t* out, const ParticleGeometryParams& params,
                                 const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                 const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    // Instantiated without 3D rotation even if the particles have it, since stretched quads use no
    // angles.
    RunQuadGenerator(&GenerateQuads<kQuadStretched, false, false>, out, params, settings, modules, particles, buffers,
                     false);
}

void GenerateStretchedParticles(uint8_t* out, const ParticleGeometryParams& params,
                                const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    RunQuadGenerator(&GenerateQuads<kQuadStretched, false, true>, out, params, settings, modules, particles, buffers,
                     false);
}

void GenerateFlatBillboards(uint8_t* out, const ParticleGeometryParams& params,
                            const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                            const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    // Without a pivot both flat modes are the same quads; the mode still picks the instance so that a
    // zero pivot keeps the signs of its zeros.
    const QuadGenerator generator = IsVertical(settings) ? &GenerateQuads<kQuadVertical, false, false>
                                                         : &GenerateQuads<kQuadHorizontal, false, false>;
    RunQuadGenerator(generator, out, params, settings, modules, particles, buffers, false);
}

void GenerateHorizontalBillboards(uint8_t* out, const ParticleGeometryParams& params,
                                  const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                  const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    RunQuadGenerator(&GenerateQuads<kQuadHorizontal, false, true>, out, params, settings, modules, particles, buffers,
                     false);
}

void GenerateVerticalBillboards(uint8_t* out, const ParticleGeometryParams& params,
                                const ParticleRendererSettings& settings, const ParticleSystemModules& modules,
                                const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    RunQuadGenerator(&GenerateQuads<kQuadVertical, false, true>, out, params, settings, modules, particles, buffers,
                     false);
}

ParticleQuadMember ChooseParticleQuadMember(const ParticleGeometryParams& params,
                                            const ParticleRendererSettings& settings,
                                            const ParticleSystemModules& modules, const ParticleStorage& particles)
{
    const ParticleRendererFields& fields = settings.fields;
    const bool general = UsesGeneralQuads(settings, modules, particles);
    const bool rotation3D = particles.uses3DRotation != 0;
    const bool shadowPass = (params.flags & kParticleGeometryShadowPass) != 0;
    switch (fields.renderMode)
    {
    case ParticleSystemRenderMode::kStretch:
        return general ? &GenerateStretchedParticles : &GenerateStretchedBillboards;
    case ParticleSystemRenderMode::kHorizontalBillboard:
        return general ? &GenerateHorizontalBillboards : &GenerateFlatBillboards;
    case ParticleSystemRenderMode::kVerticalBillboard:
        return general ? &GenerateVerticalBillboards : &GenerateFlatBillboards;
    case ParticleSystemRenderMode::kBillboard:
        // Tested before the general form, because the velocity members sort that out themselves.
        if (fields.renderAlignment == ParticleSystemRenderAlignment::kVelocity)
            return rotation3D ? &GenerateVelocityBillboards3D : &GenerateVelocityBillboards;
        // In the shadow pass the facing alignment drops through to the aligned members, whose
        // frame is then the camera's axes.
        if (fields.renderAlignment == ParticleSystemRenderAlignment::kFacing && !shadowPass)
            return rotation3D ? &GenerateFacingBillboards3D : &GenerateFacingBillboards;
        if (general)
            return rotation3D ? &GenerateBillboards3D : &GenerateBillboards;
        return rotation3D ? &GenerateAlignedBillboards3D : &GenerateAlignedBillboards;
    default:
        // Other render modes have no quad member, and GenerateParticleQuads then writes nothing.
        return nullptr;
    }
}

void GenerateParticleQuads(uint8_t* out, const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                           const ParticleSystemModules& modules, const ParticleStorage& particles,
                           const ParticleSortBuffers& buffers, bool fourWide)
{
    const ParticleQuadMember member = ChooseParticleQuadMember(params, settings, modules, particles);
    // GenerateAlignedBillboards turns the four-wide path on by itself, so to honour fourWide being
    // false the same instance is run directly with the path off.
    if (member == &GenerateAlignedBillboards && !fourWide)
        RunQuadGenerator(&GenerateQuads<kQuadAligned, false, false>, out, params, settings, modules, particles, buffers,
                         false);
    else if (member != nullptr)
        member(out, params, settings, modules, particles, buffers);
}
