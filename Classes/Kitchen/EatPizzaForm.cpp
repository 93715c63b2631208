#include "Kitchen/EatPizzaForm.h"

#include <cmath>
#include <string>

#include "Data/ResourceManager.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/DragDrop.h"
#include "GUI/UIGuideForm.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Kitchen/DecoRender.h"
#include "Kitchen/MarkStarsForm.h"
#include "Kitchen/OrderScore.h"
#include "Kitchen/StepSupport.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/base/Log.h"
#include "stage/scene/ClippingNode.h"
#include "stage/scene/RenderTexture.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "eat";
constexpr const char* kStarsKey = "EatPizzaForm::stars";
constexpr const char* kCheckoutKey = "EatPizzaForm::checkout";
constexpr float kMaskAlpha = 0.1f;
// Each slice shows the whole pizza through its quarter.
constexpr const char* kMasks[EatPizzaForm::kSlices] = {"imgs/pizza/mode_1.png", "imgs/pizza/mode_2.png",
                                                       "imgs/pizza/mode_3.png", "imgs/pizza/mode_4.png"};

std::string numbered(const char* format, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, i);
    return buf;
}

// After the star marking: the checkout, 0.5 s later, if the order still has
// its customer (else the hall). Runs on the day scene: the eating screen is
// not needed and may be gone.
void toCheckout() {
    GameScene* day = GameScene::running();
    if (!day) return;
    day->scheduleOnce(
        [](float) {
            GameScene* scene = GameScene::running();
            if (!scene) return;
            if (!Player::getInstance()->currentRole()) {
                STAGE_LOG_WARN(kTag, "no customer left to pay; back to the hall");
                scene->showWinForm(WINDOW_ID_HALL);
                return;
            }
            scene->showWinForm(WINDOW_ID_CHECKOUT);
        },
        EatPizzaForm::kCheckoutDelay, kCheckoutKey);
}

// Next after the score: the bar's button away, then the star marking popup
// with the voice of the score's tier, then the checkout.
void showStarMarking(RES_SOUND_ID tierVoice) {
    GameScene* day = GameScene::running();
    if (!day) return;
    if (NavMenuForm* nav = day->getNavForm()) nav->hideNext();
    day->scheduleOnce(
        [tierVoice](float) {
            SoundManage::getInstance()->playSound(EatPizzaForm::kStarsSound);
            if (MarkStarsForm* popup = MarkStarsForm::create()) {
                popup->setCloseCallback(toCheckout);
                popup->show();
            } else {
                STAGE_LOG_WARN(kTag, "no star marking popup; on to the checkout");
                toCheckout();
            }
            if (tierVoice > 0) SoundManage::getInstance()->playSound(tierVoice);
        },
        EatPizzaForm::kStarsDelay, kStarsKey);
}

}  // namespace

EatPizzaForm::Voices EatPizzaForm::voicesOf(int roleId) {
    // Each role's block of voices, by role id.
    RES_SOUND_ID block = 0;
    switch (roleId) {
        case 1: block = 750; break;
        case 2: block = 800; break;
        case 3: block = 700; break;
        case 4: block = 850; break;
        default: return Voices{};
    }
    return Voices{block + 4, block + 6, block + 8, block + 12, block + 14, {block + 16, block + 17, block + 18}};
}

RES_SOUND_ID EatPizzaForm::either(RES_SOUND_ID first) {
    return first > 0 ? first + GTools::getInstance()->random(0, 2) : 0;
}

void EatPizzaForm::playVoice(RES_SOUND_ID id) {
    if (id > 0) SoundManage::getInstance()->playSound(id);
}

EatPizzaForm::~EatPizzaForm() { ResourceManager::getInstance()->delayClearMemory(); }

bool EatPizzaForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void EatPizzaForm::createUI() {
    _root = kitchen::loadStepLayout(kLayoutFile, kTag);
    if (_root) addChild(_root);
    _collision = _root ? ui::Helper::seekNodeByName(_root, "Panel_RoleCollision") : nullptr;
    if (!_collision) {
        // Nothing to feed: the order is scored at once so it can still end.
        if (_root) STAGE_LOG_ERROR(kTag, "%s has no \"Panel_RoleCollision\"; the order is scored at once", kLayoutFile);
        scheduleOnce([this](float) { getCustomerScore(); }, 0, kScoreKey);
        return;
    }
    GTools* tools = GTools::getInstance();
    if (Node* bg = ui::Helper::seekNodeByName(_root, "Img_Bg")) tools->layoutScale(bg);
    if (Node* desk = ui::Helper::seekNodeByName(_root, "Img_Desk")) {
        const float w = desk->getContentSize().width;
        if (w > 0) desk->setScale(_winSize.width / w);
    }
    Node* panel = ui::Helper::seekNodeByName(_root, "Panel_Role");
    if (panel) panel->setPositionX(_winSize.width * 0.5f);

    const RoleArmature* current = Player::getInstance()->currentRole();
    Role* role = current ? current->role : nullptr;
    if (!role) STAGE_LOG_WARN(kTag, "no current customer; the slices are eaten by nobody");
    _voices = voicesOf(role ? role->ID : 0);
    if (role && panel) {
        _customer = RoleArmature::create(role, 1.0f);
        if (_customer) {
            const Size size = panel->getContentSize();
            _customer->setPosition(
                Vec2(size.width * 0.5f * panel->getScaleX(), size.height * 0.5f * panel->getScaleY()));
            _customer->setScaleX(-kCustomerScale);
            _customer->setScaleY(kCustomerScale);
            panel->addChild(_customer);
            _customer->playAnimationById(ACTION_IDLE, true);
        }
    }
    createPizzaItem();
    if (_slices.empty()) {
        STAGE_LOG_ERROR(kTag, "%s has no slice panels; the order is scored at once", kLayoutFile);
        scheduleOnce([this](float) { getCustomerScore(); }, 0, kScoreKey);
        return;
    }
    showGuide();
}

void EatPizzaForm::createPizzaItem() {
    for (int i = 1; i <= kSlices; ++i) {
        if (Node* dish = ui::Helper::seekNodeByName(_root, numbered("Img_Dish%d", i)))
            dish->setPositionX(100 + (_winSize.width - 200) * 0.125f * (2 * i - 1));
        Widget* slice = ui::Helper::seekWidgetByName(_root, numbered("Panel_Pizza%d", i));
        if (!slice) {
            STAGE_LOG_WARN(kTag, "%s has no \"Panel_Pizza%d\"", kLayoutFile, i);
            continue;
        }
        slice->setTouchEnabled(true);
        DragDrop::setHome(slice);
        slice->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) {
            onTouchPizzaToCustomer(sender, static_cast<int>(type));
        });
        slice->setUserInt(kOnCounter);
        _slices.push_back(slice);

        DecoRender* picture = DecoRender::create();
        if (!picture) {
            STAGE_LOG_WARN(kTag, "no pizza picture for slice %d", i);
            continue;
        }
        picture->setPosition(Vec2::ZERO);
        picture->showCheese(0);
        picture->showCheese(1);
        picture->freshPizza();
        picture->setScale(kPictureScale);
        _pictures.push_back(picture);

        Sprite* mask = Sprite::create(kMasks[i - 1]);
        ClippingNode* clip = ClippingNode::create(mask ? static_cast<Node*>(mask) : Node::create());
        if (mask) mask->setPosition(Vec2::ZERO);
        clip->setInverted(false);
        clip->setAlphaThreshold(kMaskAlpha);
        clip->addChild(picture);
        const Size size = slice->getContentSize();
        const Vec2 middle(size.width * 0.5f * slice->getScaleX(), size.height * 0.5f * slice->getScaleY());
        // The slice is drawn through its mask once, into a texture of its
        // own: a clipping node on screen would mask again every frame. The
        // clipping node stays with the slice, hidden, holding the picture.
        const Size drawn =
            picture->getRenderSprite() ? picture->getRenderSprite()->getContentSize() * kPictureScale : Size::ZERO;
        RenderTexture* baked = drawn.width >= 1 && drawn.height >= 1
                                   ? RenderTexture::create(static_cast<int>(std::ceil(drawn.width)),
                                                           static_cast<int>(std::ceil(drawn.height)))
                                   : nullptr;
        if (baked) {
            clip->setPosition(Vec2(drawn.width * 0.5f, drawn.height * 0.5f));
            baked->beginWithClear(0, 0, 0, 0);
            baked->draw(clip);
            baked->end();
            baked->setPosition(middle);
            slice->addChild(baked);
            clip->setVisible(false);
        }
        clip->setPosition(middle);
        slice->addChild(clip);
    }
}

void EatPizzaForm::onTouchPizzaToCustomer(Ref* sender, int touchEvent) {
    auto* slice = dynamic_cast<Widget*>(sender);
    // An eaten slice answers nothing more, not even the end of its own drag.
    if (!slice || slice->getUserInt() == kEaten) return;
    static const DragDrop drag("", kPickSound, kGlideHome);
    Node* dish = slice->getParent();
    switch (static_cast<Widget::TouchEventType>(touchEvent)) {
        case Widget::TouchEventType::BEGAN:
            drag.pickUp(slice);
            if (dish) dish->setLocalZOrder(1);  // above the other dishes while held
            kitchen::cancelGuide(this, kGuideKey);
            break;
        case Widget::TouchEventType::MOVED:
            drag.follow(slice);
            if (DragDrop::hits(slice, _collision, DragDrop::Hit::TARGET_HOLDS_PIECE_POINT)) eat(slice);
            break;
        default:
            drag.glideHome(this, slice);
            if (dish) dish->setLocalZOrder(0);
            showGuide();
            delayEnableWidget(slice, kPickLock);
            break;
    }
}

void EatPizzaForm::eat(Widget* slice) {
    SoundManage::getInstance()->playSound(kEatSound);
    slice->setUserInt(kEaten);
    playRoleEatPizzaAnimation();
    slice->setTouchEnabled(false);
    slice->setVisible(false);
    restoreWidgetPosition(slice, kGlideHome);
    if (Node* dish = slice->getParent()) dish->setLocalZOrder(0);
    showGuide();
}

void EatPizzaForm::playRoleEatPizzaAnimation() {
    playVoice(either(_voices.bite));
    const bool first = GTools::getInstance()->random(0, 2) == 1;
    if (_customer) _customer->playAnimationByIDs({ACTION_BITE, first ? ACTION_CHEW_A : ACTION_CHEW_B});
    const RES_SOUND_ID chew = either(first ? _voices.chewA : _voices.chewB);
    delayExecute(this, kChewDelay, [chew] { playVoice(chew); });
    if (eatenCount() == static_cast<int>(_slices.size()))
        scheduleOnce([this](float) { getCustomerScore(); }, kScoreDelay, kScoreKey);
}

int EatPizzaForm::eatenCount() const {
    int n = 0;
    for (const Widget* s : _slices) n += s->getUserInt() == kEaten;
    return n;
}

void EatPizzaForm::getCustomerScore() {
    if (_scored) return;
    _scored = true;
    const int score = order::scoreCurrentOrder();
    const bool pleased = order::pleased(score);
    if (_customer) _customer->playAnimationById(pleased ? ACTION_PLEASED : ACTION_DISPLEASED, false);
    playVoice(either(pleased ? _voices.pleased : _voices.displeased));
    const RES_SOUND_ID tierVoice = _voices.tier[order::starTier(score)];
    GameScene* day = GameScene::running();
    if (NavMenuForm* nav = day ? day->getNavForm() : nullptr)
        nav->showNext([tierVoice] { showStarMarking(tierVoice); });
}

void EatPizzaForm::showGuide() {
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void EatPizzaForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay || !_collision) return;
    GTools* tools = GTools::getInstance();
    for (Widget* slice : _slices)
        if (slice->getUserInt() == kOnCounter) {
            overlay->showSlideGuide(tools->toWorldPoint(slice), tools->toWorldPoint(_collision));
            return;
        }
}
