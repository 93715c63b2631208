#pragma once
// The player's avatar (the hall's waiter, the dress-up screen, the medal
// list), drawn from the five saved outfit item ids, with a looping face and
// hair animation.
//
// The sprite draws nothing itself: the avatar layout "ui/Node_Avatar.csb"
// (z 1) and the hair layout "ui/Node_AvatarAnimation_Hair.csb" (z 0, behind
// the body) are its children. An item id names an `Avatar` record whose
// AniIcon is the picture drawn; 0 (or less) means none. The saved values
// are the only lasting state: every redraw reads them again.
//
// Outfit rules: a suit never shows together with a coat or pants; a coat
// never shows without pants and pants never without a coat (choosing one
// puts on the first item of the other class).
#include "stage/scene/Sprite.h"

namespace stage::ui {
class ImageView;
class Widget;
}  // namespace stage::ui

class AvatarRender : public stage::Sprite {
public:
    static constexpr const char* kAvatarLayout = "ui/Node_Avatar.csb";
    static constexpr const char* kHairLayout = "ui/Node_AvatarAnimation_Hair.csb";
    static constexpr const char* kFaceTimeline = "ui/Node_AvatarAnimation_Face.csb";
    static constexpr const char* kDefaultHat = "imgs/avatar/ani_Default_Hat.png";
    static constexpr const char* kStandClip = "stand";
    static constexpr float kAnimationDelay = 0.5f;
    // Tags of the two delayed starts on the avatar node.
    static constexpr int kFaceStartTag = 0xA7A1;
    static constexpr int kHairStartTag = 0xA7A2;
    // Picture slots: 0 default outfit, 1 suit, 2 coat, 3 pants, 4 hat, 5 item.
    static constexpr int kPictureCount = 6;

    static AvatarRender* create();

    AvatarRender() = default;
    bool init() override;
    void onEnter() override;

    void createUI();
    // Stops the face's actions; 0.5 s later runs its "stand" clip looped.
    void playActorStandAnimation();
    // The same for the hair.
    void playActorArmAnimation();
    // Reads the five ids, redraws, then saves them.
    void refreshAvatar();
    // Changes one class's item by the outfit rules, saves and redraws.
    void setAvatarItem(int classId, int id);
    void readAvatar();
    void saveAvatar();

    int suitId = 0;
    int coatId = 0;
    int pantsId = 0;
    int hatId = 0;
    int itemId = 0;

    stage::Node* getAvatarNode() const { return avatarNode; }
    stage::Node* getFaceNode() const { return faceNode; }
    stage::Node* getHairNode() const { return hairNode; }
    stage::ui::ImageView* getPicture(int slot) const;
    stage::ui::Widget* getShoePicture() const { return shoePicture; }

private:
    // Shows the picture with the item's AniIcon; an unknown id leaves it as it was.
    void showItemPicture(int slot, int itemId);
    void startTimeline(stage::Node* target, const char* layout, int tag);

    stage::Node* avatarNode = nullptr;
    stage::Node* faceNode = nullptr;
    stage::Node* hairNode = nullptr;
    stage::ui::ImageView* pictures[kPictureCount] = {};
    stage::ui::Widget* shoePicture = nullptr;
    // The hair animation was asked for: it starts again on every entry, as
    // the face does, after a removal with cleanup stopped it.
    bool _bArmAnimation = false;
};
