// The queued call that any thread may raise to have an action run on the interface thread.
#include "platform/testing/TestSupport.h"
#include "platform/ui/CInterfacePost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

void PostFromThreads(const std::shared_ptr<CInterfacePost>& post, int threads, int posts) {
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([post, posts] {
            for (int k = 0; k < posts; ++k)
                post->Post();
        });
    for (std::thread& w : workers)
        w.join();
}

// Posts from several threads never run the action there; those made before it runs merge into
// one run, and a post made after it runs once more.
TEST(InterfacePostTest, PostsFromAnyThreadMergeIntoOneRunOnTheInterfaceThread) {
    const std::thread::id interfaceThread = std::this_thread::get_id();
    int runs = 0;
    bool onInterfaceThread = true;
    auto post = CInterfacePost::Create([&] {
        ++runs;
        onInterfaceThread = onInterfaceThread && std::this_thread::get_id() == interfaceThread;
    });
    PostFromThreads(post, 4, 500);
    EXPECT_EQ(runs, 0); // nothing runs before the event loop does
    AfxPumpMessages();
    EXPECT_EQ(runs, 1);
    AfxPumpMessages();
    EXPECT_EQ(runs, 1);

    PostFromThreads(post, 1, 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (runs < 2 && std::chrono::steady_clock::now() < deadline)
        AfxPumpMessages(5);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(onInterfaceThread);
    post->Cancel();
}

// Once cancelled nothing runs, not even a post queued before; a worker that still holds the post,
// even as its last holder, posts harmlessly after the owner of the action has gone.
TEST(InterfacePostTest, AfterCancelNothingRunsAndLateHoldersPostHarmlessly) {
    auto runs = std::make_unique<int>(0);
    auto post = CInterfacePost::Create([counter = runs.get()] { ++*counter; });
    post->Post();
    post->Cancel();
    AfxPumpMessages();
    EXPECT_EQ(*runs, 0);

    std::shared_ptr<CInterfacePost> held = post;
    post.reset();
    runs.reset(); // what the action touched is gone
    std::thread late([held = std::move(held)]() mutable {
        held->Post();
        held.reset(); // the last holder frees it on this thread
    });
    late.join();
    AfxPumpMessages();
}

} // namespace
