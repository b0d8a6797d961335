#pragma once
#include <cstddef>
#include <vector>
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/VectorTransfer.h"

class Sprite;

// Closed outlines of points (no repeated first point), as the 2D polygon colliders and the tiled
// collider outlines keep them.
class Polygon2D
{
public:
    typedef std::vector<Vector2f> Path;

    size_t GetPathCount() const { return m_Paths.size(); }
    const Path& GetPath(size_t index) const { return m_Paths[index]; }
    const std::vector<Path>& GetPaths() const { return m_Paths; }
    // New paths are copies of templatePath (empty without one); surplus paths go.
    void SetPathCount(size_t count, const Path* templatePath = nullptr);
    // Index 0 of an empty polygon adds the first path; an index past the last path logs and changes nothing.
    void SetPath(size_t index, const Path& points);
    void SetPaths(const std::vector<Path>& paths) { m_Paths = paths; }
    // Points with a non-finite coordinate become (0, 0).
    void ZeroInvalidPoints();
    // pointCount points around the centre, the first straight above it, counter-clockwise.
    void CreateEllipse(int pointCount, const Vector2f& radii, const Vector2f& centre);
    // Appends the corners of the unit box to path 0, keeping what path 0 held.
    void CreateDefaultBox();
    // The sprite's stored physics shape, else outlines generated from it; each point moved by offset.
    void SetFromSpritePhysicsShape(Sprite& sprite, const Vector2f& offset, float alphaThreshold, bool keepHoles,
                                   float detail);
    void Clear() { std::vector<Path>().swap(m_Paths); }

    static const char* GetTypeString() { return "Polygon2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
        transfer.Align();
    }

private:
    std::vector<Path> m_Paths;
};
