/*
 * Checks that Log hands each message to a replaceable sink, drops all but errors when switched
 * off, and copes with calls from several threads. The fixture installs a sink that appends to
 * records_, and the tests compare that list with what they logged. Sink and switch are static
 * state shared by the process, so the fixture puts both back after each test.
 */
#include "engine/diag/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace aero {
namespace {

struct Record {
    LogLevel level;
    std::string text;
    bool operator==(const Record&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Record's namespace.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Record& r, std::ostream* os) {
    *os << "{" << static_cast<int>(r.level) << ", \"" << r.text << "\"}";
}

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view text) {
            // The view is copied into a string, because the text behind it need not outlive the
            // call.
            records_.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        Log::SetSink(nullptr);
        // Also runs after a test that failed half way, so later tests do not start with the log
        // switched off.
        Log::SetEnabled(true);
    }

    std::vector<Record> records_;
};

TEST_F(LogTest, SinkReceivesLevelAndText) {
    Log::Info("starting");
    Log::Warning("no gamepad");
    Log::Error("no sound device");
    EXPECT_EQ(records_, (std::vector<Record>{{LogLevel::Info, "starting"},
                                             {LogLevel::Warning, "no gamepad"},
                                             {LogLevel::Error, "no sound device"}}));
}

TEST_F(LogTest, SwitchedOffDropsInfoAndWarningButKeepsError) {
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::Enabled());
    Log::Info("dropped");
    Log::Warning("dropped");
    Log::Error("kept");
    EXPECT_EQ(records_, (std::vector<Record>{{LogLevel::Error, "kept"}}));

    Log::SetEnabled(true);
    Log::Info("back");
    EXPECT_EQ(records_.back(), (Record{LogLevel::Info, "back"}));
}

TEST_F(LogTest, DefaultSinkWritesPrefixedLinesToStderrOnly) {
    // SetUp has installed the recording sink; null brings back the default one, which is under
    // test here.
    Log::SetSink(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Log::Warning("low disk");
    Log::Error("cannot save");
    std::string err = ::testing::internal::GetCapturedStderr();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "[aerolancet] warning: low disk\n[aerolancet] error: cannot save\n");
}

// The sink itself is not thread-safe; the log's mutex must make it so.
TEST_F(LogTest, ConcurrentCallsDeliverEveryMessage) {
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The number t is captured by value because the loop changes it while the thread runs.
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                Log::Warning(std::to_string(t));
            }
        });
    }
    for (auto& thread : threads) {
        // All threads must be done before records_ is read below, as those reads take no lock.
        thread.join();
    }
    ASSERT_EQ(records_.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<int> perThread(kThreads, 0);
    for (const Record& r : records_) {
        // Both stoi and at() throw on a garbled message, so damage shows as a failure and not as a
        // write out of bounds.
        ++perThread.at(std::stoi(r.text));
    }
    EXPECT_EQ(perThread, std::vector<int>(kThreads, kEach));
}

}  // namespace
}  // namespace aero
