#pragma once
#include <cstddef>
#include <vector>
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/VectorTransfer.h"

// Closed outlines of points, as the polygon collider keeps them.
class Polygon2D
{
public:
    typedef std::vector<Vector2f> Path;

    size_t GetPathCount() const { return m_Paths.size(); }
    const Path& GetPath(size_t index) const { return m_Paths[index]; }
    const std::vector<Path>& GetPaths() const { return m_Paths; }
    // Index 0 of an empty polygon adds the first path; an index past the last path logs and changes nothing.
    void SetPath(size_t index, const Path& points);
    void SetPaths(const std::vector<Path>& paths) { m_Paths = paths; }
    // Points with a non-finite coordinate become (0, 0).
    void ZeroInvalidPoints();
    // count points around the centre, the first straight above it, counter-clockwise.
    void CreateRegularPolygon(int count, const Vector2f& radii, const Vector2f& centre);
    void SetDefault();
    void Clear() { m_Paths.clear(); }

    static const char* GetTypeString() { return "Polygon2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
        transfer.Align();
    }

private:
    std::vector<Path> m_Paths;
};
