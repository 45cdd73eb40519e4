#include "engine/Physics/Internal/SphereSweep.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Whether q, in the triangle's plane, lies inside it (edges included); `n` is the unscaled normal.
bool Inside(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& n,
            const btVector3& q) {
    return (b - a).cross(q - a).dot(n) >= 0 && (c - b).cross(q - b).dot(n) >= 0 &&
           (a - c).cross(q - c).dot(n) >= 0;
}

// The sphere at `start + motion·t` against a point: the earliest t at which they touch, 0 for a sphere
// already touching it and moving further in.
bool SweepPoint(const btVector3& p, const btVector3& start, const btVector3& motion, float radius2,
                float& t) {
    const btVector3 m = start - p;
    const float b = m.dot(motion);
    // Moving away (or along): no touch to come, and one already there goes no deeper.
    if (!(b < 0)) return false;
    const float c = m.length2() - radius2;
    if (c <= 0) {
        t = 0;
        return true;
    }
    const float a = motion.length2();
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return true;
}

// Which part of an edge the sphere meets first, if any.
enum class EdgeTouch { None, Side, StartEnd, FinishEnd };

// The same against the edge from p to q: the sphere against the infinite cylinder around its line
// first. A touch within the edge's length is its side (t, and how far along, 0 to 1); one beyond it
// can only be an end's, as the ends lie inside the cylinder; no touch of the cylinder is none of either.
EdgeTouch SweepEdge(const btVector3& p, const btVector3& q, const btVector3& start, const btVector3& motion,
                    float radius2, float& t, float& along) {
    const btVector3 e = q - p;
    const float ee = e.length2();
    if (!(ee > 0)) return EdgeTouch::StartEnd;
    const btVector3 m = start - p;
    const float me = m.dot(e), de = motion.dot(e);
    const btVector3 mAcross = m - e * (me / ee);
    const btVector3 dAcross = motion - e * (de / ee);
    const float b = mAcross.dot(dAcross);
    const float c = mAcross.length2() - radius2;
    if (c > 0) {
        // Outside the cylinder and never getting nearer its line: nothing of the edge is met.
        if (!(b < 0)) return EdgeTouch::None;
        const float a = dAcross.length2();
        const float disc = b * b - a * c;
        if (!(disc >= 0)) return EdgeTouch::None;
        t = (-b - std::sqrt(disc)) / a;
    } else {
        t = 0;
    }
    along = (me + t * de) / ee;
    if (along < 0) return EdgeTouch::StartEnd;
    if (along > 1) return EdgeTouch::FinishEnd;
    // Touching the side where it starts counts only moving further in.
    return c > 0 || b < 0 ? EdgeTouch::Side : EdgeTouch::None;
}

// The sphere against the segment from p to q, its ends included; updates `fraction` and `point` (on
// the segment) when it touches sooner.
bool SweepSegment(const btVector3& p, const btVector3& q, const btVector3& start, const btVector3& motion,
                  float radius2, float& fraction, btVector3& point) {
    float t = 0, along = 0;
    const EdgeTouch touch = SweepEdge(p, q, start, motion, radius2, t, along);
    if (touch == EdgeTouch::None) return false;
    const btVector3& end = touch == EdgeTouch::StartEnd ? p : q;
    if (touch != EdgeTouch::Side && !SweepPoint(end, start, motion, radius2, t)) return false;
    if (!(t < fraction)) return false;
    fraction = t;
    point = touch == EdgeTouch::Side ? p + (q - p) * along : end;
    return true;
}

// Out of what the sphere touched, towards its centre there; `fallback` for a centre on the point.
btVector3 OutOf(const btVector3& centre, const btVector3& point, const btVector3& fallback) {
    const btVector3 out = centre - point;
    const float length = out.length();
    return length > 0 ? out / length : fallback;
}

// The sphere at `start + motion·t` against one triangle, from either side: updates `fraction`,
// `point` and `normal` when it touches sooner.
bool SweepSphereTriangle(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& start,
                         const btVector3& motion, float radius, float& fraction, btVector3& point,
                         btVector3& normal) {
    const btVector3 n = (b - a).cross(c - a);
    const float area = n.length();
    if (area > 1e-12f) {
        // Against the plane, from the side the sphere starts on: the face is touched first if at all.
        btVector3 unit = n / area;
        float distance = unit.dot(start - a);
        if (distance < 0) {
            unit = -unit;
            distance = -distance;
        }
        const float approach = -unit.dot(motion);
        if (distance > radius) {
            if (!(approach > 0)) return false;
            const float t = (distance - radius) / approach;
            // Nothing of the triangle is nearer than its plane.
            if (!(t < fraction)) return false;
            const btVector3 touch = start + motion * t - unit * radius;
            if (Inside(a, b, c, n, touch)) {
                fraction = t;
                point = touch;
                normal = unit;
                return true;
            }
        } else if (Inside(a, b, c, n, start - unit * distance)) {
            if (!(approach > 0)) return false;
            fraction = 0;
            point = start - unit * distance;
            normal = unit;
            return true;
        }
    }
    // Past the face's rim: the edges with their ends.
    const float radius2 = radius * radius;
    const btVector3* corners[3] = {&a, &b, &c};
    bool found = false;
    for (int i = 0; i < 3; ++i)
        found |= SweepSegment(*corners[i], *corners[(i + 1) % 3], start, motion, radius2, fraction, point);
    if (found)
        normal = OutOf(start + motion * fraction, point, area > 1e-12f ? n / area : btVector3(0, 1, 0));
    return found;
}

class TriangleSweeper : public btTriangleCallback {
public:
    TriangleSweeper(const btVector3& start, const btVector3& end, float radius, SphereSweepHit& hit)
        : _start(start), _motion(end - start), _low(start), _high(start), _radius(radius), _hit(hit) {
        const btVector3 reach(radius, radius, radius);
        _low.setMin(end);
        _high.setMax(end);
        _low -= reach;
        _high += reach;
    }

    // The box the swept sphere stays in.
    const btVector3& Low() const { return _low; }
    const btVector3& High() const { return _high; }

    void processTriangle(btVector3* triangle, int, int) override {
        if (_hit.fraction <= 0) return;
        // Shapes hand over whole cells or tree leaves around the box; most of a cell's triangles
        // lie outside it.
        btVector3 low = triangle[0], high = triangle[0];
        low.setMin(triangle[1]);
        low.setMin(triangle[2]);
        high.setMax(triangle[1]);
        high.setMax(triangle[2]);
        if (low.x() > _high.x() || low.y() > _high.y() || low.z() > _high.z() || high.x() < _low.x() ||
            high.y() < _low.y() || high.z() < _low.z())
            return;
        if (SweepSphereTriangle(triangle[0], triangle[1], triangle[2], _start, _motion, _radius,
                                _hit.fraction, _hit.point, _hit.normal)) {
            found = true;
        }
    }

    bool found = false;

private:
    btVector3 _start, _motion, _low, _high;
    float _radius;
    SphereSweepHit& _hit;
};

// The sphere against a box about the origin of `half` extents, its edges rounded by `rounding`, in
// the box's frame.
bool SweepSphereBox(const btVector3& half, float rounding, const btVector3& start, const btVector3& motion,
                    float radius, float& fraction, btVector3& point, btVector3& normal) {
    // Against the box grown by the sphere first: where the centre enters it, past one face only, is
    // the touch; past two or three, it is an edge's or a corner's, if any.
    const float grown = radius + rounding;
    float enter = 0, leave = fraction;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const float limit = half[i] + grown;
        if (std::abs(motion[i]) < 1e-12f) {
            if (std::abs(start[i]) > limit) return false;
            continue;
        }
        float near = (-limit - start[i]) / motion[i], far = (limit - start[i]) / motion[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
        if (!(enter <= leave)) return false;
    }
    if (axis >= 0) {
        const btVector3 centre = start + motion * enter;
        int outside = 0;
        for (int i = 0; i < 3; ++i) outside += std::abs(centre[i]) > half[i];
        if (outside <= 1) {
            normal = btVector3(0, 0, 0);
            normal[axis] = centre[axis] > 0 ? 1 : -1;
            fraction = enter;
            point = centre - normal * radius;
            return true;
        }
    } else {
        // Starting inside the grown box: touching already, or to meet an edge or a corner.
        btVector3 nearest = start;
        nearest.setMax(-half);
        nearest.setMin(half);
        const btVector3 off = start - nearest;
        if (off.length2() <= grown * grown) {
            btVector3 in = off;
            if (off.length2() == 0) {
                // Inside the box itself: out through the nearest face.
                int face = 0;
                for (int i = 1; i < 3; ++i)
                    if (std::abs(start[i]) - half[i] > std::abs(start[face]) - half[face]) face = i;
                in = btVector3(0, 0, 0);
                in[face] = start[face] > 0 ? 1 : -1;
            }
            if (!(in.dot(motion) < 0)) return false;
            fraction = 0;
            normal = in.normalized();
            point = start - normal * radius;
            return true;
        }
    }
    bool found = false;
    btVector3 feature;
    const float grown2 = grown * grown;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (const float sj : {-1.0f, 1.0f})
            for (const float sk : {-1.0f, 1.0f}) {
                btVector3 p, q;
                p[i] = -half[i];
                q[i] = half[i];
                p[j] = q[j] = sj * half[j];
                p[k] = q[k] = sk * half[k];
                found |= SweepSegment(p, q, start, motion, grown2, fraction, feature);
            }
    }
    if (!found) return false;
    const btVector3 centre = start + motion * fraction;
    normal = OutOf(centre, feature, btVector3(0, 1, 0));
    point = centre - normal * radius;
    return true;
}

}  // namespace

bool SweepsExactly(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == TERRAIN_SHAPE_PROXYTYPE ||
           type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

bool SweepSphere(const btCollisionShape& shape, const btTransform& shapeToWorld, const btVector3& from,
                 const btVector3& to, float radius, SphereSweepHit& hit) {
    if (!SweepsExactly(shape) || !std::isfinite(from.length2()) || !std::isfinite(to.length2()) ||
        !(radius > 0))
        return false;
    const btVector3 start = shapeToWorld.invXform(from);
    const btVector3 end = shapeToWorld.invXform(to);
    SphereSweepHit local = hit;
    bool found = false;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(shape);
        found = SweepSphereBox(box.getHalfExtentsWithoutMargin(), box.getMargin(), start, end - start, radius,
                               local.fraction, local.point, local.normal);
    } else {
        TriangleSweeper sweeper(start, end, radius, local);
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&sweeper, sweeper.Low(),
                                                                      sweeper.High());
        found = sweeper.found;
    }
    if (!found) return false;
    hit.fraction = local.fraction;
    hit.point = shapeToWorld * local.point;
    hit.normal = shapeToWorld.getBasis() * local.normal;
    return true;
}

}  // namespace engine
