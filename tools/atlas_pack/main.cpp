// tbx-atlas-pack IN_FOLDER OUT_FOLDER: packs the .png images of IN_FOLDER, with the borders and
// pivots of its atlas.json, into one tight page, and writes OUT_FOLDER/atlas.png and the listing
// OUT_FOLDER/atlas.json that the game's atlas loader reads (no packing left for start-up).
// Exit code 1 when an image cannot be read or left out, or the outputs cannot be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tbx-atlas-pack IN_FOLDER OUT_FOLDER\n");
        return 2;
    }
    const fs::path in = argv[1], out = argv[2];
    bool failed = false;
    const auto sink = eng::Log::AddSink([&failed](const eng::LogRecord& record) {
        if (record.level == eng::LogLevel::Error) failed = true;
    });
    const std::string name = in.filename().string();
    auto atlas = eng::AssetTraits<eng::SpriteAtlas>::LoadFolder(name, in, true);
    eng::Log::RemoveSink(sink);
    if (!atlas || failed || atlas->Count() == 0) {
        std::fprintf(stderr, "tbx-atlas-pack: %s: %s\n", in.string().c_str(),
                     atlas && atlas->Count() == 0 ? "no images" : "see the errors above");
        return 1;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    std::string error;
    if (!atlas->GetTexture()->WritePng(out / "atlas.png", &error)) {
        std::fprintf(stderr, "tbx-atlas-pack: %s\n", error.c_str());
        return 1;
    }
    std::ofstream listing(out / "atlas.json");
    listing << atlas->PageListing("atlas.png").dump(1) << "\n";
    if (!listing) {
        std::fprintf(stderr, "tbx-atlas-pack: cannot write %s\n", (out / "atlas.json").string().c_str());
        return 1;
    }
    std::printf("tbx-atlas-pack: %zu sprites of %s into a %d x %d page\n", atlas->Count(), name.c_str(),
                atlas->GetTexture()->Width(), atlas->GetTexture()->Height());
    return 0;
}
