// Uniform Catmull-Rom: p(u) = 0.5 * (2p1 + (-p0+p2)u + (2p0-5p1+4p2-p3)u^2 + (-p0+3p1-3p2+p3)u^3).
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace eng {

// Builds the table that PointAtFraction searches: entry 0 is 0, and each later entry adds the
// straight distance from the previous sample. With fewer than two points left, the table stays
// empty and Length() is 0.
CatmullRomPath::CatmullRomPath(std::vector<glm::vec3> points, int resolution)
    : resolution_(std::max(1, resolution)) {
    // Comparing with the last point kept drops only neighbouring repeats: A, A, B, A becomes A, B,
    // A.
    for (const glm::vec3& p : points)
        if (points_.empty() || p != points_.back()) points_.push_back(p);
    if (points_.size() < 2) return;
    const std::size_t samples = SegmentCount() * static_cast<std::size_t>(resolution_);
    lengths_.reserve(samples + 1);
    lengths_.push_back(0.0f);
    glm::vec3 previous = points_.front();
    for (std::size_t k = 1; k <= samples; ++k) {
        // Using k - 1 puts a sample on a waypoint at the end of its segment: with resolution 10, k
        // = 10 is segment 0 at u = 1, and the last sample needs no segment past the end.
        const std::size_t segment = (k - 1) / static_cast<std::size_t>(resolution_);
        const float u =
            static_cast<float>(k - segment * resolution_) / static_cast<float>(resolution_);
        const glm::vec3 p = PointOnSegment(segment, u);
        lengths_.push_back(lengths_.back() + glm::length(p - previous));
        previous = p;
    }
}

glm::vec3 CatmullRomPath::PointOnSegment(std::size_t segment, float u) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (points_.size() == 1) return points_.front();
    segment = std::min(segment, SegmentCount() - 1);
    const glm::vec3& p1 = points_[segment];
    const glm::vec3& p2 = points_[segment + 1];
    // A missing neighbour is mirrored through the end waypoint, so the tangent there is p2 - p1.
    const glm::vec3 p0 = segment == 0 ? 2.0f * p1 - p2 : points_[segment - 1];
    const glm::vec3 p3 = segment + 2 < points_.size() ? points_[segment + 2] : 2.0f * p2 - p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

glm::vec3 CatmullRomPath::PointAtFraction(float fraction) const {
    if (points_.size() < 2) return points_.empty() ? glm::vec3(0.0f) : points_.front();
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction >= 1.0f) return points_.back();
    const float target = fraction * Length();
    // First sample at or beyond the target length, then interpolate the curve parameter.
    const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
    // A target of 0 finds entry 0; starting at 1 keeps k - 1 valid.
    const std::size_t k = std::max<std::size_t>(1, static_cast<std::size_t>(it - lengths_.begin()));
    const float a = lengths_[k - 1];
    const float b = lengths_[k];
    const float within = b > a ? (target - a) / (b - a) : 0.0f;
    const std::size_t segment = (k - 1) / static_cast<std::size_t>(resolution_);
    const float u0 =
        static_cast<float>(k - 1 - segment * resolution_) / static_cast<float>(resolution_);
    // With resolution 10, k = 13 and within = 0.5, this is segment 1 at 0.2 + 0.05 = 0.25.
    const float u = u0 + within / static_cast<float>(resolution_);
    return PointOnSegment(segment, u);
}

}  // namespace eng
