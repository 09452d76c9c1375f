#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>

// Runs each test with a fresh manual clock under the shared scheduler and leaves nothing
// scheduled behind.
class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Scheduler::shared().setClock(clock); }
    void TearDown() override {
        platform::Scheduler::shared().cancelAll();
        platform::Scheduler::shared().setClock(std::make_shared<platform::SystemClock>());
    }

    platform::Scheduler& scheduler() { return platform::Scheduler::shared(); }

    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
};
