/*
 * Runs the window-washing chore in three steps: detergent brings out drops, the rag wipes off a
 * film and the drops, and the brush rubs away mud. _step picks the tool through currentTool, and
 * showStep slides it in. Drags go from onTouchTool to checkCleanCollision, which updates the
 * glass; once checkCleanFinish agrees, finishStep and hideLastStep park the tool and move to the
 * next step or the closing popup. _bStepDone and _bParking keep a step from ending twice, and the
 * hits still needed are kept in the user integer of each drop and mud widget.
 */
#include "Hall/WashWindowForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Data/ResourceManager.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "Hall/GoodJobForm.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/scene/DrawNode.h"
#include "stage/scene/RenderTexture.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "washwindow";

UIGuideForm* guide() { return UIGuideForm::current(); }

Vec2 worldPoint(Node* node) { return GTools::getInstance()->toWorldPoint(node); }
Rect worldRect(Node* node) { return GTools::getInstance()->toWorldRect(node); }

// Film left for drawing when the layout has no "Sprite_1": a brownish haze.
constexpr float kHaze[4] = {0.45f, 0.36f, 0.22f, 0.55f};

}  // namespace

// One drag helper serves three tools whose shadows have different names, so it gets a lookup
// function. The lookup reads the tool members when it is called, by which time createUI has filled
// them.
WashWindowForm::WashWindowForm()
    : LayoutForm(WINDOW_ID_WASH_WINDOW, kLayoutFile, kTag),
      _drag([this](Widget* tool) { return shadowOf(tool); }, kPickSound, kGlideHome) {}

// The eraser is never added to the node tree, so this member is what keeps it; it is let go before
// the memory clean-up is requested.
WashWindowForm::~WashWindowForm() {
    _eraser = nullptr;
    ResourceManager::getInstance()->delayClearMemory();
}

WashWindowForm* WashWindowForm::createInst() { return createAuto<WashWindowForm>(); }

bool WashWindowForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

// Gives the marker's place in the coordinates of the node's parent, ready for setPosition or
// MoveTo. Without a marker it gives the node's own position, so the move that follows leaves the
// node where it is.
Vec2 WashWindowForm::markerPosition(Node* node, Node* marker) const {
    if (!marker) return node->getPosition();
    Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(worldPoint(marker)) : worldPoint(marker);
}

void WashWindowForm::putAt(Node* node, Node* marker) const {
    if (node) node->setPosition(markerPosition(node, marker));
}

Node* WashWindowForm::shadowOf(Widget* tool) const {
    if (tool == _detergent) return tool->getChildByName("Img_Detergent_Sd");
    if (tool == _rag) return tool->getChildByName("Img_Rag_Sd");
    if (tool == _brush) return tool->getChildByName("Img_Brush_Sd");
    return nullptr;
}

// Collisions use the small panel inside the tool where there is one, so that only its working part
// cleans; otherwise the whole tool counts.
Node* WashWindowForm::collisionOf(Widget* tool) const {
    Node* area = nullptr;
    if (tool == _detergent) area = tool->getChildByName("Panel_DetergentCollision");
    if (tool == _rag) area = tool->getChildByName("Panel_RagCollision");
    if (tool == _brush) area = tool->getChildByName("Panel_BrushCollision");
    return area ? area : tool;
}

// Null for a step outside 1 to 3. showStep, hideLastStep and onTouchTool take that as nothing to
// do, which is how the chore goes quiet after the brush.
Widget* WashWindowForm::currentTool() const {
    switch (_step) {
        case 1: return _detergent;
        case 2: return _rag;
        case 3: return _brush;
        default: return nullptr;
    }
}

bool WashWindowForm::createUI() {
    if (!attachLayout("the chore is not shown")) return false;
    GTools* tools = GTools::getInstance();
    const float W = _winSize.width;

    tools->layoutScale(ui::Helper::seekWidgetByName(_root, "Img_Bg"));
    _panelBlots = ui::Helper::seekWidgetByName(_root, "Panel_Blots");
    if (Widget* window = ui::Helper::seekWidgetByName(_root, "Img_Window")) {
        // The glass (film, drops and mud) stays in the frame when a taller window moves the frame up.
        const float glassBelowFrame = _panelBlots ? window->getPositionY() - _panelBlots->getPositionY() : 0;
        tools->autoLayoutNode(window, {LayoutCode::CENTER_X_TOP});
        // The gap measured before the move is restored after it: with the frame at 600 and the
        // panel at 200 the gap is 400, so a frame moved to 700 puts the panel at 300.
        if (_panelBlots) _panelBlots->setPositionY(window->getPositionY() - glassBelowFrame);
    }
    _detergent = ui::Helper::seekWidgetByName(_root, "Img_Detergent");
    _rag = ui::Helper::seekWidgetByName(_root, "Img_Rag");
    _brush = ui::Helper::seekWidgetByName(_root, "Img_Brush");
    _dotWork = ui::Helper::seekWidgetByName(_root, "Img_Dot1");
    _dotPark = ui::Helper::seekWidgetByName(_root, "Img_Dot2");
    if (!_panelBlots || !_detergent || !_rag || !_brush) {
        STAGE_LOG_ERROR(kTag, "%s lacks the glass panel or a tool; the chore is not shown", kLayoutFile);
        return false;
    }
    _panelBlots->setPositionX((W - _panelBlots->getContentSize().width) / 2);
    // Must come before showStep, which reads this marker to find where a tool slides to.
    if (_dotWork) _dotWork->setPositionX(W / 2);

    _spray = _detergent->getChildByName("Particle_Drop");
    // The tools begin at the parking marker and closed to touch; showStep opens one at a time.
    for (Widget* tool : {_detergent, _rag, _brush}) {
        putAt(tool, _dotPark);
        tool->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { onTouchTool(sender, type); });
        tool->setTouchEnabled(false);
        if (Node* shadow = shadowOf(tool)) shadow->setLocalZOrder(-1);
    }
    if (_spray) _spray->setLocalZOrder(-1);
    if (Node* hand = ui::Helper::seekNodeByName(_root, "Img_Hand")) hand->setLocalZOrder(-1);

    for (int n = 1; n <= kDropCount; ++n) {
        auto* drop = ui::Helper::seekWidgetByName(_panelBlots, "Img_Drop" + std::to_string(n));
        if (!drop) {
            STAGE_LOG_WARN(kTag, "%s has no \"Img_Drop%d\"", kLayoutFile, n);
            continue;
        }
        if (Node* shadow = drop->getChildByName("Img_Drop_Sd")) shadow->setLocalZOrder(-1);
        drop->setVisible(false);
        drop->setOpacity(255);
        // One spray hit is enough to bring out a drop. The counter, not the visibility, tells
        // whether the drop has been hit, because the rag hides drops again later.
        drop->setUserInt(1);
        _drops.push_back(drop);
    }
    for (int n = 1; n <= kMudCount; ++n) {
        auto* mud = ui::Helper::seekWidgetByName(_panelBlots, "Img_Mud" + std::to_string(n));
        if (!mud) {
            STAGE_LOG_WARN(kTag, "%s has no \"Img_Mud%d\"", kLayoutFile, n);
            continue;
        }
        mud->setVisible(true);
        // Counts the brush hits left; checkCleanCollision also derives the mud's opacity from it.
        mud->setUserInt(kMudRubs);
        _muds.push_back(mud);
    }

    buildFilm();

    // The eraser: one solid transparent disc that replaces what it covers.
    Node* ragArea = _rag->getChildByName("Panel_RagCollision");
    const float radius = ragArea ? ragArea->getContentSize().width : 40.0f;
    _eraser = DrawNode::create(2);
    _eraser->drawSolidCircle(Vec2::ZERO, radius, 0, kEraserSegments, Color4F(0, 0, 0, 0));
    // With these factors the result is source times 1 plus destination times 0, so the transparent
    // disc overwrites the film: a pixel of alpha 140 becomes 0. Under ordinary alpha blending a
    // transparent disc would change nothing.
    _eraser->setBlendFunc(BlendFunc{GL_ONE, GL_ZERO});

    showStep();
    return true;
}

// Copies the dirt picture into a texture of the panel's size, because the rag has to erase single
// pixels. Sizes are cut to whole pixels and held at 1 or more, so an empty panel does not ask for
// a texture of size 0.
void WashWindowForm::buildFilm() {
    const Size size = _panelBlots->getContentSize();
    const int w = std::max(1, static_cast<int>(size.width));
    const int h = std::max(1, static_cast<int>(size.height));
    _film = RenderTexture::create(w, h);
    if (!_film) {
        STAGE_LOG_ERROR(kTag, "no film texture of %d x %d; the rag step ends at its first release", w, h);
        return;
    }
    if (Node* sprite = _panelBlots->getChildByName("Sprite_1")) {
        // Removing the sprite from its parent may drop the last reference to it, so this one keeps
        // it alive until it has been drawn. It has to leave the panel, or the uncleaned picture
        // would stay visible along with the film.
        RefPtr<Node> keep(sprite);
        sprite->removeFromParent();
        // Anchor and position at zero put the sprite's bottom-left corner on the texture's origin.
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(Vec2::ZERO);
        _film->begin();
        _film->draw(sprite);
        _film->end();
    } else {
        STAGE_LOG_WARN(kTag, "%s has no \"Sprite_1\"; the glass gets a plain haze", kLayoutFile);
        _film->clear(kHaze[0], kHaze[1], kHaze[2], kHaze[3]);
    }
    // The texture node is centred on its content: at the panel's middle it
    // covers the panel exactly.
    _film->setPosition(Vec2(w * 0.5f, h * 0.5f));
    _film->setName("Film");
    _panelBlots->addChild(_film, kFilmZOrder);
}

// ---------------------------------------------------------------- steps

void WashWindowForm::showStep() {
    Widget* tool = currentTool();
    if (!tool) return;
    for (Widget* other : {_detergent, _rag, _brush})
        if (other != tool) putAt(other, _dotPark);
    _bStepDone = false;
    _bParking = false;
    // The callback holds its own reference, so the tool outlives the action that uses it.
    RefPtr<Widget> held(tool);
    tool->runAction(
        Sequence::create(MoveTo::create(kToolSlideIn, markerPosition(tool, _dotWork)), CallFunc::create([this, held] {
                             // Taken on arrival, so that a released tool glides back to the
                             // working place and not to the parking place.
                             DragDrop::setHome(held.get());
                             held->setTouchEnabled(true);
                             if (_spray) _spray->setVisible(false);
                             showGuide(nullptr);
                         })));
}

void WashWindowForm::hideLastStep() {
    Widget* tool = currentTool();
    // A second call during the parking move would start another sequence and advance _step twice,
    // skipping a tool.
    if (!tool || _bParking) return;
    _bParking = true;
    RefPtr<Widget> held(tool);
    tool->runAction(
        Sequence::create(MoveTo::create(kParkTime, markerPosition(tool, _dotPark)), CallFunc::create([this, held] {
                             held->setTouchEnabled(false);
                             // A step that ends in mid-drag never handles the release, so the
                             // shadow is brought back here.
                             _drag.showShadow(held.get(), true);
                             if (_spray) _spray->setVisible(false);
                             // finished keeps the old number while _step moves on: after the
                             // detergent finished is 1 and _step is 2, so showStep brings the rag.
                             // After the brush _step is 4 and no tool is current.
                             const int finished = _step++;
                             if (finished == 1 || finished == 2) {
                                 showStep();
                             } else if (finished == 3) {
                                 GoodJobForm::open(WINDOW_ID_WASH_WINDOW, GoodJobForm::prepareTaskContinuation());
                             }
                         })));
}

// Steps 1 and 3 end during a drag and pass their tool, because onTouchTool ignores the coming
// release and would not send it home. The rag step ends after the release, with the rag already
// sent home, and passes null.
void WashWindowForm::finishStep(Widget* tool) {
    _bStepDone = true;
    cancelGuide();
    if (tool) restoreWidgetPosition(tool, kGlideHome);
    if (_spray) _spray->setVisible(false);
    addParticleOnNode(kDoneEffect, this, Vec2(_winSize.width / 2, _winSize.height / 2), 100);
    SoundManage::getInstance()->playSound(kDoneSound);
    delayExecute(this, kStepEndDelay, [this] { hideLastStep(); });
}

// ---------------------------------------------------------------- touch

void WashWindowForm::onTouchTool(Ref* sender, Widget::TouchEventType type) {
    auto* tool = dynamic_cast<Widget*>(sender);
    if (!tool || tool != currentTool()) return;
    // A finished step takes no more touches until the next tool is in place.
    if (_bStepDone || ((_step == 1 || _step == 3) && checkCleanFinish())) return;
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            cancelGuide();
            _drag.pickUp(tool);
            if (_step == 1 && _spray) _spray->setVisible(true);
            break;
        case Widget::TouchEventType::MOVED:
            _drag.follow(tool);
            if (_step == 2 && _film) {
                // Texture space is the display sprite's node space (pixels,
                // origin at the film's bottom-left corner).
                const Vec2 world = worldPoint(collisionOf(_rag));
                _eraser->setPosition(_film->getSprite()->convertToNodeSpace(world));
            }
            checkCleanCollision();
            if (!_bSoundPlaying) {
                _bSoundPlaying = true;
                SoundManage::getInstance()->playSound(_step == 1 ? kSpraySound : kScrubSound);
                scheduleOnce([this](float dt) { showSoundRepeat(dt); }, kScrubSoundGap, kScrubKey);
            }
            break;
        case Widget::TouchEventType::ENDED:
        case Widget::TouchEventType::CANCELED: {
            _drag.glideHome(this, tool);
            if (_spray) _spray->setVisible(false);
            _bSoundPlaying = false;
            const int step = _step;
            // The callback runs later, when the step may already have changed or ended. Comparing
            // with the captured number keeps an old release from ending the step that follows.
            _drag.settle(this, tool, kReleaseDelay, [this, step] {
                if (_step != step || _bStepDone) return;
                showGuide(nullptr);
                if (step == 2 && checkCleanFinish()) finishStep(nullptr);
            });
            break;
        }
    }
}

void WashWindowForm::checkCleanCollision() {
    Widget* tool = currentTool();
    if (!tool) return;
    // Measured once per move, in world coordinates, since the tool and the glass widgets have
    // different parents.
    const Rect area = worldRect(collisionOf(tool));
    switch (_step) {
        case 1:
            for (Widget* drop : _drops) {
                if (drop->isVisible() || !worldRect(drop).intersectsRect(area)) continue;
                drop->setUserInt(drop->getUserInt() - 1);
                if (drop->getUserInt() <= 0) {
                    drop->setUserInt(0);
                    drop->setVisible(true);
                    // Fully transparent before the fade starts, so the drop does not flash at full
                    // strength. The step can end while drops are still fading in, because the
                    // counters are already at 0.
                    drop->setOpacity(0);
                    drop->runAction(FadeIn::create(kDropFadeIn));
                }
            }
            if (checkCleanFinish()) finishStep(_detergent);
            break;
        case 2:
            if (_film) {
                // The film is not cleared before drawing, so the disc adds to what earlier moves
                // have wiped.
                _film->begin();
                _film->draw(_eraser.get());
                _film->end();
            }
            for (Widget* drop : _drops)
                if (drop->isVisible() && worldRect(drop).intersectsRect(area)) drop->setVisible(false);
            break;
        case 3:
            for (Widget* mud : _muds) {
                if (!mud->isVisible() || !worldRect(mud).intersectsRect(area)) continue;
                const int left = std::max(0, mud->getUserInt() - 1);
                mud->setUserInt(left);
                // The cap prevents a wrap in the 8-bit opacity: if the product were 300, the bare
                // cast would give 44 and the mud would suddenly look faint.
                mud->setOpacity(static_cast<uint8_t>(std::min(255, left * kMudOpacityStep)));
                if (left == 0) mud->setVisible(false);
            }
            for (Widget* drop : _drops)
                if (drop->isVisible() && worldRect(drop).intersectsRect(area)) drop->setVisible(false);
            if (checkCleanFinish()) {
                for (Widget* drop : _drops) drop->setVisible(false);
                finishStep(_brush);
            }
            break;
        default: break;
    }
}

// Share of film pixels with any alpha left, from 0 to 1. A faint pixel counts as much as a solid
// one: with 5000 pixels and 400 not fully transparent the result is 0.08. Without a film it is 0.
// The texture is read back on each call, which is too slow for every move.
float WashWindowForm::filmLeft() const {
    if (!_film) return 0.0f;
    // newImage hands over a reference, and adopt takes it without adding another, so the image is
    // freed on return.
    RefPtr<Image> image = RefPtr<Image>::adopt(_film->newImage(true));
    const int w = image->getWidth(), h = image->getHeight();
    if (w <= 0 || h <= 0) return 0.0f;
    const uint8_t* px = image->getData();
    size_t opaque = 0;
    // Both factors are widened first, so the product is not computed in int.
    const size_t total = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < total; ++i)
        if (px[i * 4 + 3] != 0) ++opaque;
    return static_cast<float>(static_cast<double>(opaque) / static_cast<double>(total));
}

// Not a pure test: in step 2 a true result also hides the film and the remaining drops, so the
// last scraps vanish together. Steps 1 and 3 only read the counters.
bool WashWindowForm::checkCleanFinish() {
    switch (_step) {
        case 1: return std::all_of(_drops.begin(), _drops.end(), [](Widget* d) { return d->getUserInt() <= 0; });
        case 2:
            if (filmLeft() < kFilmLeft) {
                if (_film) _film->setVisible(false);
                for (Widget* drop : _drops) drop->setVisible(false);
                return true;
            }
            return false;
        case 3: return std::all_of(_muds.begin(), _muds.end(), [](Widget* m) { return m->getUserInt() <= 0; });
        default: return true;
    }
}

void WashWindowForm::showSoundRepeat(float) { _bSoundPlaying = false; }

// ---------------------------------------------------------------- hint

void WashWindowForm::showGuide(Ref*) {
    UIGuideForm::rearmIdleHint(this, kGuideDelay, kGuideKey, [this](float dt) { onScheduleGuide(dt); });
}

void WashWindowForm::cancelGuide() { UIGuideForm::cancelIdleHint(this, kGuideKey); }

// Points from the current tool to work that is still open: the first drop not yet brought out, the
// middle of the glass, or the first mud that still shows. A finished step gives no hint, even if
// its timer was already running.
void WashWindowForm::onScheduleGuide(float) {
    UIGuideForm* overlay = guide();
    if (!overlay || _bStepDone) return;
    switch (_step) {
        case 1:
            for (Widget* drop : _drops) {
                if (!drop->isVisible()) {
                    overlay->showSlideGuide(worldPoint(_detergent), worldPoint(drop));
                    return;
                }
            }
            break;
        case 2: {
            const Size size = _panelBlots->getContentSize();
            // Half the panel's size is added to its world point to reach the middle: a 600 by 400
            // panel at (200, 100) gives (500, 300).
            overlay->showSlideGuide(worldPoint(_rag), worldPoint(_panelBlots) + Vec2(size.width / 2, size.height / 2));
            break;
        }
        case 3:
            for (Widget* mud : _muds) {
                // Mud that is rubbed out has opacity 0, since no hits left times the step is 0, so
                // the hint passes on to the next one.
                if (mud->getOpacity() != 0) {
                    overlay->showSlideGuide(worldPoint(_brush), worldPoint(mud));
                    return;
                }
            }
            break;
        default: break;
    }
}
