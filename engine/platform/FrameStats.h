// Frame time statistics over a window of frames: mean, 95th percentile and maximum, with the
// last frame's draw calls and triangles; the --stats line printed once a second.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderPlan.h"

namespace eng {

class FrameStats {
public:
    // Adds one frame's duration in seconds and its render counts.
    void Add(double seconds, const RenderStats& render);
    std::size_t Count() const { return times_.size(); }
    double MeanMs() const;
    double P95Ms() const;
    double MaxMs() const;
    // "frame 16.6 ms mean, 17.1 p95, 18.0 max | 42 draw calls, 12034 triangles (60 frames)"
    std::string Line() const;
    void Clear() { times_.clear(); }

private:
    std::vector<double> times_;
    RenderStats last_;
};

}  // namespace eng
