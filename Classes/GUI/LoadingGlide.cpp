/*
 * Drives a loading bar from its marker: an action moves the marker while a frame timer on the form
 * turns the marker's x into the bar's percentage. layOut gathers the widgets into a small value
 * object, and start hands the timer a copy, so a temporary will do. onFull comes from the timer
 * and onEnd from the marker's action.
 */
#include "GUI/LoadingGlide.h"

#include <string>
#include <utility>

#include "GUI/Form.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/Widget.h"

using namespace stage;

LoadingGlide LoadingGlide::layOut(Node* root) {
    LoadingGlide parts;
    parts.root = root;
    if (!root) return parts;
    GTools* tools = GTools::getInstance();
    tools->layoutScale(ui::seekWidgetByName(root, "Img_Bg"));
    parts.panel = ui::seekWidgetByName(root, "Img_Bg_Loading");
    tools->autoLayoutNode(parts.panel, {LayoutCode::CENTER});
    parts.bar =
        dynamic_cast<ui::LoadingBar*>(parts.panel ? ui::seekWidgetByName(parts.panel, "Loadbar_Loading") : nullptr);
    parts.marker = parts.bar ? ui::seekWidgetByName(parts.bar, "Img_Current_Percent") : nullptr;
    return parts;
}

// With a width of 400 and the marker at x 100 this gives 25. A zero width gives 100, so start's
// timer ends on its first tick.
float LoadingGlide::share() const {
    const float width = bar ? bar->getContentSize().width : 0.0f;
    return width > 0 && marker ? marker->getPositionX() / width * 100.0f : 100.0f;
}

void LoadingGlide::start(Form* form, float seconds, const char* frameKey, std::function<void()> onFull,
                         std::function<void()> onEnd, const char* layoutFile, const char* tag) const {
    if (!form) return;
    if (!bar || !marker) {
        if (root) STAGE_LOG_ERROR(tag, "%s has no Loadbar_Loading with Img_Current_Percent", layoutFile);
        // The form carries the delay because there may be no marker to run it; onFull is not
        // called on this path.
        form->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(onEnd))));
        return;
    }
    // The share is x / width: a marker laid out elsewhere would end the bar
    // early or never, so it starts at the left end.
    marker->setPositionX(0);
    bar->setPercent(0);
    const LoadingGlide parts = *this;
    const std::string key = frameKey;
    form->schedule(
        [form, parts, key, onFull = std::move(onFull)](float) {
            parts.bar->setPercent(parts.share());
            if (parts.bar->getPercent() < 100.0f) return;
            // Copies: stopping the timer drops this callback and what it holds.
            const std::string timer = key;
            const std::function<void()> full = onFull;
            form->unschedule(timer);
            if (full) full();
        },
        key);
    // Moving from 0 by the full width brings the marker to a share of 100, the value the timer
    // waits for.
    marker->runAction(Sequence::create(MoveBy::create(seconds, Vec2(bar->getContentSize().width, 0)),
                                       CallFunc::create(std::move(onEnd))));
}
