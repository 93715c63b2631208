/*
 * Assembles the pizza from the order in Player as a stack of layers under one unseen container,
 * then paints that container into the render texture. create() does the whole setup and the first
 * painting; later calls only alter the dough and cheese layers and paint again. The toppings are
 * read once, so pieces placed afterwards need a new picture. A material without a usable icon is
 * skipped with a warning, while a missing blank pizza makes create() return null.
 */
#include "Kitchen/DecoRender.h"

#include "Entity/FoodMaterials.h"
#include "Entity/Images.h"
#include "Entity/ItemData.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "stage/base/Log.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/ImageView.h"

using namespace stage;

namespace {

constexpr const char* kTag = "DecoRender";
constexpr int kTypeHerb = 5;
constexpr int kTypeSauce = 6;

// The picture path of a material's icon, or empty (logged) when the data lacks it.
std::string iconPath(const FoodMaterials& m, size_t index) {
    if (index >= m.Icons.size()) {
        STAGE_LOG_WARN(kTag, "Material %d has no icon %zu; left out of the pizza", m.ID, index);
        return {};
    }
    const Images* image = ItemList::getInstance()->getImagesByID(m.Icons[index]);
    if (!image || image->Path.empty()) {
        STAGE_LOG_WARN(kTag, "Material %d: icon id %d has no Images row; left out of the pizza", m.ID, m.Icons[index]);
        return {};
    }
    return image->Path;
}

// Loads a picture into a layer only when it changes (a reload costs a lookup by path).
void show(ui::ImageView* v, const char* path, const char*& current) {
    // Compares addresses, not text, which works because callers pass the class's path constants.
    // The remembered pointer starts as null, so the first call loads.
    if (current != path) v->loadTexture(path);
    current = path;
}

ui::ImageView* layer(Sprite* container, const Size& size, int z) {
    ui::ImageView* v = ui::ImageView::create();
    v->setAnchorPoint(Vec2(0.5f, 0.5f));
    v->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    container->addChild(v, z);
    return v;
}

}  // namespace

// The type is tested before the pattern, so a herb with pattern 3 gives 1, while another material
// with pattern 3 gives 2. Pattern 0, or one above 7, gives the caller's fallback.
int DecoRender::iconIndexFor(int type, int disposeType, int otherwise) {
    if (type == kTypeHerb || type == kTypeSauce) return 1;
    switch (disposeType) {
        case 1: return 3;
        case 2: return 2;
        case 3: return 2;
        case 4: return 3;
        case 5: return 9;
        case 6: return 2;
        case 7: return 3;
        default: return otherwise;
    }
}

DecoRender* DecoRender::create() {
    auto* r = new DecoRender();
    if (r->initFromPlayer()) {
        r->autorelease();
        return r;
    }
    // Not yet in the autorelease pool, so a failed object is deleted directly; the destructor
    // copes with a container that was never made.
    delete r;
    return nullptr;
}

DecoRender::~DecoRender() {
    if (_container) _container->release();
}

bool DecoRender::initFromPlayer() {
    // Loaded first just to measure the picture, since an empty size can't make a texture.
    Sprite* blank = Sprite::create(kBlankPizza);
    _size = blank ? blank->getContentSize() : Size();
    if (_size.width < 1 || _size.height < 1) {
        STAGE_LOG_ERROR(kTag, "%s is missing or empty; no pizza picture", kBlankPizza);
        return false;
    }
    _container = Sprite::create(kBlankPizza);
    if (!_container) return false;
    // The container never gets a parent to hold it, so without this reference it would be freed
    // with the autorelease pool and the next redraw() would use a dead pointer. The destructor
    // gives the reference back.
    _container->retain();
    _container->setAnchorPoint(Vec2(0.5f, 0.5f));
    _container->setPosition(Vec2(_size.width * 0.5f, _size.height * 0.5f));
    // Opacity 0 hides the container's own blank pizza; with cascading off the layers inside keep
    // their own opacity and still show.
    _container->setCascadeOpacityEnabled(false);
    _container->setOpacity(0);
    if (!initWithWidthAndHeight(static_cast<int>(_size.width), static_cast<int>(_size.height))) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));

    Player* player = Player::getInstance();
    // Stacking from below: dough 0, sauce 2, lower cheese 3, toppings 10, herbs 11, upper cheese
    // 12.
    _dough = layer(_container, _size, 0);
    _sauce = layer(_container, _size, 2);
    // The first sauce of the order decides, even if its icon is missing; then the layer stays
    // without a picture. The spread sauce uses icon 3, not the index from iconIndexFor().
    for (FoodMaterials* m : player->selFoods())
        if (m && m->Type == kTypeSauce) {
            const std::string path = iconPath(*m, 3);
            if (!path.empty()) _sauce->loadTexture(path);
            break;
        }
    // Any fermenting result other than 2 or 3 shows the raw dough. freshPizza() may replace this
    // picture later.
    show(_dough,
         player->fermentResult() == 2   ? kDoughRight
         : player->fermentResult() == 3 ? kDoughOver
                                        : kDoughRaw,
         _doughPicture);
    _cheeseLower = layer(_container, _size, 3);
    _cheeseLower->loadTexture(kCheese);
    // Both cheese layers start transparent, so the pizza has no cheese until showCheese() is
    // called.
    _cheeseLower->setOpacity(0);
    _cheeseUpper = layer(_container, _size, 12);
    show(_cheeseUpper, kCheese, _upperPicture);
    _cheeseUpper->setOpacity(0);

    // Positions, scales and rotations are taken over unchanged, as they were stored in this
    // picture's space. A piece that can't be resolved is left out without stopping the others.
    for (const ItemData* piece : player->itemDatas()) {
        if (!piece) continue;
        const FoodMaterials* m = ItemList::getInstance()->getFoodMaterialsByID(piece->_materialId);
        if (!m) {
            STAGE_LOG_WARN(kTag, "placed piece of material %d has no Material row; left out", piece->_materialId);
            continue;
        }
        const std::string path = iconPath(*m, static_cast<size_t>(iconIndexFor(m->Type, m->DisposeType)));
        if (path.empty()) continue;
        Sprite* s = Sprite::create(path);
        if (!s) continue;
        s->setAnchorPoint(Vec2(0.5f, 0.5f));
        s->setPosition(piece->_position);
        s->setScale(piece->_scale);
        s->setRotation(piece->_rotation);
        _container->addChild(s, m->Type == kTypeHerb ? 11 : 10);
    }
    redraw();
    return true;
}

void DecoRender::showCheese(int which) {
    ui::ImageView* cheese = which == 0 ? _cheeseLower : _cheeseUpper;
    // Needed besides the opacity, as freshPizza() may have hidden the layer.
    cheese->setVisible(true);
    cheese->setOpacity(255);
    redraw();
}

// Results 1 to 3 drop the lower cheese and set the upper one's opacity out of 255: 150 is about
// 59%, 80 about 31% and 200 about 78%. Result 0 sets no opacity, so cheese shows there only if
// showCheese() raised it before. Any other result leaves the layers alone.
void DecoRender::freshPizza() {
    switch (Player::getInstance()->bakeResult()) {
        case 0:
            show(_dough, kDoughRaw, _doughPicture);
            _cheeseLower->setVisible(true);
            _cheeseUpper->setVisible(true);
            break;
        case 1:
            show(_dough, kDoughUnder, _doughPicture);
            _cheeseLower->setVisible(false);
            _cheeseUpper->setVisible(true);
            _cheeseUpper->setOpacity(150);
            break;
        case 2:
            show(_dough, kDoughRight, _doughPicture);
            _cheeseLower->setVisible(false);
            show(_cheeseUpper, kCheeseBaked, _upperPicture);
            _cheeseUpper->setVisible(true);
            _cheeseUpper->setOpacity(80);
            break;
        case 3:
            show(_dough, kDoughOver, _doughPicture);
            _cheeseLower->setVisible(false);
            show(_cheeseUpper, kCheeseBurnt, _upperPicture);
            _cheeseUpper->setVisible(true);
            _cheeseUpper->setOpacity(200);
            break;
        default: break;
    }
    redraw();
}

void DecoRender::redraw() {
    // Cleared to transparent before each drawing; otherwise half-transparent cheese would be
    // painted over the earlier image and old layers would shine through.
    beginWithClear(0, 0, 0, 0);
    draw(_container);
    end();
}
