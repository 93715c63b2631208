#pragma once
// The order card (window 45): the current customer's recipe as a row of
// ingredient pictures.
//
// From the hall (`_bFromHall`): the customer stands beside the card; confirm
// starts the making steps (window 46), leave sends the customer away
// ("ENotify_denyJob"), close leaves the decision for later
// ("ENotify_ShowRoleGuid").
// From the ingredient shelf (`_bFromMaterial`): a reminder that marks each
// recipe ingredient fetched or missing; confirm only closes it.
//
// Marks: every fetched ingredient marks at most one recipe slot, so a
// recipe that asks for an ingredient twice needs it fetched twice. A slot
// with no mark shows "missing" once as many ingredients were fetched as the
// recipe has.
//
// The card builds itself when it first enters the scene; the first button
// released closes it and the others are ignored from then on.
#include <vector>

#include "GUI/LayoutForm.h"

class Model;

class MetrialListForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_MetrialList.csb";
    static constexpr int kSlotCount = 12;
    static constexpr int kZOrder = 10;
    static constexpr float kFigureDelay = 0.5f;
    static constexpr float kFigureScale = 0.8f;
    static constexpr float kFigureOffsetX = 150.0f;

    MetrialListForm();
    ~MetrialListForm() override;
    static MetrialListForm* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Adds the card to the day scene at z 10 (the running scene when no day scene runs).
    void show();
    // Fills the twelve slots from the current customer's recipe.
    void updateList();

    // Which slots of a recipe count as fetched: one entry per recipe id,
    // each fetched ingredient used for one slot at most.
    static std::vector<bool> fetchedMarks(const std::vector<int>& formula, const std::vector<int>& fetchedIds);

    bool _bFromMaterial = false;
    bool _bFromHall = false;

    const Model* getModel() const { return _model; }
    bool isClosing() const { return _bClosing; }

private:
    void createUI();
    void addCustomerFigure();
    void close(std::function<void()> after);

    const Model* _model = nullptr;  // the registry's record
    bool _bBuilt = false;
    bool _bClosing = false;
};
