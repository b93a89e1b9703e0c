// A memory store installed as the main store and a container with the seven storage utilities,
// for the progress tests. The memory backend stays visible so tests can see what was committed.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/store/MemoryStoreBackend.h"
#include "engine/store/Store.h"
#include "game/core/App.h"
#include "game/progress/RegisterStorageUtilities.h"

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFreshStore();
        App::ResetForTests();
        App::SetArchitecture([](App& app) { RegisterStorageUtilities(app); });
    }
    void TearDown() override {
        App::ResetForTests();
        App::SetArchitecture({});
        eng::Store::SetMain(std::move(previous_));
    }

    // A new, empty memory store as the main store; returns its backend.
    eng::MemoryStoreBackend& InstallFreshStore() {
        auto backend = std::make_unique<eng::MemoryStoreBackend>();
        memory_ = backend.get();
        auto old = eng::Store::SetMain(std::make_unique<eng::Store>(std::move(backend)));
        if (!previous_) previous_ = std::move(old);
        return *memory_;
    }

    eng::Store& store() { return eng::Store::Main(); }

    // Points at the backend owned by the main store; valid until the store is replaced.
    eng::MemoryStoreBackend* memory_ = nullptr;

private:
    std::unique_ptr<eng::Store> previous_;
};
