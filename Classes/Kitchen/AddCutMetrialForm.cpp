/*
 * Drives the pizza topping step as a chain of phases held in _phase. A brush pass leads to
 * sauceDone and the first cheese, cheeseSprinkled(0) starts setMetrial, and placePiece and
 * nextIngredient then loop through _toppings, with _finished as the index and _piecesLeft as the
 * count for the current dish. When the list is used up the final cheese comes, and
 * cheeseSprinkled(1) stores the toppings and offers the next step. Where a sauce, cheese or piece
 * cannot be built, the code calls the following transition directly, so the chain goes on. The
 * hint picks its gesture from the same _phase.
 */
#include "Kitchen/AddCutMetrialForm.h"

#include "Data/ResourceManager.h"
#include "Entity/FoodMaterials.h"
#include "Entity/Player.h"
#include "GUI/DragDrop.h"
#include "GUI/Item/ItemFactory.h"
#include "GUI/UIGuideForm.h"
#include "Kitchen/DecoRender.h"
#include "Kitchen/StepSupport.h"
#include "Kitchen/ToppingDesk.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "addcut";

Node* seek(Node* root, const char* name) { return ui::Helper::seekNodeByName(root, name); }

// The home point becomes `home` (parent space) and the node slides there.
void slideTo(Form* form, Node* node, const Vec2& home, float time) {
    if (!node) return;
    // The home point must be written before the slide starts, because restoreWidgetPosition moves
    // the node to the point stored in its user string.
    node->setUserString(mav::MavUtils::pointToString(home));
    form->restoreWidgetPosition(node, time);
}
}  // namespace

MaskBrush::Rule AddCutMetrialForm::rule() {
    MaskBrush::Rule r;
    r.gain = 5;
    r.loss = 1;
    r.sourceSound = 400;
    r.targetSound = 401;
    r.gateSeconds = 1.0f;
    r.stopSoundsAtRelease = false;
    r.threshold = 0.1;
    return r;
}

int AddCutMetrialForm::piecesFor(int disposeType) {
    // Slot 0 is a filler so that the cut pattern can be used as the index: pattern 2 gives 2
    // pieces, pattern 5 gives 6. Patterns outside 1 to 7 give 0, which makes setMetrial pass the
    // ingredient over.
    static constexpr int kPieces[] = {0, 5, 2, 5, 4, 6, 1, 6};
    return disposeType >= 1 && disposeType <= 7 ? kPieces[disposeType] : 0;
}

AddCutMetrialForm::AddCutMetrialForm() : Form(kWindowId), _brush(rule(), kSoundKey) {
    Player* player = Player::getInstance();
    // The pieces of an earlier visit are released; this visit places them anew.
    player->resetItemDatas();
    // The full list is kept because addSauce looks for the sauce in it, while _toppings holds only
    // types 1 to 4. Both lists hold plain pointers, so the ingredients must outlive this form.
    // Null entries are skipped.
    _chosen = player->selFoods();
    for (FoodMaterials* m : _chosen)
        if (m && m->Type >= 1 && m->Type <= 4) _toppings.push_back(m);
}

AddCutMetrialForm::~AddCutMetrialForm() { ResourceManager::getInstance()->delayClearMemory(); }

bool AddCutMetrialForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

bool AddCutMetrialForm::createUI() {
    _root = kitchen::loadDeskLayout(this, kTag);
    if (!_root) return false;
    _desk = ui::Helper::seekWidgetByName(_root, "Panel_Desk");
    _tile = ui::Helper::seekWidgetByName(_root, "Panel_Tile");
    _brushWidget = ui::Helper::seekWidgetByName(_root, "Img_Brush");
    _bowl = seek(_root, "Img_Bowl");
    _cheese = seek(_root, "Img_Cheese");
    _dot3 = seek(_root, "Img_Dot3");
    // These three are used without a null test in the later phases, so the form refuses to start
    // without them. The bowl, brush, dish and dots may be missing and are tested where they are
    // used.
    if (!_desk || !_tile || !_cheese) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"Panel_Desk\", \"Panel_Tile\" or \"Img_Cheese\"; the step is not shown",
                        kLayoutFile);
        return false;
    }
    for (const char* name : {"Img_Knife", "Panel_HandKnife"})
        if (Node* n = seek(_root, name)) n->setVisible(false);
    _dish = kitchen::placeDish(_root);
    _picture = kitchen::pictureOn(_desk);

    // The bowl and the brush wait at this x and sauceDone sends them back to it. Without the
    // marker it lies 200 units beyond the right edge: a window 1280 wide gives 1480.
    const float dotX = _dot3 ? _dot3->getPositionX() : _winSize.width + 200;
    if (_bowl) {
        // The resting place is stored now and the bowl is then moved away from it, so addSauce
        // only has to ask for the slide. With a window 1280 wide and a bowl 300 wide, the x is
        // 1280 - 150 - 35 = 1095.
        _bowl->setUserString(mav::MavUtils::pointToString(
            Vec2(_winSize.width - _bowl->getContentSize().width / 2 - kBowlInset, _bowl->getPositionY())));
        _bowl->setPositionX(dotX);
        _bowlArea = seek(_bowl, "Panel_Bowl");
    }
    Node* head = nullptr;
    if (_brushWidget) {
        // The brush rests at the same x as the bowl and keeps its own height.
        const float homeX = _bowl ? _winSize.width - _bowl->getContentSize().width / 2 - kBowlInset : dotX;
        _brushWidget->setUserString(mav::MavUtils::pointToString(Vec2(homeX, _brushWidget->getPositionY())));
        _brushWidget->setPositionX(dotX);
        _brushWidget->setTouchEnabled(true);
        head = seek(_brushWidget, "Panel_Brush");
        _brushSauce = seek(_brushWidget, "Img_BrushSauce");
        _brushWidget->addTouchEventListener([this](Ref*, Widget::TouchEventType type) { _brush.onTouch(type); });
    }
    _brush.bind(this, _brushWidget, head, _brushSauce, _bowlArea, _desk);
    _brush.onBegan = [this] { kitchen::cancelGuide(this, kGuideKey); };
    _brush.onPass = [this] {
        // Touch goes off before the wait, so the player cannot start another stroke in the 0.3
        // seconds until sauceDone and set it off a second time.
        _brushWidget->setTouchEnabled(false);
        delayExecute(this, kSauceDone, [this] { sauceDone(); });
    };
    _brush.onFail = [this] { showGuide(); };

    // The plain dough over the sauced picture, brushed away with the sauce.
    const int ferment = Player::getInstance()->fermentResult();
    // The dough brushed away must match how it fermented: result 2 takes the right dough, 3 the
    // over-fermented one, and other values the raw one.
    Sprite* dough = Sprite::create(ferment == 2   ? DecoRender::kDoughRight
                                   : ferment == 3 ? DecoRender::kDoughOver
                                                  : DecoRender::kDoughRaw);
    EraseMask& mask = _brush.mask();
    if (dough && mask.createFromSprite(dough)) {
        const Size desk = _desk->getContentSize();
        // The mask is centred on the desk at order 4, below the final cheese layer, which
        // cheeseSprinkled adds to the same desk at order 5.
        mask.attach(_desk, kMaskZOrder, Vec2(desk.width * 0.5f, desk.height * 0.5f));
    } else {
        STAGE_LOG_WARN(kTag, "no dough picture to brush the sauce on; the first release passes");
    }
    // The eraser is as large as the brush head is high, cut to a whole number: a height of 45.8
    // gives 45. Without a head it is 30.
    mask.setRadius(head ? static_cast<float>(static_cast<int>(head->getContentSize().height)) : 30.0f);

    // This must come after the mask and the node lookups. An order without a sauce runs sauceDone
    // from inside this call, and that path hides the mask and brings the cheese at once.
    addSauce();
    showGuide();
    return true;
}

void AddCutMetrialForm::addSauce() {
    // The first sauce in the list wins; a second one would be ignored.
    for (const FoodMaterials* m : _chosen)
        if (m && m->Type == kSauceType) {
            _current = m;
            break;
        }
    if (!_current || !_brushWidget) {
        // Nothing to brush: the sauce is done at once and the cheese comes.
        STAGE_LOG_INFO(kTag, "the order has no sauce; the cheese comes at once");
        if (_brushWidget) _brushWidget->setTouchEnabled(false);
        // The unbrushed dough would otherwise stay over the picture and cover the first cheese,
        // since nobody will brush it away.
        if (_brush.mask().texture()) _brush.mask().texture()->setVisible(false);
        sauceDone();
        return;
    }
    if (auto* bowl = dynamic_cast<ui::ImageView*>(_bowl)) bowl->loadTexture(kitchen::iconPicture(_current, 2, kTag));
    if (auto* tip = dynamic_cast<ui::ImageView*>(_brushSauce))
        tip->loadTexture(kitchen::iconPicture(_current, 4, kTag));
    if (_bowl) restoreWidgetPosition(_bowl, kSlide);
    restoreWidgetPosition(_brushWidget, kSlide);
}

void AddCutMetrialForm::sauceDone() {
    const float dotX = _dot3 ? _dot3->getPositionX() : _winSize.width + 200;
    if (_bowl) slideTo(this, _bowl, Vec2(dotX, _bowl->getPositionY()), kSlide);
    if (_brushWidget) slideTo(this, _brushWidget, Vec2(dotX, _brushWidget->getPositionY()), kSlide);
    // The phase must be set before addCheese. If the cheese cannot be built, addCheese runs
    // cheeseSprinkled(0) at once and the phase is already 2 on return; setting 1 afterwards would
    // turn it back.
    _phase = 1;
    addCheese(0);
    showGuide();
}

// The layout's cheese serves as a pattern and stays in place; each call works on a clone, so it
// can come twice, as kind 0 before the toppings and kind 1 after them. Every failure to build it
// goes to cheeseSprinkled(kind), as if the player had sprinkled it.
void AddCutMetrialForm::addCheese(int kind) {
    auto* layout = dynamic_cast<ui::ImageView*>(_cheese);
    Widget* clone = layout ? layout->clone() : nullptr;
    auto* image = dynamic_cast<ui::ImageView*>(clone);
    Node* parent = _cheese->getParent();
    if (!image || !parent) {
        STAGE_LOG_ERROR(kTag, "the cheese cannot be copied; the step goes on without it");
        cheeseSprinkled(kind);
        return;
    }
    image->setVisible(false);
    const Vec2 home(_winSize.width - image->getContentSize().width / 2 - kCheeseInset, _cheese->getPositionY());
    image->setUserString(mav::MavUtils::pointToString(home));
    parent->addChild(image);
    _cheeseKind = kind;
    _cheeseItem = ItemFactory::getInstance()->create(image, kCheeseItem, kCheeseItem);
    if (!_cheeseItem) {
        cheeseSprinkled(kind);
        return;
    }
    // The cheese's own target: one use, where the desk is.
    Widget* target = _desk->clone();
    target->setPosition(_desk->getPosition());
    // The tag goes on a clone because the desk itself is the target of the topping pieces and must
    // keep its own tag.
    target->setTag(1);
    _desk->getParent()->addChild(target);
    _cheeseItem->setTargetWidget(target);
    _cheeseItem->touchCallback = [this, kind](ItemWidget*) {
        kitchen::cancelGuide(this, kGuideKey);
        SoundManage::getInstance()->playSound(kTouchSound);
        // Only the final cheese locks. From its first touch the toppings are fixed, even if the
        // player lets go of the cheese before it reaches the pizza.
        if (kind == 1) lockToppings();
    };
    _cheeseItem->hitCallback = [this](ItemWidget*) {
        kitchen::cancelGuide(this, kGuideKey);
        SoundManage::getInstance()->playSound(kSprinkleSound);
    };
    _cheeseItem->hitEndCallback = [this](ItemWidget*) {
        // Moves 1 to 2 and 3 to 4. In other phases nothing changes, so a repeated call for the
        // same cheese cannot skip a phase.
        if (_phase == 1 || _phase == 3) ++_phase;
    };
    _cheeseItem->finishTriggerCallback = [this, kind](ItemWidget* item) {
        item->flyOffOnRestore = true;
        cheeseSprinkled(kind);
    };
    _cheeseItem->releaseCallback = [this](ItemWidget*) { showGuide(); };
    image->setPosition(_cheese->getPosition());
    // The clone waits unseen at the pattern's place, then appears and moves to the same point that
    // its user string holds as home.
    image->runAction(Sequence::create(DelayTime::create(kSlide), Show::create(), MoveTo::create(kSlide, home)));
}

void AddCutMetrialForm::cheeseSprinkled(int kind) {
    if (kind == 0) {
        // The hit has normally raised the phase to 2 already. This line serves the path where no
        // cheese could be built and no hit took place.
        if (_phase < 2) _phase = 2;
        if (Node* sprite = _picture ? _picture->getSprite() : nullptr) {
            Sprite* layer = Sprite::create(kCheeseLayer);
            if (layer) {
                layer->setPosition(Vec2(sprite->getContentSize().width * 0.5f, sprite->getContentSize().height * 0.5f));
                sprite->addChild(layer, kCheeseZOrder);
            }
        }
        setMetrial();
        delayExecute(this, kPieceGuide, [this] { showGuide(); });
        return;
    }
    _phase = 4;
    kitchen::cancelGuide(this, kGuideKey);
    if (Sprite* layer = Sprite::create(kCheeseLayer)) {
        const Size desk = _desk->getContentSize();
        layer->setPosition(Vec2(desk.width * 0.5f * _desk->getScaleX(), desk.height * 0.5f * _desk->getScaleY()));
        _desk->addChild(layer, kCheeseZOrder);
    }
    // A final cheese that never reached the pizza still stores the toppings.
    lockToppings();
    kitchen::offerNextStep();
}

void AddCutMetrialForm::setMetrial() {
    // Ingredients that give no pieces are passed over (logged).
    while (_finished < _toppings.size() && piecesFor(_toppings[_finished]->DisposeType) == 0) {
        STAGE_LOG_WARN(kTag, "Material %d has no cut pattern that gives pieces; it is left out",
                       _toppings[_finished]->ID);
        ++_finished;
    }
    if (_finished >= _toppings.size()) {
        // Set before addCheese for the same reason as in sauceDone: a final cheese that cannot be
        // built has the phase at 4 when the call returns, and the showGuide below then does
        // nothing.
        _phase = 3;
        _current = nullptr;
        addCheese(1);
        if (_dish) _dish->setVisible(false);
        showGuide();
        return;
    }
    _current = _toppings[_finished];
    _dishPieces.clear();
    const int count = piecesFor(_current->DisposeType);
    const std::string picture = kitchen::iconPicture(
        _current, static_cast<size_t>(DecoRender::iconIndexFor(_current->Type, _current->DisposeType)), kTag);
    GTools* tools = GTools::getInstance();
    const Size tile = _tile->getContentSize();
    for (int i = 0; i < count; ++i) {
        ui::ImageView* image = ui::ImageView::create(picture);
        image->setName(kDishPieceName);
        // The draws are tenths of the tile's size, so the pieces lie scattered near its middle. On
        // a tile 400 wide at scale 1, a draw of 4 gives x = 160.
        const float r1 = static_cast<float>(tools->random(3, 5)), r2 = static_cast<float>(tools->random(3, 5));
        image->setPosition(
            Vec2(tile.width * r1 * 0.1f * _tile->getScaleX(), tile.height * r2 * 0.1f * _tile->getScaleY()));
        _tile->addChild(image);
        ItemWidget* piece = ItemFactory::getInstance()->create(image, 0, 0);
        // A piece without an item cannot be dragged, so it is not counted; otherwise _piecesLeft
        // would never come down to 0. The count starts from 0 here because nextIngredient clears
        // it.
        if (!piece) continue;
        ++_piecesLeft;
        piece->setTargetWidget(_desk);
        piece->touchCallback = [this](ItemWidget*) { kitchen::cancelGuide(this, kGuideKey); };
        piece->finishTriggerCallback = [this](ItemWidget* item) { placePiece(item); };
        piece->releaseCallback = [this](ItemWidget*) { showGuide(); };
        _dishPieces.push_back(piece);
    }
    if (_dish) {
        _dish->setVisible(true);
        restoreWidgetPosition(_dish, kSlide);
    }
    // With no piece to drop, placePiece would never run and the step would stand still. The calls
    // nest, but each one raises _finished, so they end with the list.
    if (_piecesLeft == 0) nextIngredient();
}

void AddCutMetrialForm::placePiece(ItemWidget* piece) {
    // A placed piece never comes back to the dish to be placed again.
    piece->flyOffOnRestore = true;
    piece->setEnabled(false);
    auto it = std::find(_dishPieces.begin(), _dishPieces.end(), piece);
    // A piece no longer in the list has been placed already. Leaving here keeps it from being laid
    // twice and from lowering _piecesLeft a second time.
    if (it == _dishPieces.end() || !_current) return;
    _dishPieces.erase(it);
    SoundManage::getInstance()->playSound(kTouchSound);
    GTools* tools = GTools::getInstance();
    const Size desk = _desk->getContentSize();
    // The drop point is not used: the piece lands at a random place on the desk, by the same
    // tenths as in the dish, and the player can move it from there.
    const float r1 = static_cast<float>(tools->random(3, 5)), r2 = static_cast<float>(tools->random(3, 5));
    const Vec2 at(desk.width * r1 * 0.1f * _desk->getScaleX(), desk.height * r2 * 0.1f * _desk->getScaleY());
    _placed.place(_picture, _current->Type, _current->ID, at,
                  [this](DecorationNode* node, int event) { onTouchDecorationItemCallback(node, event); });
    if (--_piecesLeft <= 0) {
        // The dish is emptied on the next frame: this piece's own callback is still running.
        scheduleOnce([this](float) { nextIngredient(); }, 0, "AddCutMetrialForm::nextIngredient");
    }
    delayExecute(this, kPieceGuide, [this] { showGuide(); });
}

void AddCutMetrialForm::nextIngredient() {
    _piecesLeft = 0;
    ++_finished;
    // The list goes together with the images in the tile, because onScheduleGuide walks it and
    // would otherwise reach pieces that have been removed.
    _dishPieces.clear();
    _tile->removeAllChildren();
    if (_dish)
        if (Node* start = seek(_root, "Img_Dot1")) _dish->setPosition(start->getPosition());
    setMetrial();
}

void AddCutMetrialForm::onTouchDecorationItemCallback(DecorationNode* node, int event) {
    // From the final cheese on, a piece whose touch flag is off is ignored. In earlier phases the
    // flag is not looked at.
    if (_phase >= 3 && !node->_bTouchEnabled) return;
    _placed.onTouch(node, event, _desk);
}

// Runs at each touch of the final cheese and again when it is sprinkled. The pieces are locked
// before they are stored, so the stored list is not taken while they can still be moved.
void AddCutMetrialForm::lockToppings() {
    _placed.lock();
    addItemsDataToDc();
}

void AddCutMetrialForm::addItemsDataToDc() {
    // The list is replaced: touching the final cheese again stores each piece once.
    Player::getInstance()->resetItemDatas();
    _placed.appendTo(_picture);
}

void AddCutMetrialForm::showGuide() {
    // Phase 4 has no gesture left to show, so a late release or a delayed call arms nothing.
    if (_phase >= 4) return;
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void AddCutMetrialForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay) return;
    GTools* tools = GTools::getInstance();
    switch (_phase) {
        case 0:
            if (_brushWidget) {
                // With paint on the brush the hint leads to the dough; with none it leads to the
                // bowl, if the layout has one.
                Node* to = _brush.paint() != 0 ? static_cast<Node*>(_desk) : _bowlArea;
                if (to) overlay->showRoll(tools->toWorldPoint(_brushWidget), tools->toWorldPoint(to));
            }
            break;
        case 1:
        case 3:
            if (_cheeseItem && _cheeseItem->getRender() && _cheeseItem->getTargetWidget())
                overlay->showSlideGuide(tools->toWorldPoint(_cheeseItem->getRender()),
                                        tools->toWorldPoint(_cheeseItem->getTargetWidget()));
            break;
        case 2:
            // Only the first piece that can be shown is pointed at. The inner break leaves the
            // loop, the outer one the switch; an empty dish shows no hint.
            for (ItemWidget* piece : _dishPieces)
                if (piece->getRender()) {
                    overlay->showSlideGuide(tools->toWorldPoint(piece->getRender()), tools->toWorldPoint(_desk));
                    break;
                }
            break;
        default: break;
    }
}
