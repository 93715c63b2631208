#pragma once
// The ingredients of the making steps: items that add a particle effect
// each time they are used (their "OnHit").
//
// - Stream: after the class's delay a particle system starts at the render's
//   "Img_Dot_1" and moves in 1.5 s to "Img_Dot_2", then hides.
// - Burst: for each of "Img_Dot_1" and "Img_Dot_2" that exists, 0.1 s later
//   a particle system at that point, hidden 0.5 s after.
// The systems stay as hidden children of the render until the item goes.
// An animation without its points gets no effect and one log line.
#include "GUI/Item/ItemWidget.h"

class IngredientWidget : public ItemWidget {
public:
    enum class Effect { NONE, STREAM, BURST };

    static constexpr float kStreamTime = 1.5f;
    static constexpr float kBurstDelay = 0.1f;
    static constexpr float kBurstTime = 0.5f;
    static constexpr int kParticleZOrder = 1;
    static constexpr const char* kFromDot = "Img_Dot_1";
    static constexpr const char* kToDot = "Img_Dot_2";

    IngredientWidget(EGameItemType type, Effect effect, float delay, const char* particleFile);
    void onItemHit() override;

    Effect getEffect() const { return _effect; }
    const char* getParticleFile() const { return _particleFile; }

private:
    void startStream();
    void startBurst();

    Effect _effect;
    float _delay;
    const char* _particleFile;
};

class FlourWidget : public IngredientWidget {
public:
    FlourWidget() : IngredientWidget(EGameItemType_Flour, Effect::STREAM, 0.1f, "particle/effect_mianfen.plist") {}
};
class EggWidget : public IngredientWidget {
public:
    EggWidget() : IngredientWidget(EGameItemType_Egg, Effect::NONE, 0.0f, nullptr) {}
};
class MilkWidget : public IngredientWidget {
public:
    MilkWidget() : IngredientWidget(EGameItemType_Milk, Effect::STREAM, 0.1f, "particle/effect_niunai.plist") {}
};
class YeastWidget : public IngredientWidget {
public:
    YeastWidget() : IngredientWidget(EGameItemType_Yeast, Effect::STREAM, 0.1f, "particle/effect_jiaomufen.plist") {}
};
class OliveOilWidget : public IngredientWidget {
public:
    OliveOilWidget() : IngredientWidget(EGameItemType_OliveOil, Effect::STREAM, 0.5f, "particle/effect_you.plist") {}
};
class WaterWidget : public IngredientWidget {
public:
    WaterWidget() : IngredientWidget(EGameItemType_Water, Effect::STREAM, 0.5f, "particle/effect_water.plist") {}
};
class BlackPepperWidget : public IngredientWidget {
public:
    BlackPepperWidget()
        : IngredientWidget(EGameItemType_BlackPepper, Effect::BURST, 0.1f, "particle/effect_heihujiao.plist") {}
};
class SugarWidget : public IngredientWidget {
public:
    SugarWidget() : IngredientWidget(EGameItemType_Sugar, Effect::STREAM, 0.5f, "particle/effect_tang.plist") {}
};
class SaltWidget : public IngredientWidget {
public:
    SaltWidget() : IngredientWidget(EGameItemType_Salt, Effect::BURST, 0.1f, "particle/effect_yan.plist") {}
};
class CheeseWidget : public IngredientWidget {
public:
    CheeseWidget() : IngredientWidget(EGameItemType_Cheese, Effect::STREAM, 0.1f, "particle/effect_zhishi.plist") {}
};
