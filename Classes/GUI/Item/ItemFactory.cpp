/*
 * Turns an item type number into a configured widget attached to its layout image. Building goes
 * in a fixed order: construct the class, run init, hand over the row id and the pictures, and only
 * then call doWidget, which reads all of them.
 */
#include "GUI/Item/ItemFactory.h"

#include "GUI/Item/IngredientWidget.h"
#include "stage/base/Log.h"
#include "stage/ui/ImageView.h"

ItemFactory* ItemFactory::getInstance() {
    // Built on the first call; the language runs the initialiser of a local static once, even when
    // threads race for it.
    static ItemFactory* factory = [] {
        auto* f = new ItemFactory();
        f->init();
        return f;
    }();
    return factory;
}

ItemWidget* ItemFactory::construct(int type) {
    switch (type) {
        case EGameItemType_Normal: return new ItemWidget(EGameItemType_Normal);
        case EGameItemType_Flour: return new FlourWidget();
        case EGameItemType_Egg: return new EggWidget();
        case EGameItemType_Milk: return new MilkWidget();
        case EGameItemType_Yeast: return new YeastWidget();
        case EGameItemType_OliveOil: return new OliveOilWidget();
        case EGameItemType_Water: return new WaterWidget();
        case EGameItemType_BlackPepper: return new BlackPepperWidget();
        case EGameItemType_Sugar: return new SugarWidget();
        case EGameItemType_Salt: return new SaltWidget();
        case EGameItemType_Cheese: return new CheeseWidget();
        default: return nullptr;
    }
}

ItemWidget* ItemFactory::create(stage::ui::ImageView* layoutImage, int type, int itemId, const std::string& normalImage,
                                const std::string& touchImage) {
    // Without a layout image nothing is constructed, so both failures share one exit with nothing
    // to release.
    ItemWidget* widget = layoutImage ? construct(type) : nullptr;
    if (!widget) {
        stage::logAssert(__FILE__, __func__, __LINE__);
        STAGE_LOG_ERROR("item", "no item of type %d (Item row %d)%s", type, itemId,
                        layoutImage ? "" : ": no layout image");
        return nullptr;
    }
    if (!widget->init()) {
        // The widget is not in the autorelease pool yet, so its creation reference has to be
        // dropped by hand.
        widget->release();
        stage::logAssert(__FILE__, __func__, __LINE__);
        return nullptr;
    }
    widget->setItemId(itemId);
    widget->setLayoutImage(layoutImage);
    if (!normalImage.empty()) widget->setNormalImage(normalImage);
    if (!touchImage.empty()) widget->setTouchImage(touchImage);
    widget->doWidget();
    // By now doWidget has made the widget a child of the layout image.
    widget->autorelease();
    return widget;
}
