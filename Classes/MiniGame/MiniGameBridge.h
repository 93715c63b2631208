#pragma once
// The one door from the main game into the mini-game module (behind
// Form::playMiniGame): fills the module's hooks with the main game's
// services, silences the main game, pushes the module's entry scene and
// installs the result handler, which pays 50 coins for a win and, 0.1 s after
// the main game runs again, shows the reward popup on the calling form and
// calls the caller's continuation.
#include <functional>

class Form;

class MiniGameBridge {
public:
    static constexpr int kWinCoins = 50;
    static constexpr float kAfterDelay = 0.1f;
    static constexpr const char* kRewardPicture = "imgs/common/ui_reward_2.png";

    static void launch(Form* caller, bool showAdOnLeave, std::function<void()> done);
    // The result handler's work for a result (public for the tests).
    static void finish(Form* caller, int result, const std::function<void()>& done);
};
