// The one way the program asks a question: the text goes into the message
// area and a single key pressed within 3 seconds answers it.
#pragma once

#include <string>
#include <string_view>

#include "manager/manager.h"

constexpr double answerWaitSeconds = 3.0;

// Whole milliseconds, rounded up, until clockSeconds reaches the deadline; 0
// once it has. What a timed key wait gives waitForKey between its polls.
int msUntil(double deadline);
// Polls for a key again and again, the platform waiting for input between the
// polls; the key read, or "" when none arrived before the clock reached 3
// seconds after the start. A key already waiting is the answer.
std::string waitAnswerKey();
// True only for the single character "y" or "Y".
bool isYesAnswer(std::string_view answer);
// Puts the question into messageLine, redraws the message area and waits for
// the answer; true for yes. messageLine keeps the question.
bool askQuestion(Manager& manager, std::string_view question);
