#pragma once
// What every making step shares: the layout it is built from, the way on
// through the navigation bar, and its idle hint.
#include <functional>
#include <string>

namespace stage {
class Node;
}

namespace kitchen {

// Loads the step's layout; null after one log line naming the file.
stage::Node* loadStepLayout(const char* file, const char* tag);
// Hands the navigation bar an empty continuation: its Next opens the next
// step of the chain. Nothing outside the day scene.
void offerNextStep();
// The step's 2 s idle hint under key on owner (see UIGuideForm).
constexpr float kGuideDelay = 2.0f;
void armGuide(stage::Node* owner, const std::string& key, std::function<void()> onIdle);
void cancelGuide(stage::Node* owner, const std::string& key);

}  // namespace kitchen
