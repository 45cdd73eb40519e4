#include "engine/Physics/Internal/SphereSweep.h"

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

}  // namespace

bool SweepsTriangles(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == TERRAIN_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE ||
           type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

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
    // Past the face's rim: the edges, and the corners only where an edge's line is met beyond its ends.
    const float radius2 = radius * radius;
    const btVector3* corners[3] = {&a, &b, &c};
    bool found = false;
    unsigned ends = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        float t = 0, along = 0;
        switch (SweepEdge(*corners[i], *corners[j], start, motion, radius2, t, along)) {
            case EdgeTouch::None:
                break;
            case EdgeTouch::Side:
                if (t < fraction) {
                    fraction = t;
                    point = *corners[i] + (*corners[j] - *corners[i]) * along;
                    found = true;
                }
                break;
            case EdgeTouch::StartEnd:
                ends |= 1u << i;
                break;
            case EdgeTouch::FinishEnd:
                ends |= 1u << j;
                break;
        }
    }
    for (int i = 0; i < 3; ++i) {
        float t = 0;
        if ((ends >> i & 1u) && SweepPoint(*corners[i], start, motion, radius2, t) && t < fraction) {
            fraction = t;
            point = *corners[i];
            found = true;
        }
    }
    if (found) {
        const btVector3 out = start + motion * fraction - point;
        const float length = out.length();
        normal = length > 0 ? out / length : (area > 1e-12f ? n / area : btVector3(0, 1, 0));
    }
    return found;
}

bool SweepSphereTriangles(const btConcaveShape& shape, const btTransform& shapeToWorld, const btVector3& from,
                          const btVector3& to, float radius, SphereSweepHit& hit) {
    if (!std::isfinite(from.length2()) || !std::isfinite(to.length2()) || !(radius > 0)) return false;
    const btVector3 start = shapeToWorld.invXform(from);
    const btVector3 end = shapeToWorld.invXform(to);
    SphereSweepHit local = hit;
    TriangleSweeper sweeper(start, end, radius, local);
    shape.processAllTriangles(&sweeper, sweeper.Low(), sweeper.High());
    if (!sweeper.found) return false;
    hit.fraction = local.fraction;
    hit.point = shapeToWorld * local.point;
    hit.normal = shapeToWorld.getBasis() * local.normal;
    return true;
}

}  // namespace engine
