// Frame statistics.
#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace eng {

// Collects frame durations in seconds and reports them in milliseconds. Add appends to times_,
// which grows until Clear, but keeps only the newest render counts; Line combines both. With no
// frames the time figures are 0.
void FrameStats::Add(double seconds, const RenderStats& render) {
    times_.push_back(seconds);
    last_ = render;
}

double FrameStats::MeanMs() const {
    if (times_.empty()) return 0.0;
    return std::accumulate(times_.begin(), times_.end(), 0.0) / double(times_.size()) * 1000.0;
}

double FrameStats::P95Ms() const {
    if (times_.empty()) return 0.0;
    // Sorting a copy leaves times_ in arrival order.
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least 95% of the frames at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * double(sorted.size())));
    // Rank counts from 1: ten frames give ceil(9.5) = 10, so index 9, the slowest.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1] * 1000.0;
}

double FrameStats::MaxMs() const {
    if (times_.empty()) return 0.0;
    return *std::max_element(times_.begin(), times_.end()) * 1000.0;
}

std::string FrameStats::Line() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "frame %.2f ms mean, %.2f p95, %.2f max | %d draw calls, %lld triangles (%zu frames)",
                  MeanMs(), P95Ms(), MaxMs(), last_.drawCalls, last_.triangles, times_.size());
    return buf;
}

}  // namespace eng
