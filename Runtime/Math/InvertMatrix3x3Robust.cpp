/*
 * Inverts a 3x3 matrix by reducing [M | I] in double precision until the left half is the
 * identity, which leaves the inverse in the right half. When a pivot is too small, the partly
 * reduced block is dropped and the pseudo-inverse is computed from the original columns, so the
 * outputs are written either way.
 */
#include "Runtime/Math/InvertMatrix3x3Robust.h"
#include <cmath>
#include <utility>
#include "Runtime/Math/PseudoInverse3x3.h"
#include "Runtime/Math/Vector4.h"

namespace
{
// Pivots below this share of the largest element count as zero.
const double kRelativePivotFloor = 1e-12;

bool GaussJordan(double a[3][6])
{
    double largest = 0.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            largest = std::fmax(largest, std::fabs(a[r][c]));
    if (largest == 0.0)
        return false;
    for (int column = 0; column < 3; ++column)
    {
        int pivot = column;
        for (int r = column + 1; r < 3; ++r)
            if (std::fabs(a[r][column]) > std::fabs(a[pivot][column]))
                pivot = r;
        // The floor scales with the matrix: a largest element of 1000 puts it at 1e-9.
        if (std::fabs(a[pivot][column]) <= largest * kRelativePivotFloor)
            return false;
        // Swapping all six columns carries the identity half along, so the result needs no
        // reordering at the end.
        if (pivot != column)
            for (int c = 0; c < 6; ++c)
                std::swap(a[pivot][c], a[column][c]);
        const double scale = 1.0 / a[column][column];
        for (int c = 0; c < 6; ++c)
            a[column][c] *= scale;
        for (int r = 0; r < 3; ++r)
        {
            if (r == column)
                continue;
            // Saved first, since the loop zeroes a[r][column] while later columns still need it.
            const double factor = a[r][column];
            for (int c = 0; c < 6; ++c)
                a[r][c] -= factor * a[column][c];
        }
    }
    return true;
}
} // namespace

bool InvertMatrix3x3Robust(const Vector3f& c0, const Vector3f& c1, const Vector3f& c2, Vector3f& out0, Vector3f& out1,
                           Vector3f& out2)
{
    const Vector3f* columns[3] = {&c0, &c1, &c2};
    double a[3][6];
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            a[r][c] = double((*columns[c])[r]);
            a[r][c + 3] = r == c ? 1.0 : 0.0;
        }
    }
    if (GaussJordan(a))
    {
        Vector3f* outputs[3] = {&out0, &out1, &out2};
        for (int c = 0; c < 3; ++c)
            *outputs[c] = Vector3f(float(a[0][c + 3]), float(a[1][c + 3]), float(a[2][c + 3]));
        return true;
    }
    Vector4f p0, p1, p2;
    PseudoInverse3x3(Vector4f(c0.x, c0.y, c0.z, 0), Vector4f(c1.x, c1.y, c1.z, 0), Vector4f(c2.x, c2.y, c2.z, 0), p0,
                     p1, p2);
    // As in the branch above, the inputs are fully read before the first write, so outputs may
    // alias them.
    out0 = Vector3f(p0.x, p0.y, p0.z);
    out1 = Vector3f(p1.x, p1.y, p1.z);
    out2 = Vector3f(p2.x, p2.y, p2.z);
    return false;
}
