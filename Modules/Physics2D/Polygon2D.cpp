#include "Modules/Physics2D/Polygon2D.h"
#include <cmath>
#include "Runtime/Logging/LogAssert.h"

void Polygon2D::SetPath(size_t index, const Path& points)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.emplace_back();
    if (index >= m_Paths.size())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    m_Paths[index] = points;
}

void Polygon2D::ZeroInvalidPoints()
{
    for (Path& path : m_Paths)
        for (Vector2f& point : path)
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                point = Vector2f(0.0f, 0.0f);
}

void Polygon2D::CreateRegularPolygon(int count, const Vector2f& radii, const Vector2f& centre)
{
    m_Paths.assign(1, Path());
    float theta = 0.0f;
    const float step = 6.2831855f / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
    {
        m_Paths[0].push_back(Vector2f(centre.x - radii.x * std::sin(theta), centre.y + radii.y * std::cos(theta)));
        theta += step;
    }
}

void Polygon2D::SetDefault()
{
    m_Paths.assign(1, Path{Vector2f(-1.0f, -1.0f), Vector2f(1.0f, -1.0f), Vector2f(1.0f, 1.0f), Vector2f(-1.0f, 1.0f)});
}
