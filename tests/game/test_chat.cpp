// The customer chat: which medal card it chooses, what it shows, and its
// closing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Entity/MedalCard.h"
#include "Entity/Permission.h"
#include "Hall/ChatDialogForm.h"
#include "stage/ui/ImageView.h"
#include "test_navmenu_support.h"

using namespace stage;
using navbar_test::NavbarTest;

namespace {

// Drives the chat dialog through its real layout and checks it from outside, by its widgets, the
// shared Player and UIManager, and the notices and sounds it sets off. A test first prepares that
// shared state, meaning the current customer, the chosen medal card and the unlocked permissions,
// and only then calls open(), which shows the dialog and runs one frame. Tests that need known
// cards call useCards() before anything else, because it ends by resetting the game state.
class ChatTest : public NavbarTest {
protected:
    // Reads the medal cards from `cardsJson` instead of the game's table.
    void useCards(const std::string& cardsJson) {
        // The file has to exist before the search paths change and the state is reset. The
        // temporary folder is listed ahead of res, so its card table is found first while layouts
        // and pictures still come from res.
        config.write("config/MedalCard.json", cardsJson);
        FileUtils::getInstance()->setSearchPaths({config.str(), std::string(PIZZERIA_SOURCE_DIR) + "/res"});
        freshGameState();
    }
    // EXPECT is used because a gtest ASSERT cannot return from a function with a result. A failed
    // creation therefore comes back as null, and callers that go on to use the pointer need their
    // own check.
    ChatDialogForm* open() {
        ChatDialogForm* chat = ChatDialogForm::createInst();
        EXPECT_NE(chat, nullptr);
        if (chat) chat->show();
        frames(1);
        return chat;
    }
    static bool chatOpen() { return UIManager::getInstance()->findForm(WINDOW_ID_CHAT_DIALOG) != nullptr; }

    services_test::TempDir config;
};

constexpr const char* kThreeCards = R"([
    {"ID": 1, "Name": "free", "Key": "Chat_Medal_1", "IsLock": 0, "Icon": "imgs/medal/medal_01.png"},
    {"ID": 2, "Name": "on offer", "Key": "Chat_Medal_2", "IsLock": 1, "Icon": "imgs/medal/medal_02.png"},
    {"ID": 3, "Name": "owned", "Key": "Chat_Medal_3", "IsLock": 1, "Icon": "imgs/medal/medal_03.png"}
])";

// Card 1 has IsLock 0 and card 3 is owned through its key, so card 2 is the one candidate left.
// Twenty seeds show that the answer does not hang on a lucky draw.
TEST_F(ChatTest, OnlyALockedCardNotOwnedIsChosen) {
    useCards(kThreeCards);
    Permission::getInstance()->unlockItemPermission("Chat_Medal_3");
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        EXPECT_EQ(ChatDialogForm::chooseMedalCard(), 2) << "seed " << seed;
    }
    Player::getInstance()->setCurrentRole(customer(1));
    ChatDialogForm* chat = open();
    EXPECT_EQ(Player::getInstance()->medalCardId(), 2);
    auto* icon = dynamic_cast<ui::ImageView*>(widget(chat, "Img_Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRenderFile(), "imgs/medal/medal_02.png");
}

// The id is set before opening, so a dialog that chose afresh would overwrite the 5. This test
// keeps the game's own card table, hence the icon is looked up there instead of being spelled out.
TEST_F(ChatTest, ACardAlreadyChosenStays) {
    Player::getInstance()->setCurrentRole(customer(2));
    Player::getInstance()->setMedalCardId(5);
    ChatDialogForm* chat = open();
    EXPECT_EQ(Player::getInstance()->medalCardId(), 5);
    auto* icon = dynamic_cast<ui::ImageView*>(widget(chat, "Img_Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRenderFile(), ItemList::getInstance()->getMedalCardById(5)->Icon);
    EXPECT_TRUE(icon->isVisible());
}

TEST_F(ChatTest, WithNoCardOnOfferNoneIsShownAndNoneIsAwarded) {
    struct Case {
        const char* what;
        std::string cards;
    };
    // With kThreeCards both locked cards become owned, leaving no candidate; with the empty list
    // the same two keys match no card.
    for (const Case& c : {Case{"all owned", kThreeCards}, Case{"empty list", "[]"}}) {
        useCards(c.cards);
        Permission::getInstance()->unlockItemPermission("Chat_Medal_2");
        Permission::getInstance()->unlockItemPermission("Chat_Medal_3");
        Player::getInstance()->setMedalCardId(0);
        Player::getInstance()->setCurrentRole(customer(1));
        ChatDialogForm* chat = open();
        ASSERT_NE(chat, nullptr) << c.what;
        EXPECT_EQ(Player::getInstance()->medalCardId(), 0) << c.what;
        EXPECT_FALSE(widget(chat, "Img_Icon")->isVisible()) << c.what;
        // The dialog is taken down and a frame run, so the next case starts without the previous
        // one on screen.
        chat->removeFromParent();
        frames(1);
    }
}

TEST_F(ChatTest, ATapAnywhereClosesItOnceAndArmsTheHint) {
    NoticeCounter guide("ENotify_ShowRoleGuid");
    Player::getInstance()->setCurrentRole(customer(3));
    ChatDialogForm* chat = open();
    advance(0.3);
    tapAt(Vec2(40, 600));
    tapAt(Vec2(900, 40));
    // The notice must wait for the closing to finish: still 0 right after both taps, then exactly
    // 1, so the second tap starts no second closing.
    EXPECT_EQ(guide.count, 0);
    advance(0.35);
    EXPECT_EQ(guide.count, 1);
    EXPECT_FALSE(chatOpen());
    EXPECT_EQ(effectCount(52), 1);
    (void)chat;
}

TEST_F(ChatTest, TheCustomerStandsMirroredInItsHolder) {
    RoleArmature* c = customer(4);
    Player::getInstance()->setCurrentRole(c);
    ChatDialogForm* chat = open();
    ui::Widget* holder = widget(chat, "Img_Role");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* figure = dynamic_cast<RoleArmature*>(holder->getChildren()[0]);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->role, c->role);
    // A negative x scale flips the figure while its size stays the same.
    EXPECT_FLOAT_EQ(figure->getScaleX(), -ChatDialogForm::kFigureScale);
    EXPECT_FLOAT_EQ(figure->getScaleY(), ChatDialogForm::kFigureScale);
    const Size s = holder->getContentSize();
    EXPECT_FLOAT_EQ(figure->getPositionX(), s.width * 0.5f * holder->getScaleX());
    EXPECT_FLOAT_EQ(figure->getPositionY(), s.height * 0.5f * holder->getScaleY());
}

TEST_F(ChatTest, TheSpeechBoxSpansTheWindow) {
    Player::getInstance()->setCurrentRole(customer(1));
    ChatDialogForm* chat = open();
    ui::Widget* box = widget(chat, "Img_BoxBg");
    ASSERT_NE(box, nullptr);
    // In a window 960 wide the box is 910 wide and the text sits at 455.
    EXPECT_FLOAT_EQ(box->getContentSize().width, chat->getWindowSize().width - 50);
    EXPECT_FLOAT_EQ(widget(chat, "Txt_Content")->getPositionX(), box->getContentSize().width / 2);
}

TEST_F(ChatTest, WithoutACustomerItStillOpensAndCloses) {
    ChatDialogForm* chat = open();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(widget(chat, "Img_Role")->getChildrenCount(), 0u);
    advance(0.3);
    tapAt(Vec2(480, 320));
    advance(0.35);
    EXPECT_FALSE(chatOpen());
}

}  // namespace
