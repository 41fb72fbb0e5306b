/*
 * Matrix and box helpers. Matrices are 16 floats, row-major, applied to row vectors, with the
 * translation in elements 12..14. Combine(first, then) is therefore first×then, and it applies
 * first before then. A Box3 grows by points, and a transformed box bounds all eight of its
 * transformed corners.
 */
#include "geometrymath.h"

#include <algorithm>

namespace hueforge {

Matrix4 Combine(const Matrix4 &first, const Matrix4 &then)
{
    Matrix4 result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Each element is the dot product of a row of first with a column of then.
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += first[std::size_t(row * 4 + k)] * then[std::size_t(k * 4 + column)];
            result[std::size_t(row * 4 + column)] = sum;
        }
    }
    return result;
}

Vector3 TransformPoint(const Matrix4 &m, const Vector3 &p)
{
    Vector3 result = TransformDirection(m, p);
    for (std::size_t c = 0; c < 3; ++c)
        result[c] += m[12 + c];
    return result;
}

Vector3 TransformDirection(const Matrix4 &m, const Vector3 &d)
{
    Vector3 result{};
    for (std::size_t c = 0; c < 3; ++c)
        result[c] = d[0] * m[c] + d[1] * m[4 + c] + d[2] * m[8 + c];
    return result;
}

void Box3::Add(const Vector3 &p)
{
    // An empty box takes the first point as both its corners.
    if (Empty()) {
        Min = Max = p;
        return;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        Min[c] = std::min(Min[c], p[c]);
        Max[c] = std::max(Max[c], p[c]);
    }
}

void Box3::Add(const Box3 &box)
{
    // An empty box adds nothing. For a non-empty one its two corners are enough, since they bound
    // every point inside it.
    if (!box.Empty()) {
        Add(box.Min);
        Add(box.Max);
    }
}

Box3 TransformBox(const Matrix4 &m, const Box3 &box)
{
    Box3 result;
    if (box.Empty())
        return result;
    // Bits 0, 1 and 2 of corner pick Max or Min for x, y and z in turn. A rotation can move any of
    // the eight corners to the outside, so all of them are added.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p{corner & 1 ? box.Max[0] : box.Min[0], corner & 2 ? box.Max[1] : box.Min[1],
                        corner & 4 ? box.Max[2] : box.Min[2]};
        result.Add(TransformPoint(m, p));
    }
    return result;
}

} // namespace hueforge
