/*
 * Builds and edits the closed point paths of a 2D polygon in one shared list. The generators drop
 * the earlier paths first, except the default box, which keeps path 0 and appends to it.
 */
#include "Modules/Physics2D/Polygon2D.h"
#include <cmath>
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Logging/LogAssert.h"

void Polygon2D::SetPathCount(size_t count, const Path* templatePath)
{
    if (count <= m_Paths.size())
    {
        m_Paths.resize(count);
        return;
    }
    // A template inside this list would dangle once the list grows.
    const Path copy = templatePath != nullptr ? *templatePath : Path();
    m_Paths.resize(count, copy);
}

void Polygon2D::SetPath(size_t index, const Path& points)
{
    // Only index 0 can create a path here; index 1 on an empty polygon falls through to the error
    // below.
    if (index == 0 && m_Paths.empty())
        m_Paths.emplace_back();
    if (index >= m_Paths.size())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    // A caller may hand back the very path that GetPath returned, and then there is nothing to
    // copy.
    if (&m_Paths[index] != &points)
        m_Paths[index] = points;
}

void Polygon2D::ZeroInvalidPoints()
{
    for (Path& path : m_Paths)
        for (Vector2f& point : path)
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                point = Vector2f(0.0f, 0.0f);
}

void Polygon2D::CreateEllipse(int pointCount, const Vector2f& radii, const Vector2f& centre)
{
    Clear();
    m_Paths.assign(1, Path());
    float theta = 0.0f;
    const float step = 6.2831855f / static_cast<float>(pointCount);
    for (int i = 0; i < pointCount; ++i)
    {
        // Four points with radii (1, 1) around (0, 0) come out near (0, 1), (-1, 0), (0, -1) and
        // (1, 0).
        m_Paths[0].push_back(Vector2f(centre.x - radii.x * std::sin(theta), centre.y + radii.y * std::cos(theta)));
        theta += step;
    }
}

void Polygon2D::CreateDefaultBox()
{
    SetPathCount(1);
    Path& box = m_Paths[0];
    box.reserve(box.size() + 4);
    box.push_back(Vector2f(-1.0f, -1.0f));
    box.push_back(Vector2f(1.0f, -1.0f));
    box.push_back(Vector2f(1.0f, 1.0f));
    box.push_back(Vector2f(-1.0f, 1.0f));
}

void Polygon2D::SetFromSpritePhysicsShape(Sprite& sprite, const Vector2f& offset, float alphaThreshold, bool keepHoles,
                                          float detail)
{
    // The fallback outline is generated straight into m_Paths, so the list is emptied beforehand.
    Clear();
    if (sprite.GetPhysicsShape().empty())
        sprite.GenerateOutline(alphaThreshold, keepHoles, m_Paths, 0, detail);
    else
        m_Paths = sprite.GetPhysicsShape();
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    for (Path& path : m_Paths)
        for (Vector2f& point : path)
            point = Vector2f(point.x + offset.x, point.y + offset.y);
}
