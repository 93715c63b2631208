#pragma once
// The avatar dress-up (window 33), a main form of the day scene: the
// waiter's avatar, five class buttons (suit, coat, pants, hat, item), a
// board with the first six items of the chosen class, a random outfit and a
// camera button that asks for the photo ("ENotify_CapturePhoto") with every
// button hidden. "Btn_Next" and the back key lead back to the hall.
//
// Putting an item on follows the outfit rules of AvatarRender (a suit never
// with a coat or pants; a coat always with pants and pants with a coat) and
// saves the outfit. A locked item that is not owned opens the
// unlock-for-coins popup at touch-down; once bought ("ENotify_UnlockItem")
// it is put on.
//
// A class with fewer than six items shows only those (logged); a class
// with no free item gets none from the random outfit (logged).
#include <vector>

#include "GUI/Form.h"
#include "stage/ui/Widget.h"

class AvatarRender;

class ActorAvatarForm : public Form {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Avatar.csb";
    static constexpr int kClasses = 5;
    static constexpr int kBoardItems = 6;
    static constexpr int kSoundOpen = 965;
    static constexpr int kSoundCloth = 966;
    static constexpr int kSoundCapture = 53;

    static ActorAvatarForm* create();
    // The day scene's builder.
    static ActorAvatarForm* createInst() { return create(); }
    ActorAvatarForm();
    ~ActorAvatarForm() override;
    bool init() override;

    void createUI();
    void openItemBoard();
    void closeItemBoard();
    void refresh(stage::Ref* sender) override;
    void setButtonVisible(bool visible);
    void randomClickGuide();
    // The free items of a class (IsLock 0), by Index.
    std::vector<int> getUnlockItemsByClass(int classId) const;
    void playChangeClothSoundEffect();

    void onTouchGoHomeCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onTouchCaptureCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onTouchRandomCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onTouchToolsCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onTouchItemsCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    // ---- read by tests
    AvatarRender* getAvatar() const { return _avatar; }
    bool isBoardOpen() const { return _bBoardOpen; }
    int getCurrentClass() const { return _currentClass; }
    int getLastTappedId() const { return _lastTappedId; }
    stage::Node* getRoot() const { return _root; }

private:
    void randomOutfit();
    // The board's items and close button take touches only while it is open.
    void setBoardTouch(bool on);

    stage::Node* _root = nullptr;
    stage::ui::Widget* _content = nullptr;
    stage::ui::Widget* _toolsBoard = nullptr;
    stage::ui::Widget* _itemBoard = nullptr;
    stage::Node* _avatarCenter = nullptr;
    bool _bBoardOpen = false;
    int _currentClass = 0;
    AvatarRender* _avatar = nullptr;
    int _lastTappedId = 0;
};
