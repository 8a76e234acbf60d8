// The question rule: the answer wait on the virtual clock and what counts as yes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "manager/question.h"
#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

TEST(Question, WaitEndsAtTheFirstKeyOrAfterThreeSeconds) {
    struct Case {
        std::string key;
        double arrives;  // seconds after the wait starts; < 0: no key at all
        std::string answer;
    };
    const Case cases[] = {
        {"y", 0, "y"},  // typed before the question: still the answer
        {"n", 1.5, "n"}, {"Y", 2.98, "Y"}, {std::string("\xFF") + "H", 0.2, std::string("\xFF") + "H"},
        {"y", 3.2, ""},  // too late
        {"", -1, ""},
    };
    for (const auto& [key, arrives, answer] : cases) {
        headlessReset();
        headlessAdvanceClock(10);  // the wait counts from its own start
        if (arrives >= 0) headlessQueueKey(key, 10 + arrives);
        const double start = clockSeconds();
        EXPECT_EQ(waitAnswerKey(), answer) << key << " at " << arrives;
        const double waited = clockSeconds() - start;
        if (answer.empty()) {
            EXPECT_GE(waited, answerWaitSeconds);
            EXPECT_LT(waited, answerWaitSeconds + 0.01);
        } else {
            EXPECT_NEAR(waited, arrives, 0.01);
            EXPECT_EQ(headlessQueuedKeys(), 0u);
        }
    }
}

TEST(Question, OnlyASingleYIsYes) {
    const std::pair<std::string, bool> cases[] = {
        {"y", true},
        {"Y", true},
        {"n", false},
        {"", false},
        {"yy", false},
        {"\x1b", false},
        {std::string("\xFF") + "y", false},
        {"Yes", false},
    };
    for (const auto& [answer, yes] : cases) EXPECT_EQ(isYesAnswer(answer), yes) << answer;
}

TEST(Question, AskShowsTheQuestionThenReadsOneKey) {
    for (const auto& [key, yes] : {std::pair<std::string, bool>{"Y", true}, {"x", false}}) {
        headlessReset();
        ASSERT_TRUE(openScreen(1024, 768));
        auto manager = std::make_unique<Manager>();
        headlessQueueKeys(key + "z");
        const int presents = headlessPresentCount();
        EXPECT_EQ(askQuestion(*manager, "Really? Y/N"), yes);
        EXPECT_EQ(manager->messageLine, "Really? Y/N");
        EXPECT_EQ(headlessPresentCount(), presents + 1);  // the message area, redrawn once
        // The question's first letter in the message area.
        const AreaRect r = areaRect(messageArea, 1024, 768);
        bool drawn = false;
        for (int y = r.top + 8; y < r.top + 24; ++y)
            for (int x = r.left + 8; x < r.left + 16; ++x)
                drawn = drawn || getPixel(nullptr, x, y) == messageTextColour;
        EXPECT_TRUE(drawn);
        EXPECT_EQ(headlessQueuedKeys(), 1u);  // only one key is taken
    }
}

// Between its polls the wait lets the platform wait for a key: a few polls,
// not one per millisecond, and the same answer at the same time.
TEST(Question, WaitPollsOnlyWhenAKeyMayHaveCome) {
    for (const double arrives : {-1.0, 0.0, 2.5}) {
        headlessReset();
        if (arrives >= 0) headlessQueueKey("y", arrives);
        EXPECT_EQ(waitAnswerKey(), arrives >= 0 ? "y" : "") << arrives;
        EXPECT_LE(headlessKeyPolls(), 3) << arrives;
        EXPECT_NEAR(clockSeconds(), arrives >= 0 ? arrives : answerWaitSeconds, 0.002) << arrives;
    }
}
