#pragma once
// The speech popup of a customer who brings a medal card (window 37).
//
// It chooses the card the customer brings (kept in Player's `_medalCardId`
// for the end of the job), shows the card and the customer, and closes on a
// tap anywhere, posting "ENotify_ShowRoleGuid" once.
//
// The card is drawn from the cards still on offer: locked and not owned. A
// card already chosen for this customer stays. With none on offer the chat
// shows no card and the choice stays 0, so the hall awards nothing.
#include <vector>

#include "GUI/LayoutForm.h"

class MedalCard;

class ChatDialogForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_ChatDialog.csb";
    static constexpr int kZOrder = 10;
    static constexpr float kFigureScale = 0.8f;
    static constexpr int kFigureAction = 0;

    ChatDialogForm();
    ~ChatDialogForm() override;
    static ChatDialogForm* createInst();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Adds the popup to the day scene at z 10 (the running scene when no day scene runs).
    void show();

    // The cards still on offer, in file order: locked and not owned.
    static std::vector<MedalCard*> cardsOnOffer();
    // A random card on offer, or 0 when none is left.
    static int chooseMedalCard();

    bool isClosing() const { return _bClosing; }

private:
    bool createUI();
    void addCustomerFigure(stage::Node* holder);
    void closeChat();

    bool _bClosing = false;
};
