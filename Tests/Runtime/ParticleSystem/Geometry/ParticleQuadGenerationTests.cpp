/*
 * Checks the quads generated for particles: corner positions, texture coordinates, packed colours,
 * and which generator function the dispatcher picks. A test builds a small scene, changes a few
 * job settings or particle arrays, runs the generation into a plain vertex vector and compares
 * corners with hand-worked numbers. Corners come in the order top-left, top-right, bottom-right,
 * bottom-left, so vertex 4 * p + c is corner c of particle p. The scene must be fully set up
 * before generation, which reads its settings, flags and arrays at that moment.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include "Tests/Runtime/ParticleSystem/Geometry/ParticleGeometryTestScene.h"

namespace
{
std::vector<ParticleTestVertex> Generate(ParticleGeometryTestScene& scene)
{
    // Quads are written for whole groups of four particles, so the buffer is sized for the
    // rounded-up count. One particle needs room for 4 quads, or 16 vertices; sizing by the exact
    // count would let the spare quads run past the end.
    std::vector<ParticleTestVertex> vertices(RoundUpToFour(scene.particles.count()) * 4);
    GenerateParticleQuads(reinterpret_cast<uint8_t*>(vertices.data()), scene.job.params, scene.job.settings,
                          scene.modules, scene.particles, *scene.buffers);
    return vertices;
}

void ExpectCorner(const ParticleTestVertex& vertex, float x, float y, float z)
{
    // The tolerance leaves room for rounding in axes that come from sines, cosines and normalised
    // directions.
    EXPECT_NEAR(x, vertex.position[0], 1e-4f);
    EXPECT_NEAR(y, vertex.position[1], 1e-4f);
    EXPECT_NEAR(z, vertex.position[2], 1e-4f);
}

void ExpectUV(const ParticleTestVertex& vertex, float u, float v)
{
    EXPECT_NEAR(u, vertex.uv[0], 1e-6f);
    EXPECT_NEAR(v, vertex.uv[1], 1e-6f);
}

TEST(ParticleQuadGenerationTest, AViewAlignedUnitParticleSpansHalfAUnitEachWayWithTheDefaultUVs)
{
    ParticleGeometryTestScene scene(1);
    // Particle arrays are indexed by axis first and by particle second, so this moves particle 0
    // to x = 2. With size 1 its corners then lie at x = 1.5 and x = 2.5.
    scene.particles.position[0][0] = 2.0f;
    const std::vector<ParticleTestVertex> quad = Generate(scene);
    ExpectCorner(quad[0], 1.5f, 0.5f, 0.0f);
    ExpectCorner(quad[1], 2.5f, 0.5f, 0.0f);
    ExpectCorner(quad[2], 2.5f, -0.5f, 0.0f);
    ExpectCorner(quad[3], 1.5f, -0.5f, 0.0f);
    ExpectUV(quad[0], 0, 1);
    ExpectUV(quad[1], 1, 1);
    ExpectUV(quad[2], 1, 0);
    ExpectUV(quad[3], 0, 0);
    EXPECT_EQ(ColorRGBA32(255, 128, 64, 255).GetUInt32(), quad[2].color);
}

TEST(ParticleQuadGenerationTest, AHorizontalBillboardPutsItsCornersOnTheDiagonalsOfTheGround)
{
    ParticleGeometryTestScene scene(1);
    scene.job.settings.fields.renderMode = ParticleSystemRenderMode::kHorizontalBillboard;
    const std::vector<ParticleTestVertex> quad = Generate(scene);
    // This is 0.5 / sqrt(2). A corner at (d, d) on the ground is therefore 0.5 from the centre,
    // which makes the quad's sides about 0.707 long rather than 1.
    const float d = 0.35355339f;
    ExpectCorner(quad[0], -d, 0, d);
    ExpectCorner(quad[1], d, 0, d);
    ExpectCorner(quad[2], d, 0, -d);
    ExpectCorner(quad[3], -d, 0, -d);
}

TEST(ParticleQuadGenerationTest, AParticleAtTheEndOfItsLifeCollapsesOntoItsCentre)
{
    ParticleGeometryTestScene scene(2);
    // The end of life is exactly 100 percent. Particle 1 at 99.9 percent must still be drawn at
    // full size, which pins the limit from both sides.
    scene.particles.agePercent[0] = 100.0f;
    scene.particles.agePercent[1] = 99.9f;
    // Axis 1 of particle 0, so the dead particle sits at (0, 3, 0) while particle 1 stays at the
    // origin. The quad of a dead particle keeps its place in the buffer but has no area, so later
    // particles keep their vertex offsets.
    scene.particles.position[1][0] = 3.0f;
    const std::vector<ParticleTestVertex> quads = Generate(scene);
    for (int c = 0; c < 4; ++c)
        ExpectCorner(quads[size_t(c)], 0, 3, 0);
    // Vertex 4 is the first corner of particle 1, half a unit left of its centre.
    EXPECT_NEAR(-0.5f, quads[4].position[0], 1e-4f);
}

// One frame value, counted in sheet cells, with the texture rectangle its quad should receive.
struct SheetCase
{
    const char* name;
    float frame;
    float uMin, uMax, vMin, vMax;
};

class ParticleSheetUVTest : public ::testing::TestWithParam<SheetCase>
{
};

// A 4 x 2 sheet: frame 5 is row 1, column 1; frames outside the sheet take the nearest real cell.
TEST_P(ParticleSheetUVTest, TheFrameValuePicksTheSheetCell)
{
    ParticleGeometryTestScene scene(1);
    // The sheet's size is packed into the flags: 4 columns in the low bits and 2 rows from bit 10
    // up.
    scene.job.params.flags = 4u | (2u << 10) | (1u << 20) | kParticleGeometrySheetAnimation;
    scene.job.params.sheetFrameCount = 8.0f;
    // Frames are stored as a fraction of the sheet and multiplied by the frame count again during
    // generation. Frame 5.5 is stored as 0.6875, comes back as 5.5 and selects cell 5.
    scene.buffers->sheetFrames[0] = GetParam().frame / 8.0f;
    const std::vector<ParticleTestVertex> quad = Generate(scene);
    // Rows count down from the top of the texture while v grows upwards. Row 0 thus covers v from
    // 0.5 to 1 and row 1 covers 0 to 0.5; the quad's top corners take the larger v.
    ExpectUV(quad[0], GetParam().uMin, GetParam().vMax);
    ExpectUV(quad[1], GetParam().uMax, GetParam().vMax);
    ExpectUV(quad[2], GetParam().uMax, GetParam().vMin);
    ExpectUV(quad[3], GetParam().uMin, GetParam().vMin);
}

// Frame 31 is held to cell 7, which is column 3 of row 1. Both -3 and NaN end in cell 0; NaN needs
// its own case because it compares false with any bound, so the order of the clamp's operands
// decides the result.
INSTANTIATE_TEST_SUITE_P(Frames, ParticleSheetUVTest,
                         ::testing::Values(SheetCase{"Middle", 5.5f, 0.25f, 0.5f, 0.0f, 0.5f},
                                           SheetCase{"First", 0.2f, 0.0f, 0.25f, 0.5f, 1.0f},
                                           SheetCase{"PastTheEnd", 31.0f, 0.75f, 1.0f, 0.0f, 0.5f},
                                           SheetCase{"Negative", -3.0f, 0.0f, 0.25f, 0.5f, 1.0f},
                                           SheetCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.25f, 0.5f,
                                                     1.0f}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

// One alignment with the particle state that feeds it and the first two corners expected. Corner 1
// minus corner 0 gives the quad's right axis, and their midpoint minus the particle's position
// gives half its up axis, so two corners fix the whole quad.
struct OrientationCase
{
    const char* name;
    int32_t alignment;
    Vector3f position;
    Vector3f velocity;
    float rotationX;
    Vector3f corner0;
    Vector3f corner1;
};

class ParticleQuadOrientationTest : public ::testing::TestWithParam<OrientationCase>
{
};

TEST_P(ParticleQuadOrientationTest, TheAlignmentPicksTheQuadsAxes)
{
    const OrientationCase& c = GetParam();
    ParticleGeometryTestScene scene(1);
    scene.job.settings.fields.renderAlignment = c.alignment;
    for (int k = 0; k < 3; ++k)
    {
        scene.particles.position[k][0] = c.position[k];
        scene.particles.velocity[k][0] = c.velocity[k];
    }
    // Three-angle rotation is switched on just for the case that needs it, since having it selects
    // a different generator function. The other cases stay on the single-angle path.
    if (c.rotationX != 0.0f)
    {
        scene.particles.enable3DRotation();
        scene.particles.rotation[0][0] = c.rotationX;
    }
    const std::vector<ParticleTestVertex> quad = Generate(scene);
    ExpectCorner(quad[0], c.corner0.x, c.corner0.y, c.corner0.z);
    ExpectCorner(quad[1], c.corner1.x, c.corner1.y, c.corner1.z);
}

// At rest there is no direction to align to, and the quad keeps the plain x and y axes. Moving
// along x, it lies in the plane x = 0 with y as its right axis and z as its up axis. The facing
// particle at x = 5 gets a right axis of -z. The angle 1.5707964 is a quarter turn in radians,
// which takes the up axis from +y to -z.
INSTANTIATE_TEST_SUITE_P(
    Alignments, ParticleQuadOrientationTest,
    ::testing::Values(OrientationCase{"VelocityAtRest", ParticleSystemRenderAlignment::kVelocity, Vector3f(0, 0, 0),
                                      Vector3f(0, 0, 0), 0, Vector3f(-0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0)},
                      OrientationCase{"VelocityAlongX", ParticleSystemRenderAlignment::kVelocity, Vector3f(0, 0, 0),
                                      Vector3f(3, 0, 0), 0, Vector3f(0, -0.5f, 0.5f), Vector3f(0, 0.5f, 0.5f)},
                      OrientationCase{"FacingAhead", ParticleSystemRenderAlignment::kFacing, Vector3f(0, 0, 5),
                                      Vector3f(0, 0, 0), 0, Vector3f(-0.5f, 0.5f, 5), Vector3f(0.5f, 0.5f, 5)},
                      OrientationCase{"FacingToTheSide", ParticleSystemRenderAlignment::kFacing, Vector3f(5, 0, 0),
                                      Vector3f(0, 0, 0), 0, Vector3f(5, 0.5f, 0.5f), Vector3f(5, 0.5f, -0.5f)},
                      OrientationCase{"ViewTippedOverX", ParticleSystemRenderAlignment::kView, Vector3f(0, 0, 0),
                                      Vector3f(0, 0, 0), 1.5707964f, Vector3f(-0.5f, 0, -0.5f),
                                      Vector3f(0.5f, 0, -0.5f)}),
    [](const ::testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

TEST(ParticleQuadGenerationTest, AFullFlipOfUSwapsTheLeftAndRightTextureCoordinates)
{
    ParticleGeometryTestScene scene(1);
    scene.job.settings.fields.flip = Vector3f(1.0f, 0.0f, 0.0f);
    // Assigning the flags, rather than adding to them, leaves flipping as the single option
    // switched on.
    scene.job.params.flags = kParticleGeometryFlip;
    const std::vector<ParticleTestVertex> quad = Generate(scene);
    ExpectUV(quad[0], 1, 1);
    ExpectUV(quad[1], 0, 1);
    ExpectUV(quad[2], 0, 0);
    ExpectUV(quad[3], 1, 0);
    // The flip mirrors texture coordinates alone. Mirroring the corners as well would cancel it
    // out on screen.
    ExpectCorner(quad[0], -0.5f, 0.5f, 0.0f);
}

TEST(ParticleQuadGenerationTest, ACameraRolledByThirtyDegreesTurnsViewQuadsWithItUnlessRollIsAllowed)
{
    ParticleGeometryTestScene scene(1);
    const float angle = 0.5235988f;
    // A rotation about z by an angle has sin(angle / 2) and cos(angle / 2) as its z and w parts,
    // hence the halves. CameraRollAngle must recover the full angle from them.
    scene.job.params.cameraRotation = Quaternionf(0, 0, std::sin(angle / 2), std::cos(angle / 2));
    EXPECT_NEAR(angle, CameraRollAngle(scene.job.params.cameraRotation), 1e-4f);
    scene.job.settings.fields.allowRoll = false;
    const std::vector<ParticleTestVertex> rolled = Generate(scene);
    scene.job.settings.fields.allowRoll = true;
    const std::vector<ParticleTestVertex> upright = Generate(scene);
    // The same axes, turned by the roll: the top-left corner moves towards the top-right.
    ExpectCorner(upright[0], -0.5f, 0.5f, 0.0f);
    const float c = std::cos(angle), s = std::sin(angle);
    // With c = 0.866 and s = 0.5 the corner lands at about (-0.183, 0.683). Its distance from the
    // centre is unchanged, so the quad is turned and not sheared.
    ExpectCorner(rolled[0], -0.5f * c + 0.5f * s, 0.5f * s + 0.5f * c, 0.0f);
}

TEST(ParticleQuadGenerationTest, AResolvedStretchedParticleAtRestCollapsesOntoItsHead)
{
    ParticleGeometryTestScene scene(1);
    scene.job.settings.fields.renderMode = ParticleSystemRenderMode::kStretch;
    scene.particles.position[2][0] = 5.0f;
    const std::vector<ParticleTestVertex> quad = Generate(scene);
    // Without a velocity there is no direction to stretch along, so the four corners meet at the
    // particle's position instead of holding NaN from normalising a zero vector.
    for (int c = 0; c < 4; ++c)
        ExpectCorner(quad[size_t(c)], 0, 0, 5);
}

TEST(ParticleQuadGenerationTest, AStretchedParticleIsLengthScaleTimesItsSizeLongWhateverItsSpeed)
{
    // A fortyfold difference in speed must give the same length, so speed sets the direction of
    // the stretch here and not its size.
    for (const float speed : {1.0f, 40.0f})
    {
        ParticleGeometryTestScene scene(1);
        scene.job.settings.fields.renderMode = ParticleSystemRenderMode::kStretch;
        scene.particles.position[2][0] = -5.0f;
        scene.particles.velocity[0][0] = speed;
        const std::vector<ParticleTestVertex> quad = Generate(scene);
        // The edge from corner 0 to corner 1 runs against the velocity: the particle moves towards
        // +x and corner 1 lies 2 units behind corner 0. The width across it stays at the
        // particle's size of 1.
        EXPECT_NEAR(-2.0f, quad[1].position[0] - quad[0].position[0], 1e-4f);
        EXPECT_NEAR(1.0f, std::fabs(quad[0].position[1] - quad[3].position[1]), 1e-4f);
    }
}

TEST(ParticleQuadGenerationTest, SixParticlesWriteTwoFullGroups)
{
    ParticleGeometryTestScene scene(6);
    // Six particles round up to eight quads, or 32 vertices. The extra vertex carries a marker
    // colour that shows a write past the second group.
    std::vector<ParticleTestVertex> vertices(33);
    vertices[32].color = 0xdeadbeef;
    GenerateParticleQuads(reinterpret_cast<uint8_t*>(vertices.data()), scene.job.params, scene.job.settings,
                          scene.modules, scene.particles, *scene.buffers);
    // Vertex 31 belongs to the unused eighth slot. Its non-zero colour shows that the spare quads
    // are really written, so callers must reserve space for whole groups.
    EXPECT_NE(0u, vertices[31].color);
    EXPECT_EQ(0xdeadbeefu, vertices[32].color);
}

// The member each call reaches: by render mode and alignment, three angles or one, and whether a
// pivot, per-axis sizes or sprites ask for the general form (facing in shadow passes takes the
// fixed axes).
TEST(ParticleQuadGenerationTest, TheDispatcherChoosesTheMemberOfTheModeAlignmentRotationAndForm)
{
    // Stretched quads ignore the three-angle rotation. Horizontal and vertical billboards share
    // one function until a pivot is set, then part into two. A shadow pass redirects facing quads
    // but leaves velocity quads as they are, and the mesh and none modes yield a null pointer
    // because they draw no quads.
    const struct
    {
        uint16_t mode;
        int32_t alignment;
        bool rotation3D, pivot, shadowPass;
        ParticleQuadMember expected;
    } cases[] = {
        {ParticleSystemRenderMode::kBillboard, ParticleSystemRenderAlignment::kView, false, false, false,
         &GenerateAlignedBillboards},
        {ParticleSystemRenderMode::kBillboard, ParticleSystemRenderAlignment::kWorld, true, false, false,
         &GenerateAlignedBillboards3D},
        {ParticleSystemRenderMode::kBillboard, ParticleSystemRenderAlignment::kLocal, false, true, false,
         &GenerateBillboards},
        {ParticleSystemRenderMode::kBillboard, ParticleSystemRenderAlignment::kView, true, true, false,
         &GenerateBillboards3D},
        {ParticleSystemRenderMode::kBillboard, ParticleSystemRenderAlignment::kFacing, false, false, false,
         &GenerateFacingBillboards},
        {ParticleSystemRenderMode::kBillboard, ParticleSystemRenderAlignment::kFacing, true, true, false,
         &GenerateFacingBillboards3D},
        {ParticleSystemRenderMode::kBillboard, ParticleSystemRenderAlignment::kFacing, false, false, true,
         &GenerateAlignedBillboards},
        {ParticleSystemRenderMode::kBillboard, ParticleSystemRenderAlignment::kVelocity, false, true, false,
         &GenerateVelocityBillboards},
        {ParticleSystemRenderMode::kBillboard, ParticleSystemRenderAlignment::kVelocity, true, false, true,
         &GenerateVelocityBillboards3D},
        {ParticleSystemRenderMode::kStretch, ParticleSystemRenderAlignment::kView, true, false, false,
         &GenerateStretchedBillboards},
        {ParticleSystemRenderMode::kStretch, ParticleSystemRenderAlignment::kView, false, true, false,
         &GenerateStretchedParticles},
        {ParticleSystemRenderMode::kHorizontalBillboard, ParticleSystemRenderAlignment::kView, false, false, false,
         &GenerateFlatBillboards},
        {ParticleSystemRenderMode::kVerticalBillboard, ParticleSystemRenderAlignment::kView, false, false, false,
         &GenerateFlatBillboards},
        {ParticleSystemRenderMode::kHorizontalBillboard, ParticleSystemRenderAlignment::kView, false, true, false,
         &GenerateHorizontalBillboards},
        {ParticleSystemRenderMode::kVerticalBillboard, ParticleSystemRenderAlignment::kView, false, true, false,
         &GenerateVerticalBillboards},
        {ParticleSystemRenderMode::kMesh, ParticleSystemRenderAlignment::kView, false, false, false, nullptr},
        {ParticleSystemRenderMode::kNone, ParticleSystemRenderAlignment::kView, false, false, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.alignment));
        // A fresh scene for each row keeps rotation arrays, pivots and flags from leaking into the
        // next one.
        ParticleGeometryTestScene scene(1);
        scene.job.settings.fields.renderMode = c.mode;
        scene.job.settings.fields.renderAlignment = c.alignment;
        if (c.rotation3D)
            scene.particles.enable3DRotation();
        if (c.pivot)
            scene.job.settings.fields.pivot = Vector3f(0, 0.5f, 0);
        if (c.shadowPass)
            scene.job.params.flags |= kParticleGeometryShadowPass;
        EXPECT_EQ(c.expected,
                  ChooseParticleQuadMember(scene.job.params, scene.job.settings, scene.modules, scene.particles));
    }
}
} // namespace
