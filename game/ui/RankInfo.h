// One row of the simulated leaderboard: the rank number shown, a name and an avatar number
// ("Player_Head_<n>" in the sprite table). A value record.
#pragma once

#include <string>
#include <utility>

struct RankInfo {
    int rankID = 0;
    std::string rankName;
    int playerImageID = 1;

    RankInfo() = default;
    RankInfo(int rank, std::string name, int image)
        : rankID(rank), rankName(std::move(name)), playerImageID(image) {}
    bool operator==(const RankInfo&) const = default;
};
