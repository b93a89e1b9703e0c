// A Catmull-Rom spline through waypoints in full 3D, sampled into an arc-length table so that a
// tween can move along it at constant speed. Open paths; the end tangents mirror the first and
// last segment.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace eng {

class CatmullRomPath {
public:
    // `points` in order; consecutive duplicates are dropped. `resolution` samples per segment
    // (at least 1) decide how closely arc length follows the curve.
    CatmullRomPath(std::vector<glm::vec3> points, int resolution = 10);

    // The point at `fraction` (0..1, clamped) of the path's length. A path of one point (or none)
    // stays at that point (or the origin).
    glm::vec3 PointAtFraction(float fraction) const;
    // The spline itself: segment `segment` (0-based) at local parameter u in 0..1.
    glm::vec3 PointOnSegment(std::size_t segment, float u) const;

    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    std::size_t SegmentCount() const { return points_.size() < 2 ? 0 : points_.size() - 1; }
    const std::vector<glm::vec3>& Points() const { return points_; }

private:
    std::vector<glm::vec3> points_;
    int resolution_ = 10;
    // Cumulative length at every sample; sample k is segment k / resolution at u = (k % res) / res.
    std::vector<float> lengths_;
};

}  // namespace eng
