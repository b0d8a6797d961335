#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"

// The engine's classes registered and initialised (the camera class creates the render manager),
// with every camera service and render-manager service cleared; rendering is recorded by camera name.
class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a transform and a camera at its reset defaults.
    Camera& NewCamera(const char* name, float depth = 0.0f);
    // Any live object serves as a render texture; its size comes from the installed service.
    Object& NewTexture(int32_t width, int32_t height);

public:
    static std::vector<std::string> s_Rendered;
    static int32_t s_TextureWidth;
    static int32_t s_TextureHeight;
};

std::string CameraName(const Camera& camera);
