// The question rule: ask in the message area, answer with one key within 3 s.
#include "manager/question.h"

#include <algorithm>
#include <cmath>

#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/platform.h"

int msUntil(double deadline) {
    const double left = (deadline - clockSeconds()) * 1000.0;
    return left > 0 ? static_cast<int>(std::ceil(std::min(left, 1e9))) : 0;
}

std::string waitAnswerKey() {
    const double start = clockSeconds();
    for (;;) {
        // The poll made once the time is up still counts.
        const bool timeUp = clockSeconds() >= start + answerWaitSeconds;
        std::string key = pollKey();
        if (!key.empty() || timeUp) return key;
        waitForKey(msUntil(start + answerWaitSeconds));
    }
}

bool isYesAnswer(std::string_view answer) { return answer == "y" || answer == "Y"; }

bool askQuestion(Manager& manager, std::string_view question) {
    manager.messageLine = question;
    drawArea(manager, messageArea, -1);
    return isYesAnswer(waitAnswerKey());
}
