// The crash component against a recording catcher: initialisation on creation, the named calls
// back, and the store saved before the crash lines are logged.
#include "game/progress/CrashCallBack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "engine/core/Log.h"
#include "game/progress/LocalSave.h"

namespace {

// Checks the crash component through a catcher that lists its calls and keeps a pointer to the
// component, so a test can call back by name as a crash would. Awake leads to Init, which at once
// invokes the init operation on the component; the end of the component leads to Release. The
// catcher is set on the class, not on an instance, so the fixture installs it before each test and
// removes it after.
class RecordingCatcher : public ICrashCatcher {
public:
    void Init(CrashCallBack& target) override {
        calls.push_back("Init");
        this->target = &target;
        target.Invoke("CarshInitCallBack");
    }
    void Release(CrashCallBack&) override {
        calls.push_back("Release");
        // The component is going away, so the pointer must not be used for another Invoke.
        target = nullptr;
    }
    std::vector<std::string> calls;
    CrashCallBack* target = nullptr;
};

class CrashCallBackTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        CrashCallBack::SetCatcher(catcher_);
    }
    void TearDown() override {
        CrashCallBack::SetCatcher(nullptr);
        ProgressFixture::TearDown();
    }
    // Held by the fixture as well, so the recorded calls can still be read after the component is
    // gone.
    std::shared_ptr<RecordingCatcher> catcher_ = std::make_shared<RecordingCatcher>();
};

TEST_F(CrashCallBackTest, CreationInitialisesTheCatcherOnceAndReleasesItWhenGone) {
    eng::LogCapture log;
    {
        CrashCallBack component;
        component.Awake();
        // The second Awake must add nothing: the list below holds a single Init.
        component.Awake();
        EXPECT_EQ(catcher_->target, &component);
        ASSERT_GE(log.Records().size(), 2u);
        // The first message comes before the catcher is asked, the second from the operation that
        // Init invokes, hence this order.
        EXPECT_EQ(log.Records()[0].message, "【CrashCallBack :Try InitCarshCallBack");
        EXPECT_EQ(log.Records()[1].message, "【CrashCallBack :InitCarshCallBack");
    }
    EXPECT_EQ(catcher_->calls, (std::vector<std::string>{"Init", "Release"}));
    EXPECT_EQ(catcher_->target, nullptr);
}

TEST_F(CrashCallBackTest, BothCrashCallsSaveTheStoreBeforeTheyLog) {
    CrashCallBack component;
    component.Awake();
    for (const char* operation : {"CarshCallBack", "CarshHandle"}) {
        SCOPED_TRACE(operation);
        // The value differs on each pass, 100 with no transaction yet and 101 after the first, so
        // the store is dirty again before the second operation.
        LocalSave::SetInt("_GoldCount", static_cast<int>(memory_->TransactionCount()) + 100);
        // The log line is the catcher's sign that saving is over: by then the value is committed.
        bool committedWhenLogged = false;
        const auto sink =
            eng::Log::AddSink([this, &committedWhenLogged, operation](const eng::LogRecord& r) {
                // Judged at the moment of logging, not after Invoke returns. On the second pass
                // the key is already committed from the first, so there the clean store is what
                // proves the new save.
                if (r.message == std::string("【CrashCallBack :") + operation)
                    committedWhenLogged = !eng::Store::Main().IsDirty() &&
                                          memory_->Committed().contains("_GoldCount");
            });
        EXPECT_TRUE(catcher_->target->Invoke(operation));
        // The sink refers to a local of this pass and must be gone before that local is.
        eng::Log::RemoveSink(sink);
        EXPECT_TRUE(committedWhenLogged);
    }
    // One transaction for each of the two operations, so neither saves twice.
    EXPECT_EQ(memory_->TransactionCount(), 2u);
}

TEST_F(CrashCallBackTest, UnknownOperationsAreRefusedAndSaveNothing) {
    CrashCallBack component;
    component.Awake();
    LocalSave::SetInt("k", 1);
    eng::LogCapture log;
    EXPECT_FALSE(component.Invoke("CrashHandle"));  // spelt the usual way: not the catcher's name
    // The value set above is still waiting, which shows that a refused name does not reach the
    // save.
    EXPECT_TRUE(eng::Store::Main().IsDirty());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
}

TEST_F(CrashCallBackTest, WithoutACatcherNothingIsInitialised) {
    CrashCallBack::SetCatcher(nullptr);
    CrashCallBack component;
    eng::LogCapture log;
    component.Awake();
    // The fixture still owns its catcher, so an empty list shows that Awake did not reach it once
    // it was unset.
    EXPECT_TRUE(catcher_->calls.empty());
    EXPECT_TRUE(log.Contains("【CrashCallBack :Try InitCarshCallBack"));
    EXPECT_FALSE(log.Contains("【CrashCallBack :InitCarshCallBack"));
}

}  // namespace
