/*
 * Holds three separate checks of a level's sprites and colliders: whether a collider covers its
 * sprite's centre, whether pieces lie in the camera's view, and whether touchable sprites differ
 * enough from what is drawn behind them. Each walks the object tree from the roots and leaves out
 * inactive objects and those with a rect transform, together with their children. The view and
 * contrast checks carry the parent's position and z rotation down the tree, while the cover check
 * stays in each object's own space. The contrast check also draws the generated images, sorts the
 * sprites into drawing order and compares colours at one point per piece.
 */
#include "Tools/DataTool/Bundle/LevelViewCheck.h"
#include <array>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Bundle/GameLabelFit.h"
#include "Tools/DataTool/Bundle/PlaceholderAssets.h"

namespace
{
// A default Point is the origin, which the walks pass as the parent of root objects.
struct Point
{
    float x = 0;
    float y = 0;
};

// One of the component's settings by its key; null when the description leaves it out.
const BundleSetting* SettingOf(const BundleComponent& component, BundleSettingTable table, const char* key)
{
    // The row found can belong to another table than the one asked for, as with keys that all
    // colliders share. Settings are therefore matched against row.table and not against the
    // argument.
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
        // A polygon's outline is in the component's points, so only the shared collider keys, such
        // as the offset, are looked up for it.
        table = BundleSettingTable::kCollider2D;
        return true;
    default:
        return false;
    }
}

// A child's local position turned by its parent's z rotation (2D scenes turn only about z).
Point Place(const Point& parent, float parentDegrees, const float* local)
{
    // Reads only the first two numbers of local. A parent at (1, 0) turned by 90 degrees puts a
    // child at local (2, 0) at (1, 2).
    const float radians = parentDegrees * 3.14159265f / 180.0f;
    return {parent.x + local[0] * std::cos(radians) - local[1] * std::sin(radians),
            parent.y + local[0] * std::sin(radians) + local[1] * std::cos(radians)};
}

// The view rectangle in world units, given by its centre and half sizes. The sizes mean nothing
// until found is true.
struct Camera
{
    bool found = false;
    Point at;
    float halfWidth = 0;
    float halfHeight = 0;
};

// Walks depth first and keeps the first camera that fits; found then blocks later ones.
void FindCamera(const BundleGameObject& object, const Point& parent, float parentDegrees, Camera& camera)
{
    const Point at = Place(parent, parentDegrees, object.position);
    for (const BundleComponent& component : object.components)
    {
        if (component.kind != BundleComponent::kCamera || camera.found || !object.active)
            continue;
        const BundleSetting* orthographic = SettingOf(component, BundleSettingTable::kCamera, "orthographic");
        // A camera without this setting is treated like a perspective one and passed over, since
        // only an orthographic view has a fixed rectangle in the world.
        if (orthographic == nullptr || !orthographic->boolean)
            continue;
        const BundleSetting* size = SettingOf(component, BundleSettingTable::kCamera, "orthographicSize");
        // Five is the camera's reset size.
        camera.halfHeight = size != nullptr ? size->numbers[0] : 5.0f;
        // The half height is a float and is multiplied first, so the aspect ratio is not lost to
        // integer division. On a screen twice as wide as it is high, a half height of 5 gives a
        // half width of 10.
        camera.halfWidth = camera.halfHeight * kGameScreenWidth / kGameScreenHeight;
        camera.at = at;
        camera.found = true;
    }
    for (const BundleGameObject& child : object.children)
        FindCamera(child, at, parentDegrees + object.rotation[2], camera);
}

// Two decimals without trailing zeros: 2.50 becomes "2.5" and 3.00 becomes "3". The format always
// writes a decimal point, so the trimming stops there and 100.00 stays "100". A tiny negative such
// as -0.001 ends as "-0" and is shown as "0".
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

// Adds at most one line per object, but goes on to the children even when the object itself is
// reported, as each child has its own position.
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
        // Leaves the whole subtree, since what lies under a canvas is not placed by the camera's
        // world rectangle.
        if (component.kind == BundleComponent::kCanvas)
            return;
        const bool shown = component.kind == BundleComponent::kSpriteRenderer && !component.sprite.empty();
        BundleSettingTable table = BundleSettingTable::kCollider2D;
        const bool collider = ColliderTable(component.kind, table);
        if (reported || (!shown && !collider))
            continue;
        // A sprite is judged at its object's position. A collider is judged at its offset, which
        // is in the object's space and so turns with the object's own rotation as well as its
        // parents'.
        Point centre = at;
        const BundleSetting* offset = collider ? SettingOf(component, table, "offset") : nullptr;
        if (offset != nullptr)
            centre = Place(at, parentDegrees + object.rotation[2], offset->numbers);
        const float dx = std::fabs(centre.x - camera.at.x);
        const float dy = std::fabs(centre.y - camera.at.y);
        const bool outside = dx > camera.halfWidth || dy > camera.halfHeight;
        // Something more than three half sizes away on either axis counts as put aside and passes.
        // With the camera at 0 and a half width of 5, an object at x = 7 is reported, while one at
        // x = 20 is not.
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
    // The distance from pivot to rectangle centre, turned from pixels into units. A 200 by 100
    // pixel sprite at 100 pixels per unit with its pivot at (0, 0) has its centre at (1, 0.5).
    for (const BundleSprite& sprite : scene.sprites)
        if (sprite.name == name && sprite.hasRect && sprite.pixelsPerUnit > 0)
            return {(0.5f - sprite.pivot[0]) * sprite.rect[2] / sprite.pixelsPerUnit,
                    (0.5f - sprite.pivot[1]) * sprite.rect[3] / sprite.pixelsPerUnit};
    // A sprite over its whole texture, pivot at its centre by default.
    return {};
}

// Counts how many edges a ray going right from the point crosses; an odd number means inside. j
// trails i and starts at the last point, which closes the outline.
bool PolygonHolds(const std::vector<std::array<float, 2>>& points, const Point& offset, const Point& at)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const float xi = points[i][0] + offset.x, yi = points[i][1] + offset.y;
        const float xj = points[j][0] + offset.x, yj = points[j][1] + offset.y;
        // The first test holds only when the edge's ends lie on different sides of the point's
        // height, so yj - yi is never zero in the division. For the square from (0, 0) to (1, 1)
        // and the point (0.5, 0.5), the right edge is crossed at x = 1 and the left one lies
        // behind, so one crossing gives inside.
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
    // The circle, box and capsule are symmetric about their offset, so absolute distances let one
    // comparison per axis stand for both sides.
    const float dx = std::fabs(at.x - offset.x);
    const float dy = std::fabs(at.y - offset.y);
    const BundleSetting* size = SettingOf(component, table, "size");
    switch (component.kind)
    {
    case BundleComponent::kCircleCollider2D:
    {
        const BundleSetting* radius = SettingOf(component, table, "radius");
        const float r = radius != nullptr ? radius->numbers[0] : 0.5f;
        // Compares squares to spare the root. A point exactly on the rim is held.
        return dx * dx + dy * dy <= r * r;
    }
    case BundleComponent::kBoxCollider2D:
    {
        const BundleSetting* edge = SettingOf(component, table, "edgeRadius");
        const float grow = edge != nullptr ? edge->numbers[0] : 0.0f;
        // The edge radius widens the box on every side: a 2 by 1 box with a radius of 0.1 holds
        // points up to 1.1 across and 0.6 up from its centre.
        return dx <= (size != nullptr ? size->numbers[0] : 1.0f) / 2 + grow &&
               dy <= (size != nullptr ? size->numbers[1] : 1.0f) / 2 + grow;
    }
    case BundleComponent::kCapsuleCollider2D:
        return dx <= (size != nullptr ? size->numbers[0] : 0.5f) / 2 &&
               dy <= (size != nullptr ? size->numbers[1] : 1.0f) / 2;
    default:
        // Polygons arrive here. With fewer than three points there is no outline to test against,
        // so the collider passes.
        return component.points.size() < 3 || PolygonHolds(component.points, offset, at);
    }
}

// Sprite centre and collider are both in the object's own space, so no position or rotation has to
// be handed down.
void CheckCover(const BundleScene& scene, const BundleGameObject& object, const std::string& parentPath,
                const std::string& sceneName, std::vector<std::string>& problems)
{
    if (!object.active || object.rectTransform)
        return;
    const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    const BundleComponent* sprite = nullptr;
    // There is no break, so with several sprite renderers the last one that has a sprite is used.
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
        // Only the first collider is compared with the sprite; further ones on the same object are
        // not looked at.
        break;
    }
    for (const BundleGameObject& child : object.children)
        CheckCover(scene, child, path, sceneName, problems);
}

// The pixels are four bytes each, red, green, blue and alpha, in rows without padding.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // bottom row first, as sprite rectangles count
};

// Channels run from 0 to 1. The default is black, which the contrast check uses where no sprite
// lies behind a piece.
struct Colour
{
    float r = 0, g = 0, b = 0;
};

// A sprite as drawn: where, over which pixels, in which order.
struct Drawn
{
    // Also tells sprites of the same object apart from others, so a piece is not compared with
    // itself.
    const BundleGameObject* object = nullptr;
    std::string path;
    Point at;
    float degrees = 0;
    // The z positions of the object and its parents added up; larger is farther from the camera.
    float depth = 0;
    int32_t sortingOrder = 0;
    // Owned by SceneImages, which must outlive this entry.
    const Image* image = nullptr;
    float rect[4] = {0, 0, 0, 0};
    float pivot[2] = {0.5f, 0.5f};
    float pixelsPerUnit = 100;
    bool flipX = false;
    bool flipY = false;
    float color[4] = {1, 1, 1, 1};
    bool touchable = false;
};

// Draws each image at most once and keeps it, keyed by the texture's image text, so textures with
// the same text share one result. The images are held by pointer and their addresses stay valid as
// the map grows. The scene is held by reference and must outlive this object.
class SceneImages
{
public:
    SceneImages(const BundleScene& scene, const std::string& sourceFolder) : m_Scene(scene), m_SourceFolder(sourceFolder) {}
    // The sprite's image; null when it is no generated image or cannot be drawn.
    const Image* Of(const BundleSprite& sprite)
    {
        for (const BundleTexture& texture : m_Scene.textures)
        {
            if (texture.name != sprite.texture)
                continue;
            auto found = m_Images.find(texture.image);
            if (found == m_Images.end())
            {
                std::unique_ptr<Image> image(new Image);
                std::string error;
                // A failed drawing is stored as null, so it is not tried again for the next
                // sprite. The error text is dropped, because a sprite that cannot be drawn is just
                // left out of the comparison.
                if (!DrawGeneratedImage(texture.image, m_SourceFolder, image->width, image->height, image->pixels, error))
                    image.reset();
                found = m_Images.emplace(texture.image, std::move(image)).first;
            }
            return found->second.get();
        }
        return nullptr;
    }

private:
    const BundleScene& m_Scene;
    std::string m_SourceFolder;
    std::map<std::string, std::unique_ptr<Image>> m_Images;
};

void CollectDrawn(const BundleScene& scene, const BundleGameObject& object, const std::string& parentPath,
                  const Point& parent, float parentDegrees, float parentDepth, SceneImages& images,
                  std::vector<Drawn>& drawn)
{
    if (!object.active || object.rectTransform)
        return;
    // Looks for a canvas before anything is recorded, so the place of the canvas among the
    // components does not matter.
    for (const BundleComponent& component : object.components)
        if (component.kind == BundleComponent::kCanvas)
            return;
    const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    const Point at = Place(parent, parentDegrees, object.position);
    const float degrees = parentDegrees + object.rotation[2];
    const float depth = parentDepth + object.position[2];
    bool touchable = false;
    BundleSettingTable table = BundleSettingTable::kCollider2D;
    // Worked out over all components before the sprites are recorded, since a collider may come
    // after the renderer in the list.
    for (const BundleComponent& component : object.components)
        touchable = touchable || ColliderTable(component.kind, table);
    for (const BundleComponent& component : object.components)
    {
        if (component.kind != BundleComponent::kSpriteRenderer || component.sprite.empty() || !component.rendererEnabled)
            continue;
        // Takes the first sprite of that name with a positive scale, which also keeps later
        // divisions by pixelsPerUnit from dividing by zero. If its image is null the renderer is
        // skipped.
        for (const BundleSprite& sprite : scene.sprites)
        {
            if (sprite.name != component.sprite || sprite.pixelsPerUnit <= 0)
                continue;
            Drawn entry;
            entry.image = images.Of(sprite);
            if (entry.image == nullptr)
                break;
            entry.object = &object;
            entry.path = path;
            entry.at = at;
            entry.degrees = degrees;
            entry.depth = depth;
            entry.sortingOrder = component.sortingOrder;
            // A sprite without a rectangle covers its whole image.
            const float whole[4] = {0, 0, float(entry.image->width), float(entry.image->height)};
            std::copy_n(sprite.hasRect ? sprite.rect : whole, 4, entry.rect);
            std::copy_n(sprite.pivot, 2, entry.pivot);
            entry.pixelsPerUnit = sprite.pixelsPerUnit;
            entry.flipX = component.flipX;
            entry.flipY = component.flipY;
            std::copy_n(component.color, 4, entry.color);
            entry.touchable = touchable;
            drawn.push_back(entry);
            break;
        }
    }
    for (const BundleGameObject& child : object.children)
        CollectDrawn(scene, child, path, at, degrees, depth, images, drawn);
}

const uint8_t* PixelAt(const Image& image, int x, int y)
{
    // Widened to size_t before multiplying, so a large image does not overflow int. In an image 10
    // wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The caller must keep x and y inside
    // the image.
    return &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
}

// The sprite's pixels averaged by their alpha, times its renderer's colour; false when nothing is opaque.
bool MeanColour(const Drawn& sprite, Colour& colour)
{
    // Weighting by alpha keeps the colour hidden in transparent pixels out of the mean: one opaque
    // red pixel beside a clear one still gives full red.
    double weight = 0, r = 0, g = 0, b = 0;
    // The rectangle is cut to the image, so no pixel outside the buffer is read even when the
    // sprite's rectangle reaches past it.
    const int x0 = std::max(0, int(sprite.rect[0])), y0 = std::max(0, int(sprite.rect[1]));
    const int x1 = std::min(sprite.image->width, int(sprite.rect[0] + sprite.rect[2]));
    const int y1 = std::min(sprite.image->height, int(sprite.rect[1] + sprite.rect[3]));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* p = PixelAt(*sprite.image, x, y);
            weight += p[3];
            r += double(p[0]) * p[3];
            g += double(p[1]) * p[3];
            b += double(p[2]) * p[3];
        }
    // Also true when the cut rectangle is empty, and it guards the divisions below.
    if (weight <= 0)
        return false;
    colour = {float(r / weight / 255) * sprite.color[0], float(g / weight / 255) * sprite.color[1],
              float(b / weight / 255) * sprite.color[2]};
    return true;
}

// The sprite's rectangle centre in the world.
Point DrawnCentre(const Drawn& sprite)
{
    // A flip mirrors the sprite about its pivot, so the centre's distance from the pivot changes
    // sign on that axis. With a centred pivot both distances are zero and flips change nothing.
    const float local[2] = {(0.5f - sprite.pivot[0]) * sprite.rect[2] / sprite.pixelsPerUnit * (sprite.flipX ? -1 : 1),
                            (0.5f - sprite.pivot[1]) * sprite.rect[3] / sprite.pixelsPerUnit * (sprite.flipY ? -1 : 1)};
    return Place(sprite.at, sprite.degrees, local);
}

// The colour the sprite draws at the world point, when it covers it with at least half its alpha.
bool ColourAt(const Drawn& sprite, const Point& point, Colour& colour)
{
    // Undoes the drawing in reverse: the turn is taken back by the negative angle, then the flips,
    // and then units become pixels counted from the pivot.
    const float radians = -sprite.degrees * 3.14159265f / 180.0f;
    const float dx = point.x - sprite.at.x, dy = point.y - sprite.at.y;
    float lx = dx * std::cos(radians) - dy * std::sin(radians);
    float ly = dx * std::sin(radians) + dy * std::cos(radians);
    lx *= sprite.flipX ? -1 : 1;
    ly *= sprite.flipY ? -1 : 1;
    // For a 100 by 100 rectangle at (0, 0) with a centred pivot and 100 pixels per unit, a point
    // 0.2 units to the right lands at px = 0 + 50 + 20 = 70.
    const float px = sprite.rect[0] + sprite.pivot[0] * sprite.rect[2] + lx * sprite.pixelsPerUnit;
    const float py = sprite.rect[1] + sprite.pivot[1] * sprite.rect[3] + ly * sprite.pixelsPerUnit;
    if (px < sprite.rect[0] || py < sprite.rect[1] || px >= sprite.rect[0] + sprite.rect[2] ||
        py >= sprite.rect[1] + sprite.rect[3])
        return false;
    // The point is inside the sprite's rectangle by now, but that may reach past the image, so the
    // nearest edge pixel is read there.
    const int x = std::clamp(int(px), 0, sprite.image->width - 1), y = std::clamp(int(py), 0, sprite.image->height - 1);
    const uint8_t* p = PixelAt(*sprite.image, x, y);
    // Pixel and renderer alpha count together: a pixel alpha of 200 under a renderer alpha of 0.5
    // gives about 0.39, so the search goes on to the sprite behind. The colour is left untouched
    // on false, which the caller relies on.
    if (p[3] / 255.0f * sprite.color[3] < 0.5f)
        return false;
    colour = {p[0] / 255.0f * sprite.color[0], p[1] / 255.0f * sprite.color[1], p[2] / 255.0f * sprite.color[2]};
    return true;
}

float Luminance(const Colour& c)
{
    // Undoes the sRGB curve before weighting, because the weights hold for linear light. Black
    // gives 0 and white gives 1, with green counting most.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

std::string Shown(const Colour& c)
{
    return "(" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ")";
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
    // The camera may sit anywhere in the tree, so all roots are searched before an object is
    // judged.
    for (const BundleGameObject& object : scene.gameObjects)
        FindCamera(object, {}, 0, camera);
    // Without an orthographic camera there is no rectangle to compare with, and the scene passes.
    if (!camera.found)
        return;
    for (const BundleGameObject& object : scene.gameObjects)
        CheckObject(object, "", {}, 0, camera, sceneName, problems);
}

void CheckLevelPiecesStandOut(const BundleScene& scene, const std::string& sourceFolder, const std::string& sceneName,
                              std::vector<std::string>& problems)
{
    // Must stay alive as long as the drawn list, whose entries point to its images.
    SceneImages images(scene, sourceFolder);
    std::vector<Drawn> drawn;
    for (const BundleGameObject& object : scene.gameObjects)
        CollectDrawn(scene, object, "", {}, 0, 0, images, drawn);
    // The camera looks along +z: the farther sprite of one sorting order is drawn first.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        // Later entries lie on top. In one sorting order a sprite at depth 5 comes before one at
        // depth 1, and the stable sort leaves full ties in tree order.
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.depth > b.depth;
    });
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        Colour piece;
        // Sprites without a collider are no pieces here, though they stay in the list as possible
        // backgrounds.
        if (!drawn[i].touchable || !MeanColour(drawn[i], piece))
            continue;
        const Point centre = DrawnCentre(drawn[i]);
        // Stays black, matching the name below, when no sprite covers the centre.
        Colour behind;
        std::string behindName = "the black";
        // Runs from i - 1 down to 0, so the topmost sprite below the piece is met first. The test
        // comes before the decrement, so i = 0 gives no pass and the unsigned index is not used
        // after wrapping.
        for (size_t j = i; j-- > 0;)
            if (drawn[j].object != drawn[i].object && ColourAt(drawn[j], centre, behind))
            {
                behindName = drawn[j].path;
                break;
            }
        const float a = Luminance(piece), b = Luminance(behind);
        // The contrast ratio of web accessibility rules, from 1 for equal luminance to 21 for
        // black on white. The added 0.05 keeps the divisor above zero. Luminances of 0.2 and 0.15
        // give 0.25 / 0.20 = 1.25.
        const float ratio = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
        const bool near = std::fabs(piece.r - behind.r) <= 0.25f && std::fabs(piece.g - behind.g) <= 0.25f &&
                          std::fabs(piece.b - behind.b) <= 0.25f;
        // Both must hold: a red piece on a green ground of like luminance has a low ratio, but its
        // channels lie far apart, so it passes. A difference of 0.3 in one channel is enough for
        // that.
        if (ratio < 1.5f && near)
            problems.push_back(sceneName + ": " + drawn[i].path + " " + Shown(piece) + " hardly stands out from " +
                               behindName + " behind it " + Shown(behind) + ": contrast " + Number(ratio) + ":1");
    }
}
