/*
 * Declares the data that passes from narrow-phase collision to the contact solver. The collide
 * routine for a pair of shape kinds fills a p2Manifold in body-local coordinates; the contact
 * keeps it, matches its points to the previous ones by id key and hands it on to the solver.
 * Because the geometry is local, world points and separations can be worked out again from new
 * transforms, which the position solver does after each move.
 */
#pragma once
#include <cstdint>
#include "Modules/Physics2D/Solver/p2Math.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

class p2Shape;
class p2CircleShape;
class p2EdgeShape;
class p2PolygonShape;

// Which vertex or face of each shape made a contact point.
struct p2ContactFeature
{
    enum Type
    {
        e_vertex = 0,
        e_face = 1
    };
    // The four one-byte fields fill the 32 bits of the key, so a change in one of them gives a
    // different key.
    uint8_t indexA;
    uint8_t indexB;
    uint8_t typeA;
    uint8_t typeB;
};

// The feature read as one key: equal keys are the same point across steps.
union p2ContactID
{
    p2ContactFeature cf;
    uint32_t key;
};

struct p2ManifoldPoint
{
    // In body B's frame for e_circles and e_faceA, in body A's frame for e_faceB.
    p2Vec2 localPoint;
    // The solver writes both accumulated impulses back here and starts the next solve from them.
    float normalImpulse;
    float tangentImpulse;
    p2ContactID id;
};

struct p2Manifold
{
    enum Type
    {
        e_circles = 0,
        e_faceA = 1,
        e_faceB = 2
    };
    p2ManifoldPoint points[p2_maxManifoldPoints];
    p2Vec2 localNormal;
    // For e_circles a point in A's frame; otherwise a point on the reference plane, in the frame
    // of the body that owns the face.
    p2Vec2 localPoint;
    int type;
    // Zero means the shapes do not touch.
    int pointCount;
    // Copied in by the contact before each evaluation; the routines here leave them alone.
    float m_radiusA;
    float m_radiusB;
};

struct p2WorldManifold
{
    void Initialize(const p2Manifold* manifold, const p2Transform& xfA, float radiusA, const p2Transform& xfB,
                    float radiusB);
    p2Vec2 normal;
    p2Vec2 points[p2_maxManifoldPoints];
    float separations[p2_maxManifoldPoints];
};

struct p2ClipVertex
{
    p2Vec2 v;
    p2ContactID id;
};

void p2CollideCircles(p2Manifold* manifold, const p2CircleShape* circleA, const p2Transform& xfA,
                      const p2CircleShape* circleB, const p2Transform& xfB);
void p2CollidePolygonAndCircle(p2Manifold* manifold, const p2PolygonShape* polygonA, const p2Transform& xfA,
                               const p2CircleShape* circleB, const p2Transform& xfB);
void p2CollideEdgeAndCircle(p2Manifold* manifold, const p2EdgeShape* edgeA, const p2Transform& xfA,
                            const p2CircleShape* circleB, const p2Transform& xfB);
void p2CollideEdgeAndPolygon(p2Manifold* manifold, const p2EdgeShape* edgeA, const p2Transform& xfA,
                             const p2PolygonShape* polygonB, const p2Transform& xfB);
// Both polygons unrounded.
void p2CollidePolygons(p2Manifold* manifold, const p2PolygonShape* polygonA, const p2Transform& xfA,
                       const p2PolygonShape* polygonB, const p2Transform& xfB);
// Rounded polygons and two-vertex polygons standing for capsules and segments.
void p2CollideRoundedPolygons(p2Manifold* manifold, const p2PolygonShape* polygonA, const p2Transform& xfA,
                              const p2PolygonShape* polygonB, const p2Transform& xfB);

int p2ClipSegmentToLine(p2ClipVertex vOut[2], const p2ClipVertex vIn[2], const p2Vec2& normal, float offset,
                        int vertexIndexA);

bool p2TestOverlap(const p2Shape* shapeA, int indexA, const p2Shape* shapeB, int indexB, const p2Transform& xfA,
                   const p2Transform& xfB);
