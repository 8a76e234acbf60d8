// The question rule: ask in the message area, answer with one key within 3 s.
#include "manager/question.h"

#include "manager/screen_areas.h"
#include "manager/screen_geometry.h"
#include "platform/platform.h"

std::string waitAnswerKey() {
    const double start = clockSeconds();
    for (;;) {
        // The poll made once the time is up still counts.
        const bool timeUp = clockSeconds() >= start + answerWaitSeconds;
        std::string key = pollKey();
        if (!key.empty() || timeUp) return key;
    }
}

bool isYesAnswer(std::string_view answer) {
    return answer == "y" || answer == "Y";
}

bool askQuestion(Manager& manager, std::string_view question) {
    manager.messageLine = question;
    drawArea(manager, messageArea, -1);
    return isYesAnswer(waitAnswerKey());
}
