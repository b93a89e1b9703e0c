// The simulator's console: one JSON request per line in, one JSON answer per line out, over the
// store, the level model, the progress model, the commands, the rules system's operations and
// time. Every answer carries the event records sent and the log lines written since the previous
// request. Mistakes (malformed JSON, unknown op, missing or mistyped field, slot out of range) are
// answered with {"ok": false, "error": ...}, never a crash. The request language is in
// docs/console.md. Needs the tables loaded (SimWorld::LoadTables).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/UnregisterHandle.h"

class SimWorld;

class ConsoleSession {
public:
    struct Options {
        std::filesystem::path dataDir;  // empty: the store lives in memory only
        std::uint64_t seed = 1;
    };

    explicit ConsoleSession(Options options);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Answers one request line (without its newline); the answer has no newline either.
    std::string Handle(const std::string& line);

private:
    nlohmann::json Dispatch(const nlohmann::json& request);
    void Launch();  // (re)builds the container over the session's store
    void Listen();

    Options options_;
    std::unique_ptr<SimWorld> world_;
    eng::LogCapture log_;
    std::vector<nlohmann::json> events_;
    UnregisterList handles_;
};
