// A seeded randomized run of user input over the real application: long mixed sequences of
// toolbar commands, mouse presses, drags, right clicks with the properties dialog, keys,
// animation ticks, resizes and file commands, while the document's workers rebuild the grid and
// retrace the lines in the background. After every event the view's drag and animation state
// must name only objects that exist; after every sequence, once the workers are idle, the grid
// must be the superposition of the charges, every line a fresh trace, and nothing NaN.
//
// The test command runs seeds 1 to 100 with 1000 events each, in four shards. Other seeds and
// lengths come from the environment, for longer runs:
//   QUORVANE_FUZZ_SEEDS=1000-1099 QUORVANE_FUZZ_EVENTS=2000 test_interaction
// A failure names its seed and the events that led to it; the same seed replays the same input.
#include "InteractionFuzzer.h"
#include "ModelChecks.h"
#include "RunningApplication.h"
#include "ScratchFolder.h"
#include "ViewStateChecks.h"

#include "model/CQuorvaneDoc.h"
#include "view/CQuorvaneView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The run of the test command: seeds 1 to 100 with 1000 events each, in four shards of 25 seeds
// that CTest runs side by side.
constexpr unsigned kShards = 4;
constexpr unsigned kSeedsPerShard = 25;
constexpr long kEventsPerSequence = 1000;

struct RunSettings {
    unsigned firstSeed = 1;
    unsigned lastSeed = kSeedsPerShard;
    long events = kEventsPerSequence; // per sequence
};

// The shard's seeds, unless the environment names others: "a-b" or "a" for the seeds, a count for
// the events. Seeds from the environment are run by shard 0 alone.
RunSettings SettingsFor(unsigned shard, bool& skip) {
    RunSettings settings;
    settings.firstSeed = 1 + shard * kSeedsPerShard;
    settings.lastSeed = settings.firstSeed + kSeedsPerShard - 1;
    skip = false;
    if (const char* seeds = std::getenv("QUORVANE_FUZZ_SEEDS")) {
        skip = shard != 0;
        unsigned first = 0, last = 0;
        char dash = 0;
        const int read = std::sscanf(seeds, "%u %c %u", &first, &dash, &last);
        if (read == 1) {
            settings.firstSeed = settings.lastSeed = first;
        } else if (read == 3 && dash == '-' && first <= last) {
            settings.firstSeed = first;
            settings.lastSeed = last;
        } else {
            ADD_FAILURE() << "QUORVANE_FUZZ_SEEDS must be a seed or a range a-b: " << seeds;
        }
    }
    if (const char* events = std::getenv("QUORVANE_FUZZ_EVENTS")) {
        const long count = std::atol(events);
        if (count > 0)
            settings.events = count;
        else
            ADD_FAILURE() << "QUORVANE_FUZZ_EVENTS must be a positive count: " << events;
    }
    return settings;
}

class InteractionFuzzTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(InteractionFuzzTest, RandomInputKeepsTheModelConsistent) {
    bool skip = false;
    const RunSettings settings = SettingsFor(GetParam(), skip);
    if (skip)
        GTEST_SKIP() << "the seeds of QUORVANE_FUZZ_SEEDS are run by shard 0";
    ASSERT_TRUE(RunningApplication::Start());
    const ScratchFolder folder("interaction");
    InteractionFuzzer fuzzer(folder.Path().string());
    std::vector<unsigned> failed;
    unsigned sequences = 0;
    unsigned seed = settings.firstSeed;
    for (;; ++seed) {
        ++sequences;
        fuzzer.BeginSequence(seed);
        const long start = fuzzer.EventsRun();
        std::string problem;
        while (problem.empty() && fuzzer.EventsRun() - start < settings.events)
            problem = fuzzer.Step();

        const std::string context = "seed " + std::to_string(seed);
        bool ok = problem.empty();
        if (!ok) {
            ADD_FAILURE() << context << ", " << problem << "\nlast events:\n"
                          << fuzzer.RecentEvents();
        } else {
            CQuorvaneDoc* doc = RunningApplication::Doc();
            doc->WaitForIdleForTesting();
            const std::string state = ViewStateProblem(*RunningApplication::View(), *doc);
            ok = state.empty() && ExpectModelSettled(*doc, context + " once the workers settled");
            if (!ok)
                ADD_FAILURE() << context << (state.empty() ? "" : ": " + state)
                              << "\nlast events:\n"
                              << fuzzer.RecentEvents();
        }
        if (!ok)
            failed.push_back(seed);
        // A few failing seeds are enough to look at; the rest of the range waits for the fix.
        if (seed == settings.lastSeed || failed.size() >= 3)
            break;
    }
    std::printf("interaction run: %u sequences, %ld events, seeds %u-%u\n", sequences,
                fuzzer.EventsRun(), settings.firstSeed, seed);
    std::fflush(stdout);
    EXPECT_TRUE(failed.empty()) << failed.size() << " seeds failed, the first " << failed.front();
}

INSTANTIATE_TEST_SUITE_P(Shards, InteractionFuzzTest, ::testing::Range(0u, kShards));

} // namespace
