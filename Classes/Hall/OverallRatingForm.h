#pragma once
// The day's rating (window 65): the first four customers of the day, each
// with its picture and the stars its order earned ("x %d"; a customer sent
// away has 0). It closes on a tap on its background or on confirm, once;
// nothing follows from the closing.
//
// The customers belong to the hall, which keeps them for the whole day.
#include <vector>

#include "GUI/LayoutForm.h"

class RoleArmature;

class OverallRatingForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_OverallRating.csb";
    static constexpr int kSlotCount = 4;
    static constexpr int kZOrder = 10;

    OverallRatingForm();
    ~OverallRatingForm() override;
    static OverallRatingForm* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Adds the popup to the day scene at z 10 (the running scene when no day scene runs).
    void show();

    // The day's customers in the order they came; set before show(). Not owned.
    std::vector<RoleArmature*> _customers;
    void setCustomers(std::vector<RoleArmature*> customers) { _customers = std::move(customers); }

    bool isClosing() const { return _bClosing; }

private:
    void createUI();
    void closeRating();

    bool _bBuilt = false;
    bool _bClosing = false;
};
