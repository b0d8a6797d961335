#pragma once
#include <cstdint>
#include "Modules/Physics2D/Solver/p2Math.h"

class p2Shape;
class p2ChainShape;

// A convex point set with a radius, as GJK sees a shape.
struct p2DistanceProxy
{
    p2DistanceProxy() : m_vertices(nullptr), m_count(0), m_radius(0.0f) {}
    void Set(const p2Shape* shape, int index);
    // Child segment index of a chain, copied into the buffer.
    void Set(const p2ChainShape* chain, int index);
    // The vertex with the largest dot product with d (first on ties).
    int GetSupport(const p2Vec2& d) const;
    const p2Vec2& GetVertex(int index) const { return m_vertices[index]; }
    int GetVertexCount() const { return m_count; }

    p2Vec2 m_buffer[2];
    const p2Vec2* m_vertices;
    int m_count;
    float m_radius;
};

// Warm start of GJK across calls; count 0 starts fresh.
struct p2SimplexCache
{
    float metric;
    uint16_t count;
    uint8_t indexA[3];
    uint8_t indexB[3];
};

struct p2DistanceInput
{
    p2DistanceProxy proxyA;
    p2DistanceProxy proxyB;
    p2Transform transformA;
    p2Transform transformB;
    bool useRadii;
};

struct p2DistanceOutput
{
    p2Vec2 pointA;
    p2Vec2 pointB;
    float distance;
    int iterations;
};

void p2Distance(p2DistanceOutput* output, p2SimplexCache* cache, const p2DistanceInput* input);
