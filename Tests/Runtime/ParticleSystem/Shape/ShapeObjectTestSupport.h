/*
 * Builds real Mesh and Texture2D objects, so that a shape module under test can reach them by
 * instance ID. Both builders fill in the data first and set the readable flag last.
 */
#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Fixtures/Graphics/GraphicsObjectTest.h"
#include "Tests/Runtime/ParticleSystem/Shape/ShapeTestSupport.h"

// Meshes and textures as real objects behind the shape's references.
class ShapeObjectTest : public GraphicsObjectTest
{
protected:
    static Mesh& NewMesh(const std::vector<Vector3f>& positions, int32_t topology, const std::vector<uint32_t>& indices)
    {
        Mesh& mesh = NewObject<Mesh>();
        mesh.SetVertices(positions.data(), uint32_t(positions.size()));
        // With no indices the mesh keeps just its vertices, and topology goes unused.
        if (!indices.empty())
            mesh.SetIndicesFromScript(0, topology, indices.data(), uint32_t(indices.size()), true, 0);
        mesh.SetIsReadable(true);
        return mesh;
    }

    static Texture2D& NewTexture(const std::vector<ColorRGBA32>& pixels, int32_t width, int32_t height, bool readable)
    {
        Texture2D& texture = NewObject<Texture2D>();
        // An ASSERT macro would not compile here, as it returns no value from a method that must
        // return a reference.
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32));
        texture.SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        texture.SetIsReadable(readable);
        return texture;
    }
};
