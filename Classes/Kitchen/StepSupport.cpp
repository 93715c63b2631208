/*
 * Stateless helpers that put layout loading, the navigation bar and the idle hint behind single
 * calls, so the steps share one log text and one delay.
 */
#include "Kitchen/StepSupport.h"

#include "GUI/UIGuideForm.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "stage/base/Log.h"
#include "stage/ui/LayoutReader.h"

namespace kitchen {

stage::Node* loadStepLayout(const char* file, const char* tag) {
    stage::Node* root = stage::ui::LayoutReader::createNode(file);
    if (!root) STAGE_LOG_ERROR(tag, "cannot read %s; the step is not shown", file);
    return root;
}

void offerNextStep() {
    GameScene* scene = GameScene::running();
    // With no running scene or no bar this does nothing, so callers need no check of their own.
    if (NavMenuForm* nav = scene ? scene->getNavForm() : nullptr) nav->showNext(nullptr);
}

void armGuide(stage::Node* owner, const std::string& key, std::function<void()> onIdle) {
    // The timer passes a time that onIdle does not take, hence the wrapper.
    UIGuideForm::rearmIdleHint(owner, kGuideDelay, key, [onIdle = std::move(onIdle)](float) { onIdle(); });
}

void cancelGuide(stage::Node* owner, const std::string& key) { UIGuideForm::cancelIdleHint(owner, key); }

}  // namespace kitchen
