// The file-system facts of a tree are asked once per device and mount, whichever folder asks.
#include "platform/device_facts.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace quivet::test {
namespace {

TEST(DeviceFacts, AskedOncePerDeviceAndMount) {
    DeviceFactsCache cache;
    int asked = 0;
    const auto ask = [&asked]() -> std::optional<DeviceFacts> {
        ++asked;
        // Only the first call answers read-only. A read-only result later on therefore shows the
        // cached first answer, and a writable one shows a fresh ask.
        return DeviceFacts{{5, 50}, asked == 1, true};
    };
    for (int i = 0; i < 3; ++i) {
        const DeviceFacts facts = cache.Get({8, 1}, ask);
        EXPECT_TRUE(facts.readOnly);
        EXPECT_TRUE(facts.onNetwork);
        EXPECT_EQ(facts.holdable.earliest, 5u);
        EXPECT_EQ(facts.holdable.latest, 50u);
    }
    // Three Gets of key {8, 1} asked only once.
    EXPECT_EQ(asked, 1);
    // The same device mounted a second time (a read-only bind mount) is a file system of its own.
    EXPECT_FALSE(cache.Get({8, 2}, ask).readOnly);
    EXPECT_FALSE(cache.Get({9, 1}, ask).readOnly);
    // There is one more ask each for {8, 2} and {9, 1}, so a key that differs in either part is
    // not served from the cache.
    EXPECT_EQ(asked, 3);
}

TEST(DeviceFacts, AFailedQuestionIsAskedAgain) {
    DeviceFactsCache cache;
    int asked = 0;
    const auto failing = [&asked]() -> std::optional<DeviceFacts> {
        ++asked;
        return std::nullopt;
    };
    // A failed ask gives defaults: neither read-only nor on a network, with a holdable range that
    // holds 0.
    const DeviceFacts unknown = cache.Get({3, 0}, failing);
    EXPECT_FALSE(unknown.readOnly);
    EXPECT_FALSE(unknown.onNetwork);
    EXPECT_TRUE(unknown.holdable.Holds(0));
    EXPECT_TRUE(cache.Get({3, 0}, [] { return std::optional(DeviceFacts{{}, true, false}); }).readOnly);
    // The successful answer was kept, so `failing` is not called and `asked` stays 1, while the
    // earlier failure was not kept.
    EXPECT_TRUE(cache.Get({3, 0}, failing).readOnly);
    EXPECT_EQ(asked, 1);
}

TEST(DeviceFacts, ThreadsShareOneCache) {
    DeviceFactsCache cache;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&cache, t] {
            for (std::uint64_t device = 0; device < 50; ++device) {
                // readOnly depends only on the device, so every thread sees the same value
                // whichever thread's answer got cached; onNetwork differs by thread and is left
                // unchecked.
                const DeviceFacts facts{{}, device % 2 == 1, t % 2 == 0};
                const auto ask = [facts] { return std::optional(facts); };
                EXPECT_EQ(cache.Get({device, 0}, ask).readOnly, device % 2 == 1);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace
} // namespace quivet::test
