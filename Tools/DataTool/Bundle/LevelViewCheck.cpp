#include "Tools/DataTool/Bundle/LevelViewCheck.h"
#include <cmath>
#include <cstdio>
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Bundle/GameLabelFit.h"

namespace
{
struct Point
{
    float x = 0;
    float y = 0;
};

// One of the component's settings by its key; null when the description leaves it out.
const BundleSetting* SettingOf(const BundleComponent& component, BundleSettingTable table, const char* key)
{
    BundleSettingRow row;
    if (!FindBundleSetting(table, key, row))
        return nullptr;
    for (const BundleSetting& setting : component.settings)
        if (setting.table == row.table && setting.row == row.row)
            return &setting;
    return nullptr;
}

// A 2D collider kind's settings table (which finds the keys all colliders share too); false for other kinds.
bool ColliderTable(BundleComponent::Kind kind, BundleSettingTable& table)
{
    switch (kind)
    {
    case BundleComponent::kBoxCollider2D:
        table = BundleSettingTable::kBoxCollider2D;
        return true;
    case BundleComponent::kCircleCollider2D:
        table = BundleSettingTable::kCircleCollider2D;
        return true;
    case BundleComponent::kCapsuleCollider2D:
        table = BundleSettingTable::kCapsuleCollider2D;
        return true;
    case BundleComponent::kPolygonCollider2D:
        table = BundleSettingTable::kCollider2D;
        return true;
    default:
        return false;
    }
}

// A child's local position turned by its parent's z rotation (2D scenes turn only about z).
Point Place(const Point& parent, float parentDegrees, const float* local)
{
    const float radians = parentDegrees * 3.14159265f / 180.0f;
    return {parent.x + local[0] * std::cos(radians) - local[1] * std::sin(radians),
            parent.y + local[0] * std::sin(radians) + local[1] * std::cos(radians)};
}

struct Camera
{
    bool found = false;
    Point at;
    float halfWidth = 0;
    float halfHeight = 0;
};

void FindCamera(const BundleGameObject& object, const Point& parent, float parentDegrees, Camera& camera)
{
    const Point at = Place(parent, parentDegrees, object.position);
    for (const BundleComponent& component : object.components)
    {
        if (component.kind != BundleComponent::kCamera || camera.found || !object.active)
            continue;
        const BundleSetting* orthographic = SettingOf(component, BundleSettingTable::kCamera, "orthographic");
        if (orthographic == nullptr || !orthographic->boolean)
            continue;
        const BundleSetting* size = SettingOf(component, BundleSettingTable::kCamera, "orthographicSize");
        // Five is the camera's reset size.
        camera.halfHeight = size != nullptr ? size->numbers[0] : 5.0f;
        camera.halfWidth = camera.halfHeight * kGameScreenWidth / kGameScreenHeight;
        camera.at = at;
        camera.found = true;
    }
    for (const BundleGameObject& child : object.children)
        FindCamera(child, at, parentDegrees + object.rotation[2], camera);
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    std::string shown = text;
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.')
        shown.pop_back();
    return shown == "-0" ? "0" : shown;
}

void CheckObject(const BundleGameObject& object, const std::string& parentPath, const Point& parent,
                 float parentDegrees, const Camera& camera, const std::string& sceneName,
                 std::vector<std::string>& problems)
{
    if (!object.active || object.rectTransform)
        return;
    const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    const Point at = Place(parent, parentDegrees, object.position);
    bool reported = false;
    for (const BundleComponent& component : object.components)
    {
        if (component.kind == BundleComponent::kCanvas)
            return;
        const bool shown = component.kind == BundleComponent::kSpriteRenderer && !component.sprite.empty();
        BundleSettingTable table = BundleSettingTable::kCollider2D;
        const bool collider = ColliderTable(component.kind, table);
        if (reported || (!shown && !collider))
            continue;
        Point centre = at;
        const BundleSetting* offset = collider ? SettingOf(component, table, "offset") : nullptr;
        if (offset != nullptr)
            centre = Place(at, parentDegrees + object.rotation[2], offset->numbers);
        const float dx = std::fabs(centre.x - camera.at.x);
        const float dy = std::fabs(centre.y - camera.at.y);
        const bool outside = dx > camera.halfWidth || dy > camera.halfHeight;
        const bool parked = dx > 3 * camera.halfWidth || dy > 3 * camera.halfHeight;
        if (!outside || parked)
            continue;
        reported = true;
        problems.push_back(sceneName + ": " + path + " at (" + Number(centre.x) + ", " + Number(centre.y) +
                           ") lies outside the camera's view (x " + Number(camera.at.x - camera.halfWidth) + " to " +
                           Number(camera.at.x + camera.halfWidth) + ", y " + Number(camera.at.y - camera.halfHeight) +
                           " to " + Number(camera.at.y + camera.halfHeight) + ")");
    }
    for (const BundleGameObject& child : object.children)
        CheckObject(child, path, at, parentDegrees + object.rotation[2], camera, sceneName, problems);
}
} // namespace

void CheckLevelPiecesInView(const BundleScene& scene, const std::string& sceneName, std::vector<std::string>& problems)
{
    Camera camera;
    for (const BundleGameObject& object : scene.gameObjects)
        FindCamera(object, {}, 0, camera);
    if (!camera.found)
        return;
    for (const BundleGameObject& object : scene.gameObjects)
        CheckObject(object, "", {}, 0, camera, sceneName, problems);
}
