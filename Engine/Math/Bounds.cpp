/*
 * Converts between corner and centre form and answers box queries; the queries derive both corners
 * afresh, and growing a box goes through SetMinMax.
 */
#include "Engine/Math/Bounds.h"

#include <algorithm>

namespace engine {

Bounds Bounds::MinMax(Vector3 min, Vector3 max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

// Corners are not sorted, so min must not exceed max on an axis. From 2 to 6 gives extent 2 and
// centre 4.
void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 lo = Min(), hi = Max(), oLo = o.Min(), oHi = o.Max();
    return lo.x <= oHi.x && hi.x >= oLo.x && lo.y <= oHi.y && hi.y >= oLo.y && lo.z <= oHi.z && hi.z >= oLo.z;
}

// The engine:: prefix is needed because the members Min and Max hide the free functions.
void Bounds::Encapsulate(Vector3 point) { SetMinMax(engine::Min(Min(), point), engine::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(engine::Min(Min(), other.Min()), engine::Max(Max(), other.Max()));
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

}  // namespace engine
