#include "Tools/DataTool/Bundle/LevelViewCheck.h"
#include <array>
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
// The sprite's centre in its object's space: its pivot is the object's origin.
Point SpriteCentre(const BundleScene& scene, const std::string& name)
{
    for (const BundleSprite& sprite : scene.sprites)
        if (sprite.name == name && sprite.hasRect && sprite.pixelsPerUnit > 0)
            return {(0.5f - sprite.pivot[0]) * sprite.rect[2] / sprite.pixelsPerUnit,
                    (0.5f - sprite.pivot[1]) * sprite.rect[3] / sprite.pixelsPerUnit};
    // A sprite over its whole texture, pivot at its centre by default.
    return {};
}

bool PolygonHolds(const std::vector<std::array<float, 2>>& points, const Point& offset, const Point& at)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const float xi = points[i][0] + offset.x, yi = points[i][1] + offset.y;
        const float xj = points[j][0] + offset.x, yj = points[j][1] + offset.y;
        if ((yi > at.y) != (yj > at.y) && at.x < (xj - xi) * (at.y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Whether the collider, in its object's space, holds the point; its reset sizes where the scene sets none.
bool ColliderHolds(const BundleComponent& component, BundleSettingTable table, const Point& at)
{
    const BundleSetting* offsetSetting = SettingOf(component, table, "offset");
    const Point offset = offsetSetting != nullptr ? Point{offsetSetting->numbers[0], offsetSetting->numbers[1]} : Point{};
    const float dx = std::fabs(at.x - offset.x);
    const float dy = std::fabs(at.y - offset.y);
    const BundleSetting* size = SettingOf(component, table, "size");
    switch (component.kind)
    {
    case BundleComponent::kCircleCollider2D:
    {
        const BundleSetting* radius = SettingOf(component, table, "radius");
        const float r = radius != nullptr ? radius->numbers[0] : 0.5f;
        return dx * dx + dy * dy <= r * r;
    }
    case BundleComponent::kBoxCollider2D:
    {
        const BundleSetting* edge = SettingOf(component, table, "edgeRadius");
        const float grow = edge != nullptr ? edge->numbers[0] : 0.0f;
        return dx <= (size != nullptr ? size->numbers[0] : 1.0f) / 2 + grow &&
               dy <= (size != nullptr ? size->numbers[1] : 1.0f) / 2 + grow;
    }
    case BundleComponent::kCapsuleCollider2D:
        return dx <= (size != nullptr ? size->numbers[0] : 0.5f) / 2 &&
               dy <= (size != nullptr ? size->numbers[1] : 1.0f) / 2;
    default:
        return component.points.size() < 3 || PolygonHolds(component.points, offset, at);
    }
}

void CheckCover(const BundleScene& scene, const BundleGameObject& object, const std::string& parentPath,
                const std::string& sceneName, std::vector<std::string>& problems)
{
    if (!object.active || object.rectTransform)
        return;
    const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    const BundleComponent* sprite = nullptr;
    for (const BundleComponent& component : object.components)
        if (component.kind == BundleComponent::kSpriteRenderer && !component.sprite.empty())
            sprite = &component;
    BundleSettingTable table = BundleSettingTable::kCollider2D;
    for (const BundleComponent& component : object.components)
    {
        if (sprite == nullptr || !ColliderTable(component.kind, table))
            continue;
        const Point centre = SpriteCentre(scene, sprite->sprite);
        if (!ColliderHolds(component, table, centre))
            problems.push_back(sceneName + ": " + path + "'s collider does not cover the centre of its sprite " +
                               sprite->sprite + " (" + Number(centre.x) + ", " + Number(centre.y) + ")");
        break;
    }
    for (const BundleGameObject& child : object.children)
        CheckCover(scene, child, path, sceneName, problems);
}
} // namespace

void CheckLevelCollidersCoverSprites(const BundleScene& scene, const std::string& sceneName,
                                     std::vector<std::string>& problems)
{
    for (const BundleGameObject& object : scene.gameObjects)
        CheckCover(scene, object, "", sceneName, problems);
}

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
