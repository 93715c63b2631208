/*
 * Shows an obtained item over a darkened window until the player taps. create() stores the
 * picture, amount and callback and builds the whole popup at once, before it is in any scene;
 * show() then adds it to the running one. The sheet holds the turning light, the particles and the
 * picture, while the amount text hangs on the form itself and disappears on its own. Releasing a
 * touch on the sheet runs the callback once and then removes the form.
 */
#include "GUI/BuySuccessForm.h"

#include "GUI/PopupSupport.h"
#include "Sound/SoundManage.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "buy-success";
constexpr const char* kAmountName = "Txt_Number";

}  // namespace

BuySuccessForm* BuySuccessForm::create(const std::string& picturePath, ui::TextureResType pictureSource,
                                       float pictureScale, CloseCallback onClose, int amount) {
    BuySuccessForm* form = createAuto<BuySuccessForm>();
    if (!form) return nullptr;
    form->_picturePath = picturePath;
    form->_pictureSource = pictureSource;
    form->_pictureScale = pictureScale;
    form->_onClose = std::move(onClose);
    form->_number = amount;
    // Has to come last, since createUI reads the fields set above and does not run again when they
    // change.
    form->createUI();
    return form;
}

BuySuccessForm::BuySuccessForm() : Form(WINDOW_ID_BUY_SUCCESS) {}

BuySuccessForm::~BuySuccessForm() = default;

void BuySuccessForm::show() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        STAGE_LOG_ERROR(kTag, "no running scene to show the item-obtained popup in");
        return;
    }
    scene->addChild(this, popup::kZOrder);
}

// Searches the form's own children, which is why createUI adds the text to the form and not to the
// sheet. The result is null for an amount below 1 and again once the text has risen and removed
// itself.
ui::Text* BuySuccessForm::getAmountText() const { return dynamic_cast<ui::Text*>(getChildByName(kAmountName)); }

void BuySuccessForm::createUI() {
    const Size win = getWindowSize();
    const Vec2 centre(win.width / 2, win.height / 2);

    // A dark sheet over the window that takes every touch meant for below.
    _panel = ui::Layout::create();
    _panel->setName(popup::kPanelGame);
    _panel->setContentSize(win);
    _panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    _panel->setBackGroundColor(Color3B::BLACK);
    _panel->setBackGroundColorOpacity(kDimOpacity);
    _panel->setTouchEnabled(true);
    _panel->setSwallowTouches(true);
    _panel->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onPanelTouch(sender, type); });
    addChild(_panel);

    _light = ui::ImageView::create(kLightPicture);
    _light->setName("Img_Light");
    _light->setPosition(centre);
    // Each repeat is one full turn, so the next starts at the same angle and no jump shows.
    _light->runAction(RepeatForever::create(RotateBy::create(kLightTurnSeconds, 360)));
    _panel->addChild(_light, 0);

    addParticleOnWidget(kParticleUnlock, _panel);
    addParticleOnWidget(kParticleStars, _panel);

    _picture = ui::ImageView::create(_picturePath, _pictureSource);
    _picture->setName("Img_Icon");
    _picture->setScale(_pictureScale);
    _picture->setPosition(centre);
    // z 1 keeps the picture in front of the light at z 0.
    _panel->addChild(_picture, 1);

    // An amount of 0 or less shows the picture alone; 3 gives the text "+3".
    if (_number >= 1) {
        auto* amount = ui::Text::create("+" + std::to_string(_number), kAmountFont, kAmountFontSize);
        amount->setName(kAmountName);
        amount->setTextColor(Color4B(Color3B::YELLOW));
        amount->enableOutline(Color4B(Color3B::BLACK), 1);
        // Starts at the picture's lower edge, measured without its scale.
        amount->setPosition(Vec2(centre.x, centre.y - _picture->getContentSize().height / 2));
        // RemoveSelf must stay last in the sequence, or the text would go before it has risen. For
        // a picture 200 high in a window 960 high the rise starts at 480 - 100 = 380.
        amount->runAction(
            Sequence::create(MoveBy::create(kAmountRiseSeconds, Vec2(0, kAmountRise)), RemoveSelf::create()));
        addChild(amount, kAmountZOrder);
    }
}

void BuySuccessForm::onPanelTouch(Ref*, Widget::TouchEventType type) {
    // Only a release over the sheet closes the popup, and _bClosed makes a second one do nothing,
    // so the callback cannot run twice.
    if (type != Widget::TouchEventType::ENDED || _bClosed) return;
    _bClosed = true;
    _panel->setTouchEnabled(false);
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    // The callback may open another popup or drop the opener: stay alive.
    RefPtr<BuySuccessForm> keep(this);
    // Called while the form is still in the scene, so the callback gets a live form to work with.
    if (_onClose) _onClose(this);
    removeFromParent();
}
