/*
 * Checks the bytes GenerateParticleQuads writes when the renderer lists its own vertex streams.
 * GenerateCustom puts a stream list into the scene's settings, runs the generator and returns the
 * vertices with a guard byte behind them; FloatAt then reads single values at offsets worked out
 * by hand. A wrong size or place of a stream therefore shows up as a wrong value. The last test
 * walks a table with a row per stream kind, and takes its expected corners and tangent from a run
 * in the default layout, made before custom streams are switched on.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/ParticleSystem/Geometry/ParticleGeometryTestScene.h"

namespace
{
size_t CountLogged(const TestLogRecorder& log, const std::string& text)
{
    size_t n = 0;
    for (const TestLogRecorder::Entry& e : log.Entries())
        n += e.message.find(text) != std::string::npos;
    return n;
}

// The generator isn't told vertexBytes, which only sizes the buffer here. Callers must pass the
// sum of the sizes of the listed streams, or the buffer won't fit what is written. For one
// particle and 28 bytes that's room for 4 particles of 4 corners, 448 bytes, with the guard at
// index 448. The scene keeps the streams after the call.
std::vector<uint8_t> GenerateCustom(ParticleGeometryTestScene& scene, const std::vector<uint8_t>& streams,
                                    size_t vertexBytes)
{
    scene.job.settings.fields.useCustomVertexStreams = true;
    // Just the given entries are copied, so the list has to bring its own closing kEnd.
    std::memcpy(scene.job.settings.vertexStreams, streams.data(), streams.size());
    std::vector<uint8_t> vertices(RoundUpToFour(scene.particles.count()) * 4 * vertexBytes + 1, 0xee);
    GenerateParticleQuads(vertices.data(), scene.job.params, scene.job.settings, scene.modules, scene.particles,
                          *scene.buffers);
    return vertices;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    float value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Position, colour, then the block: the corner's uv and one stable random value, 28 bytes a vertex.
TEST(ParticleCustomStreamTest, TheBlockFollowsTheListedStandardChannels)
{
    ParticleGeometryTestScene scene(1);
    // One vertex holds the position at 0, the colour at 12, the uv at 16 and the random value at
    // 24. The 45 that closes the list equals kEnd.
    const std::vector<uint8_t> vertices =
        GenerateCustom(scene,
                       {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kColor,
                        ParticleSystemVertexStream::kUV, ParticleSystemVertexStream::kStableRandomX, 45},
                       28);
    const float random = RandomFromSeed(scene.particles.randomSeed[0] + 1068538453u);
    for (size_t corner = 0; corner < 4; ++corner)
    {
        const size_t v = corner * 28;
        EXPECT_EQ(0, std::memcmp(&scene.buffers->colors[0], &vertices[v + 12], 4));
        EXPECT_EQ(random, FloatAt(vertices, v + 24));
    }
    // Corner 1 starts at byte 28 and has uv (1, 1); corner 3 starts at 84 and has u 0, so corners
    // written in another order would show.
    EXPECT_EQ(1.0f, FloatAt(vertices, 28 + 16));
    EXPECT_EQ(1.0f, FloatAt(vertices, 28 + 20));
    EXPECT_EQ(0.0f, FloatAt(vertices, 3 * 28 + 16));
    EXPECT_EQ(0xee, vertices[4 * 4 * 28]);
}

TEST(ParticleCustomStreamTest, CentreAndVertexIndexAreWrittenPerCorner)
{
    ParticleGeometryTestScene scene(1);
    scene.particles.position[1][0] = 7.0f;
    const std::vector<uint8_t> vertices =
        GenerateCustom(scene,
                       {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kCenter,
                        ParticleSystemVertexStream::kVertexID, 45},
                       28);
    for (size_t corner = 0; corner < 4; ++corner)
    {
        // The centre starts at 12, so its y is at 16, and it has to be the same 7 at all four
        // corners, unlike the position. The vertex index at 24 is stored as a float.
        EXPECT_EQ(7.0f, FloatAt(vertices, corner * 28 + 16));
        EXPECT_EQ(float(corner), FloatAt(vertices, corner * 28 + 24));
    }
}

TEST(ParticleCustomStreamTest, AnUnknownIdIsReportedEachCallAndTakesNoRoom)
{
    TestLogRecorder log;
    ParticleGeometryTestScene scene(1);
    // 50 lies beyond kEnd, so no stream kind has it. If it took room, the age would start after
    // byte 12; the stride of 16 has space for just the position and one float.
    const std::vector<uint8_t> streams = {ParticleSystemVertexStream::kPosition, 50,
                                          ParticleSystemVertexStream::kAgePercent, 45};
    std::vector<uint8_t> vertices = GenerateCustom(scene, streams, 16);
    EXPECT_EQ(0.5f, FloatAt(vertices, 12));
    GenerateCustom(scene, streams, 16);
    // Two calls give two entries, so the report is neither held back after the first time nor
    // repeated for each corner.
    EXPECT_EQ(2u, CountLogged(log, "Unexpected Particle System vertex stream (50)"));
}

// Every stream kind alone after the position, for one particle whose every source is kept: the bytes
// each corner carries.
TEST(ParticleCustomStreamTest, EachStreamKindWritesItsParticleValues)
{
    ParticleGeometryTestScene scene(1);
    ParticleStorage& p = scene.particles;
    // These arrays are optional and must be turned on before the loops below write to them.
    p.enable3DSize();
    p.enable3DRotation();
    p.enableAngularVelocity();
    p.enableNoiseSum();
    p.enableNoiseImpulse();
    p.enableCustomData(0);
    p.enableCustomData(1);
    const float position[3] = {1, 2, 3}, size[3] = {2, 3, 4}, rotation[3] = {0.1f, 0.2f, 0.3f},
                spin[3] = {1.5f, 2.5f, 3.5f};
    for (int k = 0; k < 3; ++k)
    {
        p.position[k][0] = position[k];
        p.startSize[k][0] = size[k];
        p.rotation[k][0] = rotation[k];
        p.angularVelocity[k][0] = spin[k];
        p.noiseSum[k][0] = 31.0f + k;
        p.noiseImpulse[k][0] = 41.0f + k;
    }
    for (int k = 0; k < 4; ++k)
    {
        p.customData[0][k][0] = 11.0f + k;
        p.customData[1][k][0] = 21.0f + k;
    }
    // The two velocities lie on different axes, so the expected (0.5, 0.25, 0) and the speed of
    // about 0.559 come out only when both are added.
    p.velocity[0][0] = 0.5f;
    p.animatedVelocity[1][0] = 0.25f;
    p.agePercent[0] = 25.0f;
    p.invStartLifetime[0] = 0.5f;
    // 0.375 of 4 frames is frame 1.5: the frame row expects 1.5 and the blend row its fraction,
    // 0.5.
    scene.buffers->sheetFrames[0] = 0.375f;
    scene.job.params.sheetFrameCount = 4.0f;
    scene.job.params.normalBend = Vector3f(0, 0, 1);

    // The corners as the default layout places them.
    std::vector<uint8_t> plain(4 * 4 * 36);
    // This has to run before the first GenerateCustom, which leaves the scene switched to custom
    // streams. A default vertex is 36 bytes with the position first.
    GenerateParticleQuads(plain.data(), scene.job.params, scene.job.settings, scene.modules, p, *scene.buffers);
    const auto corner = [&](int c)
    { return Vector3f(FloatAt(plain, c * 36), FloatAt(plain, c * 36 + 4), FloatAt(plain, c * 36 + 8)); };
    // Going from corner 0 to corner 1 is the direction in which u grows from 0 to 1.
    const Vector3f tangent = Normalize(corner(1) - corner(0));

    const uint32_t seed = p.randomSeed[0];
    const uint32_t varying = 2500000u + seed;
    // Each further component takes the next seed, so the XY values are the first two of XYZ and
    // one helper serves every width. The varying kinds differ only in the base they pass.
    const auto randoms = [](uint32_t base, int n)
    {
        std::vector<float> values;
        for (int k = 0; k < n; ++k)
            values.push_back(RandomFromSeed(base + 1068538453u + uint32_t(k)));
        return values;
    };
    const auto first = [](float start, int n)
    {
        std::vector<float> values;
        for (int k = 0; k < n; ++k)
            values.push_back(start + float(k));
        return values;
    };
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    typedef std::function<std::vector<float>(int)> PerCorner;
    // The list is captured by value, since the function kept in the table outlives the argument it
    // was built from.
    const auto same = [](std::vector<float> values) { return PerCorner([values](int) { return values; }); };
    // Each row gives the floats a stream adds at a corner. Their number also sets the stride, so a
    // row with a component too few misplaces the later corners. Colour lists none, because its
    // four bytes are compared with the colour buffer instead. The plain rotation and rotation
    // speed carry only the z axis, 0.3 and 3.5.
    const struct
    {
        uint8_t stream;
        PerCorner expected;
    } kinds[] = {
        {ParticleSystemVertexStream::kPosition,
         PerCorner(
             [&](int c) {
                 return std::vector<float>{corner(c).x, corner(c).y, corner(c).z};
             })},
        {ParticleSystemVertexStream::kNormal, same({0, 0, 1})},
        {ParticleSystemVertexStream::kTangent, same({tangent.x, tangent.y, tangent.z, -1})},
        {ParticleSystemVertexStream::kColor, same({})},
        {ParticleSystemVertexStream::kUV, PerCorner(
                                              [&](int c) {
                                                  return std::vector<float>{uvs[c][0], uvs[c][1]};
                                              })},
        {ParticleSystemVertexStream::kUV2, PerCorner(
                                               [&](int c) {
                                                   return std::vector<float>{uvs[c][0], uvs[c][1]};
                                               })},
        {ParticleSystemVertexStream::kUV3, same({0, 0})},
        {ParticleSystemVertexStream::kUV4, same({0, 0})},
        {ParticleSystemVertexStream::kAnimBlend, same({0.5f})},
        {ParticleSystemVertexStream::kAnimFrame, same({1.5f})},
        {ParticleSystemVertexStream::kCenter, same({1, 2, 3})},
        {ParticleSystemVertexStream::kVertexID, PerCorner([](int c) { return std::vector<float>{float(c)}; })},
        {ParticleSystemVertexStream::kSizeX, same({2})},
        {ParticleSystemVertexStream::kSizeXY, same({2, 3})},
        {ParticleSystemVertexStream::kSizeXYZ, same({2, 3, 4})},
        {ParticleSystemVertexStream::kRotation, same({0.3f})},
        {ParticleSystemVertexStream::kRotation3D, same({0.1f, 0.2f, 0.3f})},
        {ParticleSystemVertexStream::kRotationSpeed, same({3.5f})},
        {ParticleSystemVertexStream::kRotationSpeed3D, same({1.5f, 2.5f, 3.5f})},
        {ParticleSystemVertexStream::kVelocity, same({0.5f, 0.25f, 0})},
        {ParticleSystemVertexStream::kSpeed, same({std::sqrt(0.5f * 0.5f + 0.25f * 0.25f)})},
        {ParticleSystemVertexStream::kAgePercent, same({0.25f})},
        {ParticleSystemVertexStream::kInvStartLifetime, same({0.5f})},
        {ParticleSystemVertexStream::kStableRandomX, same(randoms(seed, 1))},
        {ParticleSystemVertexStream::kStableRandomXY, same(randoms(seed, 2))},
        {ParticleSystemVertexStream::kStableRandomXYZ, same(randoms(seed, 3))},
        {ParticleSystemVertexStream::kStableRandomXYZW, same(randoms(seed, 4))},
        {ParticleSystemVertexStream::kVaryingRandomX, same(randoms(varying, 1))},
        {ParticleSystemVertexStream::kVaryingRandomXY, same(randoms(varying, 2))},
        {ParticleSystemVertexStream::kVaryingRandomXYZ, same(randoms(varying, 3))},
        {ParticleSystemVertexStream::kVaryingRandomXYZW, same(randoms(varying, 4))},
        {ParticleSystemVertexStream::kCustom1X, same(first(11, 1))},
        {ParticleSystemVertexStream::kCustom1XY, same(first(11, 2))},
        {ParticleSystemVertexStream::kCustom1XYZ, same(first(11, 3))},
        {ParticleSystemVertexStream::kCustom1XYZW, same(first(11, 4))},
        {ParticleSystemVertexStream::kCustom2X, same(first(21, 1))},
        {ParticleSystemVertexStream::kCustom2XY, same(first(21, 2))},
        {ParticleSystemVertexStream::kCustom2XYZ, same(first(21, 3))},
        {ParticleSystemVertexStream::kCustom2XYZW, same(first(21, 4))},
        {ParticleSystemVertexStream::kNoiseSumX, same(first(31, 1))},
        {ParticleSystemVertexStream::kNoiseSumXY, same(first(31, 2))},
        {ParticleSystemVertexStream::kNoiseSumXYZ, same(first(31, 3))},
        {ParticleSystemVertexStream::kNoiseImpulseX, same(first(41, 1))},
        {ParticleSystemVertexStream::kNoiseImpulseXY, same(first(41, 2))},
        {ParticleSystemVertexStream::kNoiseImpulseXYZ, same(first(41, 3))},
    };
    // A new stream kind fails the build until the table grows by a row. The 45 rows also tie kEnd
    // to the 45 written out in the tests above.
    static_assert(sizeof(kinds) / sizeof(kinds[0]) == ParticleSystemVertexStream::kEnd, "a row per stream kind");
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(int(kind.stream));
        // The position already leads every list, so its own row uses it alone, at offset 0 with a
        // stride of 12.
        const bool alone = kind.stream == ParticleSystemVertexStream::kPosition;
        // The tangent's four floats make 16 bytes and a stride of 28, so its corner 2 is read at 2
        // * 28 + 12 = 68.
        const size_t valueBytes = kind.stream == ParticleSystemVertexStream::kColor ? 4 : kind.expected(0).size() * 4;
        const size_t stride = alone ? 12 : 12 + valueBytes;
        const std::vector<uint8_t> vertices = GenerateCustom(
            scene,
            alone ? std::vector<uint8_t>{ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kEnd}
                  : std::vector<uint8_t>{ParticleSystemVertexStream::kPosition, kind.stream,
                                         ParticleSystemVertexStream::kEnd},
            stride);
        for (int c = 0; c < 4; ++c)
        {
            const size_t at = c * stride + (alone ? 0 : 12);
            if (kind.stream == ParticleSystemVertexStream::kColor)
            {
                EXPECT_EQ(0, std::memcmp(&scene.buffers->colors[0], &vertices[at], 4));
                continue;
            }
            const std::vector<float> expected = kind.expected(c);
            for (size_t k = 0; k < expected.size(); ++k)
                EXPECT_EQ(expected[k], FloatAt(vertices, at + 4 * k)) << "corner " << c << " component " << k;
        }
        EXPECT_EQ(0xee, vertices[4 * 4 * stride]);
    }
}
} // namespace
