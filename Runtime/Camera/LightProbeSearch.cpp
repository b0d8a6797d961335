/*
 * Finds the tetrahedralization cell that holds a point and the weights that blend its probes. The
 * walk starts at the caller's hint, weighs the point in the current cell and moves on through the
 * face with the smallest weight; outer cells first solve for how far their triangle must move to
 * reach the point. The LightProbeData overloads only wrap their arrays in a view. Separately,
 * probe sets are sorted by hash so that an offset can be found by binary search.
 */
#include "Runtime/Camera/LightProbeSearch.h"
#include <algorithm>
#include <cmath>

namespace
{
bool HashLess(const ProbeSetHash& a, const ProbeSetHash& b)
{
    return a.words[0] != b.words[0] ? a.words[0] < b.words[0] : a.words[1] < b.words[1];
}

bool ValidPosition(const LightProbeSearchView& data, int32_t index)
{
    return index >= 0 && static_cast<uint32_t>(index) < data.positionCount;
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
// first: -8 gives -2.
double CubeRoot(double s)
{
    return s > 0.0 ? std::pow(s, 1.0 / 3.0) : -std::pow(-s, 1.0 / 3.0);
}

// Solves t^3 + a*t^2 + b*t + c = 0 after shifting t by a / 3, and returns the smallest root that
// is not negative, or the largest when all are negative. For a = -6, b = 11, c = -6, delta is
// -1/27 and the roots come out as 3, 1 and 2, so the result is 1.
float SolveOuterCellCubic(double a, double b, double c)
{
    const double A = a / 3.0;
    const double B = b / 3.0 - A * A;
    const double D = A * A * A - A * b / 2.0 + c / 2.0;
    const double delta = B * B * B + D * D;
    if (delta > 0.0)
    {
        const double s = std::sqrt(delta) - D;
        const double e = CubeRoot(s);
        return static_cast<float>(e - A - B / e);
    }
    const double rho = std::sqrt(-B * B * B);
    const double theta = std::acos(-D / rho);
    const double m = std::pow(rho, 1.0 / 3.0) - B / std::pow(rho, 1.0 / 3.0);
    const double roots[3] = {m * std::cos(theta / 3.0) - A, m * std::cos((theta + 6.2831854820251465) / 3.0) - A,
                             m * std::cos((theta + 12.566370964050293) / 3.0) - A};
    double best = -1.0;
    bool found = false;
    double largest = roots[0];
    for (double r : roots)
    {
        largest = std::max(largest, r);
        if (r >= 0.0 && (!found || r < best))
        {
            best = r;
            found = true;
        }
    }
    return static_cast<float>(found ? best : largest);
}
} // namespace

Vector3f TriangleBarycentrics(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p)
{
    // The largest axis is dropped to keep the divisor of inv away from zero. For a = (0, 0, 0), b
    // = (1, 0, 0), c = (0, 1, 0) and p = (0.25, 0.25, 5), z is dropped and the weights are 0.5,
    // 0.25 and 0.25.
    const Vector3f n = Cross(b - a, c - a);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int first, second;
    if (ax >= ay && ax >= az)
        first = 1, second = 2;
    else if (ay >= az)
        first = 0, second = 2;
    else
        first = 0, second = 1;
    auto k = [first, second](const Vector3f& e, const Vector3f& f) { return e[first] * f[second] - e[second] * f[first]; };
    const float inv = 1.0f / k(b - a, c - a);
    const float u = k(p - b, b - c) * inv;
    const float v = k(p - c, c - a) * inv;
    return Vector3f(u, v, 1.0f - u - v);
}

LightProbeSearchView MakeLightProbeSearchView(const LightProbeData& data)
{
    return LightProbeSearchView{data.tetrahedra.data(), static_cast<uint32_t>(data.tetrahedra.size()),
                                data.positions.data(), static_cast<uint32_t>(data.positions.size()),
                                data.hullRays.data(), static_cast<uint32_t>(data.hullRays.size())};
}

bool GetOuterCellWeights(const LightProbeData& data, const Tetrahedron& cell, const Vector3f& p, float weights[4])
{
    return GetOuterCellWeights(MakeLightProbeSearchView(data), cell, p, weights);
}

bool FindLightProbeTetrahedron(const LightProbeData& data, const Vector3f& p, int32_t& hint, float weights[4])
{
    return FindLightProbeTetrahedron(MakeLightProbeSearchView(data), p, hint, weights);
}

bool GetOuterCellWeights(const LightProbeSearchView& data, const Tetrahedron& cell, const Vector3f& p,
                         float weights[4])
{
    for (int i = 0; i < 3; ++i)
        if (!ValidPosition(data, cell.indices[i]) || static_cast<uint32_t>(cell.indices[i]) >= data.hullRayCount)
            return false;
    const Vector3f q0 = data.positions[cell.indices[0]];
    const Vector3f q1 = data.positions[cell.indices[1]];
    const Vector3f q2 = data.positions[cell.indices[2]];
    // The -1 makes the fourth weight the smallest, so the walk leaves through neighbors[3].
    if (Dot(p - q0, Cross(q2 - q0, q1 - q0)) < 0.0f)
    {
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[3] = -1.0f;
        return true;
    }
    float coefficient[3];
    for (int r = 0; r < 3; ++r)
        coefficient[r] = cell.Get(r, 0) * p.x + cell.Get(r, 1) * p.y + cell.Get(r, 2) * p.z + cell.Get(r, 3);
    // The matrix turns p into the coefficients of a polynomial in t, the factor applied to the
    // hull rays below. It is a cubic when indices[3] is -1, otherwise a quadratic, or linear when
    // a is close to zero: a = 1, b = 1, c = -6 gives disc 25 and t = 2.
    const float a = coefficient[0], b = coefficient[1], c = coefficient[2];
    float t;
    if (cell.indices[3] == -1)
        t = SolveOuterCellCubic(a, b, c);
    else if (std::fabs(a) < 1e-5f)
        t = std::fabs(b) > 1e-5f ? -c / b : 0.0f;
    else
    {
        const float disc = b * b - 4.0f * a * c;
        t = disc < 0.0f ? 0.0f : (std::sqrt(disc) - b) / (2.0f * a);
    }
    const Vector3f m0 = q0 + t * data.hullRays[cell.indices[0]];
    const Vector3f m1 = q1 + t * data.hullRays[cell.indices[1]];
    const Vector3f m2 = q2 + t * data.hullRays[cell.indices[2]];
    const Vector3f w = TriangleBarycentrics(m0, m1, m2, p);
    weights[0] = w.x;
    weights[1] = w.y;
    weights[2] = w.z;
    weights[3] = 0.0f;
    return true;
}

bool FindLightProbeTetrahedron(const LightProbeSearchView& data, const Vector3f& p, int32_t& hint, float weights[4])
{
    const int32_t n = static_cast<int32_t>(data.tetrahedronCount);
    if (hint < 0 || hint >= n)
        hint = 0;
    if (n <= 0)
        return false;
    int32_t prev = -1;
    int32_t prevprev = -1;
    float w[4];
    for (int32_t step = 0; step < n; ++step)
    {
        if (hint < 0 || hint >= n)
            return false;
        const int32_t t = hint;
        const Tetrahedron& cell = data.tetrahedra[t];
        if (cell.indices[3] < 0)
        {
            if (!GetOuterCellWeights(data, cell, p, w))
                return false;
        }
        else
        {
            for (int i = 0; i < 4; ++i)
                if (!ValidPosition(data, cell.indices[i]))
                    return false;
            // Only the 3x3 part of the matrix is used, on the offset from the fourth corner; the
            // last weight follows because the four sum to 1.
            const Vector3f d = p - data.positions[cell.indices[3]];
            w[0] = cell.Get(0, 0) * d.x + cell.Get(0, 1) * d.y + cell.Get(0, 2) * d.z;
            w[1] = cell.Get(1, 0) * d.x + cell.Get(1, 1) * d.y + cell.Get(1, 2) * d.z;
            w[2] = cell.Get(2, 0) * d.x + cell.Get(2, 1) * d.y + cell.Get(2, 2) * d.z;
            w[3] = 1.0f - w[0] - w[1] - w[2];
        }
        std::copy(w, w + 4, weights);
        if (w[0] >= 0.0f && w[1] >= 0.0f && w[2] >= 0.0f && w[3] >= 0.0f)
            return true;
        // The walk is back in the cell it was in two steps ago and would swing between the two, so
        // it settles here even with a negative weight.
        if (hint == prevprev)
            return true;
        int32_t face;
        // Picks the smallest weight: (0.6, -0.3, 0.5, 0.2) leaves through face 1.
        if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
            face = 0;
        else if (w[1] < w[2] && w[1] < w[3])
            face = 1;
        else if (w[3] <= w[2])
            face = 3;
        else
            face = 2;
        hint = cell.neighbors[face];
        prevprev = prev;
        prev = t;
        if (hint < 0 || hint >= n)
        {
            // Puts back the last real cell so that the caller's next walk starts from a valid
            // hint.
            hint = t;
            return false;
        }
    }
    return true;
}

void BuildProbeSetLookup(const LightProbeData& data, dynamic_array<ProbeSetLookupEntry>& lookup)
{
    lookup.clear();
    for (const ProbeSetIndex& set : data.probeSets)
        lookup.push_back(ProbeSetLookupEntry{set.hash, set});
    // FindProbeSetOffset relies on this exact order; both must keep using HashLess.
    std::sort(lookup.begin(), lookup.end(),
              [](const ProbeSetLookupEntry& a, const ProbeSetLookupEntry& b) { return HashLess(a.hash, b.hash); });
}

int32_t FindProbeSetOffset(const dynamic_array<ProbeSetLookupEntry>& lookup, const ProbeSetHash& hash)
{
    const ProbeSetLookupEntry* it = std::lower_bound(
        lookup.begin(), lookup.end(), hash,
        [](const ProbeSetLookupEntry& e, const ProbeSetHash& h) { return HashLess(e.hash, h); });
    // lower_bound stops at the first entry not less than the hash, which may be another hash or
    // the end.
    if (it != lookup.end() && it->hash.words[0] == hash.words[0] && it->hash.words[1] == hash.words[1])
        return it->set.offset;
    return -1;
}
