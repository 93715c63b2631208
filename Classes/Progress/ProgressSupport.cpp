/*
 * Gives the progression popups one shared way to wire a button, grey a node, set a text, find a
 * widget and change the coin balance. The functions keep no state of their own: timers run on the
 * form passed in, and the balance lives in SaveManage. Null widgets are accepted throughout, so a
 * failed lookup can be passed straight on.
 */
#include "Progress/ProgressSupport.h"

#include <climits>

#include "Data/SaveManage.h"
#include "Sound/SoundManage.h"
#include "stage/base/Log.h"
#include "stage/ui/Button.h"
#include "stage/ui/Helper.h"
#include "stage/ui/Text.h"
#include "stage/ui/TextAtlas.h"

using namespace stage;
using stage::ui::Widget;

namespace progress {

namespace {
// The lock outlasts the delay: the action runs 0.2 s after the release while touch stays off until
// 0.5 s, so a quick second tap cannot queue it twice.
constexpr float kButtonLock = 0.5f;
constexpr float kButtonDelay = 0.2f;
}  // namespace

void delayedButton(Form* form, Widget* widget, std::function<void()> action) {
    if (!form || !widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([form, widget, action = std::move(action)](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::BEGAN) {
            form->ButtonAction(widget);
            SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
        } else if (type == Widget::TouchEventType::ENDED) {
            form->delayEnableWidget(widget, kButtonLock);
            form->delayExecute(form, kButtonDelay, action);
        }
    });
}

void greyOut(Node* node) {
    if (!node) return;
    node->setCascadeColorEnabled(true);
    node->setColor(Color3B(166, 166, 166));
}

// A null widget fails all the casts and the last test, so it is skipped without a log.
void setText(Node* widget, const std::string& text, const char* tag) {
    if (auto* t = dynamic_cast<ui::Text*>(widget))
        t->setString(text);
    else if (auto* a = dynamic_cast<ui::TextAtlas*>(widget))
        a->setString(text);
    else if (auto* b = dynamic_cast<ui::Button*>(widget))
        b->setTitleText(text);
    else if (widget)
        STAGE_LOG_WARN(tag, "\"%s\" cannot show text", widget->getName().c_str());
}

Widget* need(Node* root, const char* name, const char* layoutFile, const char* tag) {
    Widget* w = root ? ui::Helper::seekWidgetByName(root, name) : nullptr;
    if (!w && root) STAGE_LOG_WARN(tag, "%s has no \"%s\"", layoutFile, name);
    return w;
}

void addCoins(int amount) {
    SaveManage* save = SaveManage::getInstance();
    // Summed in 64 bits so the clamp sees the true result: a balance of INT_MAX - 5 plus 10 is
    // stored as INT_MAX, and 5 minus 20 as 0.
    const long long sum = static_cast<long long>(save->getIntSave(SAVE_ID_INT_COIN, 0)) + amount;
    save->setIntSave(SAVE_ID_INT_COIN, static_cast<int>(sum > INT_MAX ? INT_MAX : (sum < 0 ? 0 : sum)));
}

}  // namespace progress
