/*
 * Answers the culling code's camera queries from a game object's transform and from plain fields a
 * test sets, and builds the object model such tests run in. World-to-clip is the projection times
 * the inverse transform, and the culling parameters take their planes from that same matrix. The
 * projection and plane builders also log their arguments, so a test can check what was asked for.
 */
#include "Tests/Runtime/Camera/FakeCullingCamera.h"
#include <cmath>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

FakeCullingCamera::FakeCullingCamera(GameObject& gameObject) : m_GameObject(gameObject)
{
}

Transform& FakeCullingCamera::GetTransform() const
{
    // The query result is dereferenced unchecked, so the game object must carry a Transform
    // whenever a matrix or culling parameters are asked for.
    return *m_GameObject.QueryComponent<Transform>();
}

bool FakeCullingCamera::HasUsableViewport() const
{
    const Rectf& r = normalizedViewport;
    // The viewport must overlap the unit square: x = -0.5 with width 0.5 ends exactly at 0 and is
    // refused. Negating the whole conjunction also refuses NaN, since comparisons with NaN are
    // false.
    if (!(r.width > 1e-5f && r.height > 1e-5f && r.x < 1.0f && r.x + r.width > 0.0f && r.y < 1.0f &&
          r.y + r.height > 0.0f && farClip > nearClip))
        return false;
    // The magnitude decides, so a negative size passes. The near plane may lie at or behind the
    // camera here, whereas a perspective view needs it in front.
    if (orthographic)
        return std::fabs(orthoSize) >= 1e-6f;
    return nearClip > 0.0f && std::fabs(fieldOfView) >= 1e-6f;
}

void FakeCullingCamera::CalculateCullingParameters(CullingParameters& parameters) const
{
    Transform& transform = GetTransform();
    parameters.position = transform.GetPosition();
    // Reads parameters.position, so the position has to be stored first; likewise the matrix
    // before its planes are extracted.
    parameters.lodParameters = {orthographic, parameters.position, fieldOfView, orthoSize,
                                static_cast<int32_t>(pixelRect.height)};
    parameters.cullingMatrix = GetWorldToClipMatrix();
    ExtractFrustumPlanes(parameters.cullingMatrix, parameters.cullingPlanes);
    parameters.cullingMask = cullingMask;
    parameters.sceneCullingMask = kDefaultSceneCullingMask;
    parameters.layerCull = layerCullSpherical ? 2 : 1;
    for (int i = 0; i < kNumLayers; ++i)
        parameters.layerCullDistances[i] = layerCullDistances[i];
}

Rectf FakeCullingCamera::GetScreenViewportRect(bool, bool) const
{
    return pixelRect;
}

Matrix4x4f FakeCullingCamera::GetCameraToWorldMatrix() const
{
    Transform& transform = GetTransform();
    Matrix4x4f m;
    m.SetTR(transform.GetPosition(), transform.GetRotation());
    // Camera space looks down -z.
    m.Scale(Vector3f(1.0f, 1.0f, -1.0f));
    return m;
}

Matrix4x4f FakeCullingCamera::GetWorldToCameraMatrix() const
{
    Transform& transform = GetTransform();
    Matrix4x4f m;
    m.SetTRInverse(transform.GetPosition(), transform.GetRotation());
    // Negating the whole z row, translation included, matches the z flip of
    // GetCameraToWorldMatrix: with an unrotated camera at the origin, a point at z = 5 gets camera
    // z = -5.
    for (int column = 0; column < 4; ++column)
        m.Get(2, column) = -m.Get(2, column);
    return m;
}

Matrix4x4f FakeCullingCamera::GetProjectionMatrix() const
{
    if (hasCustomProjection)
        return customProjection;
    Matrix4x4f m;
    if (orthographic)
        m.SetOrtho(-orthoSize * aspect, orthoSize * aspect, -orthoSize, orthoSize, nearClip, farClip);
    else
        m.SetPerspective(fieldOfView, aspect, nearClip, farClip);
    return m;
}

Matrix4x4f FakeCullingCamera::GetWorldToClipMatrix() const
{
    Matrix4x4f m = GetProjectionMatrix();
    MultiplyMatrices4x4(m, GetWorldToCameraMatrix());
    return m;
}

void FakeCullingCamera::BuildProjectionMatrix(Matrix4x4f& out, float zNear, float zFar, float fov,
                                              float aspectRatio) const
{
    // Logged as passed, even in the orthographic case, which then ignores fov and aspectRatio and
    // takes its width from the aspect field.
    buildCalls.push_back({zNear, zFar, fov, aspectRatio});
    if (orthographic)
        out.SetOrtho(-orthoSize * aspect, orthoSize * aspect, -orthoSize, orthoSize, zNear, zFar);
    else
        out.SetPerspective(fov, aspectRatio, zNear, zFar);
}

void FakeCullingCamera::CalculateFrustumPlanes(Plane planes[kPlaneFrustumCount], const Matrix4x4f& worldToClip,
                                               float& farPlaneBaseTerm, bool rebuild, float distance) const
{
    EXPECT_TRUE(rebuild);
    planeDistances.push_back(distance);
    ExtractFrustumPlanes(worldToClip, planes);
    const Vector3f axis = GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(axis);
    const Vector3f viewDirection = length > 1e-5f ? -(axis / length) : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f position = GetTransform().GetPosition();
    // Near and far are replaced by planes taken from the transform. For a camera at z = 10 looking
    // along +z with nearClip 0.3, the near plane is (0, 0, 1) with distance -10.3. The far term
    // starts at 10, a plane through the camera, and a distance of 1000 makes it 1010, so z = 1010
    // lies on it.
    planes[kPlaneFrustumNear] = {viewDirection, -Dot(viewDirection, position + viewDirection * nearClip)};
    const Vector3f farNormal = -viewDirection;
    planes[kPlaneFrustumFar] = {farNormal, -Dot(position, farNormal)};
    // Saved before the distance is added, so the caller gets the term for a far distance of zero.
    farPlaneBaseTerm = planes[kPlaneFrustumFar].distance;
    planes[kPlaneFrustumFar].distance += distance;
}

bool FakeCullingCamera::GetCustomSceneCullingMask(uint64_t& mask) const
{
    if (hasScene)
        mask = sceneCullingMask;
    return hasScene;
}

void CullingSetupTest::SetUp()
{
    RestartTestEngine(EngineStart::kTypes);
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    handler.Initialize();
    TypeManager::Get().CallInitializeClass();
    // Hooks are global, so they are cleared here and again in TearDown to keep one test's hooks
    // out of the next.
    SetCullingSettingsHooks({});
}

void CullingSetupTest::TearDown()
{
    SetCullingSettingsHooks({});
    dynamic_array<Object*> leftovers(kMemTempAlloc);
    // Objects are gathered into a list before the first delete, and deleted while their classes
    // are still initialised.
    Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
    for (size_t i = 0; i < leftovers.size(); ++i)
        DeleteObject(leftovers[i]);
    TypeManager::Get().CallCleanupClass();
    GetMessageHandler().Cleanup();
    CleanupObjectUnit();
}

GameObject& CullingSetupTest::NewCameraObject(const Vector3f& position, const Quaternionf& rotation)
{
    GameObject* go = static_cast<GameObject*>(
        Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    Transform* transform = static_cast<Transform*>(
        Produce(&TypeRecords::Transform, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault));
    go->AddComponentAtEnd(*transform);
    go->SetActive(true);
    transform->SetPositionAndRotation(position, rotation);
    return *go;
}

::testing::AssertionResult MatrixNear(const Matrix4x4f& actual, const Matrix4x4f& expected, float epsilon)
{
    for (int i = 0; i < 16; ++i)
    {
        // Written as a negated <= so that a NaN element fails; a plain > would let it pass.
        if (!(std::fabs(actual[i] - expected[i]) <= epsilon))
            return ::testing::AssertionFailure() << "element " << i << ": " << actual[i] << " expected " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult VectorNear(const Vector3f& a, const Vector3f& e, float epsilon)
{
    if (std::fabs(a.x - e.x) <= epsilon && std::fabs(a.y - e.y) <= epsilon && std::fabs(a.z - e.z) <= epsilon)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") expected (" << e.x << ", "
                                         << e.y << ", " << e.z << ")";
}
