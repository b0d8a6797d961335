/*
 * Declares a camera whose answers a test controls field by field, and the fixture that supplies
 * the game object it follows. A test makes the object with the fixture, wraps it in the camera,
 * sets fields and hands the camera to culling code as an ICullingCamera. Fields are independent of
 * each other: changing one recomputes no other.
 */
#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/CullingCamera.h"

class Transform;

// A camera over a game object's transform: the matrices follow the transform, everything else is
// a plain field that the test sets.
class FakeCullingCamera : public ICullingCamera
{
public:
    // Keeps a reference, so the game object has to outlive the camera.
    explicit FakeCullingCamera(GameObject& gameObject);

    bool HasUsableViewport() const override;
    void CalculateCullingParameters(CullingParameters& parameters) const override;
    Rectf GetScreenViewportRect(bool firstOption, bool secondOption) const override;
    Matrix4x4f GetCameraToWorldMatrix() const override;
    Matrix4x4f GetWorldToCameraMatrix() const override;
    Matrix4x4f GetProjectionMatrix() const override;
    Matrix4x4f GetWorldToClipMatrix() const override;
    // Unchecked index into two matrices: eye must be 0 or 1.
    Matrix4x4f GetStereoWorldToClipMatrix(int eye) const override { return eyeWorldToClip[eye]; }
    float GetProjectionNear() const override { return projectionNear; }
    float GetProjectionFar() const override { return projectionFar; }
    float GetNear() const override { return nearClip; }
    float GetFar() const override { return farClip; }
    float GetAspect() const override { return aspect; }
    float GetFov() const override { return fieldOfView; }
    float GetFarPlaneWorldWidth() const override { return farPlaneWorldWidth; }
    void BuildProjectionMatrix(Matrix4x4f& out, float zNear, float zFar, float fov, float aspectRatio) const override;
    void CalculateFrustumPlanes(Plane planes[kPlaneFrustumCount], const Matrix4x4f& worldToClip, float& farPlaneBaseTerm,
                                bool rebuild, float distance) const override;
    uint32_t GetCullingMask() const override { return cullingMask; }
    const float* GetLayerCullDistances() const override { return layerCullDistances; }
    bool GetLayerCullSpherical() const override { return layerCullSpherical; }
    int32_t GetStereoState() const override { return stereoState; }
    Vector3f GetVelocity() const override { return velocity; }
    bool GetCustomSceneCullingMask(uint64_t& mask) const override;
    int32_t GetInstanceID() const override { return instanceID; }
    GameObject& GetGameObject() const override { return m_GameObject; }

    Transform& GetTransform() const;

    // HasUsableViewport reads this rectangle; the pixel size in pixelRect plays no part there.
    Rectf normalizedViewport = {0.0f, 0.0f, 1.0f, 1.0f};
    // 960 x 640 agrees with the default aspect of 1.5. A test that changes the size must change
    // aspect too if the two should still match.
    Rectf pixelRect = {0.0f, 0.0f, 960.0f, 640.0f};
    bool orthographic = false;
    // Half the view's height: 5 with aspect 1.5 gives a box 10 high and 15 wide.
    float orthoSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Reported apart from nearClip and farClip, and not used by the matrices here, so a test can
    // tell which pair the culling code reads.
    float projectionNear = 0.3f;
    float projectionFar = 1000.0f;
    float fieldOfView = 60.0f;
    float aspect = 1.5f;
    bool hasCustomProjection = false;
    Matrix4x4f customProjection = Matrix4x4f::identity;
    float farPlaneWorldWidth = 0.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float layerCullDistances[kNumLayers] = {};
    bool layerCullSpherical = false;
    int32_t stereoState = 0;
    Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // While false, GetCustomSceneCullingMask leaves the caller's mask untouched.
    bool hasScene = false;
    uint64_t sceneCullingMask = 0;
    Matrix4x4f eyeWorldToClip[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    int32_t instanceID = 0;

    // Filled by position in BuildProjectionMatrix, so the order of the members must follow its
    // arguments.
    struct BuildCall
    {
        float zNear, zFar, fieldOfView, aspect;
    };
    // Mutable because the logging methods are const in the interface. Both lists keep growing
    // until the test clears them.
    mutable std::vector<BuildCall> buildCalls;
    mutable std::vector<float> planeDistances;

private:
    GameObject& m_GameObject;
};

// The object model set up with the engine's classes, so that game objects carry transforms.
class CullingSetupTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a transform at the given place.
    GameObject& NewCameraObject(const Vector3f& position, const Quaternionf& rotation);
};

::testing::AssertionResult MatrixNear(const Matrix4x4f& actual, const Matrix4x4f& expected, float epsilon);
::testing::AssertionResult VectorNear(const Vector3f& actual, const Vector3f& expected, float epsilon);
