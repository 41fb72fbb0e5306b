#pragma once

#include <array>

namespace hueforge {

using Vector3 = std::array<float, 3>;

// A 4 x 4 matrix as models store it in "TRAN": 16 floats row by row, for row vectors
// (p' = p * M), so the translation is in elements 12 to 14. Read column by column, the same
// 16 floats are the matrix for column vectors that glTF and OpenGL take.
using Matrix4 = std::array<float, 16>;

constexpr Matrix4 IdentityMatrix()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The transform that applies `first`, then `then`.
Matrix4 Combine(const Matrix4 &first, const Matrix4 &then);
Vector3 TransformPoint(const Matrix4 &m, const Vector3 &p);
// A direction: the matrix without its translation.
Vector3 TransformDirection(const Matrix4 &m, const Vector3 &d);

// An axis-aligned box; empty until a point is added.
struct Box3 {
    Vector3 Min{1, 1, 1};
    Vector3 Max{-1, -1, -1};

    bool Empty() const { return Min[0] > Max[0]; }
    void Add(const Vector3 &p);
    void Add(const Box3 &box);
};

// The box that holds `box` moved by `m`: its eight corners transformed. Exact unless the
// matrix rotates.
Box3 TransformBox(const Matrix4 &m, const Box3 &box);

} // namespace hueforge
