#include "GameState.h"

#include "Data/JsonReader.h"
#include "Data/ResourceManager.h"
#include "Entity/AniList.h"
#include "Entity/ItemList.h"
#include "Entity/MessageList.h"
#include "Entity/PathList.h"
#include "Entity/Player.h"
#include "Entity/RoleActionList.h"
#include "Entity/RoleList.h"
#include "Entity/SoundList.h"
#include "GUI/UIManager.h"
#include "Hall/GameScene.h"
#include "MiniGame/MiniGTools.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/anim/SkeletonData.h"

void resetGameState() {
    // Configuration: every registry is read again on its next use.
    ItemList::destroyInstance();
    SoundList::destroyInstance();
    MessageList::destroyInstance();
    AniList::destroyInstance();
    RoleList::destroyInstance();
    RoleActionList::destroyInstance();
    PathList::destroyInstance();
    ResourceManager::destroyInstance();
    JsonReader::getInstance()->clear();
    stage::SkeletonData::purgeCache();

    // Managers of the running game.
    UIManager::destroyInstance();
    SoundManage::destroyInstance();
    MavSDK::setVideoFailedPresenter(nullptr);
    GameScene::resetMainFormBuilders();
    // Its result callback keeps the form that started a mini-game alive.
    MiniGTools::getInstance()->clearHooks();
    GTools::getInstance()->resetAdPacing();

    // The order in progress, the level progress included.
    Player* player = Player::getInstance();
    player->reset();
    player->setLevelPercent(0);
}
