#pragma once
// The registry of live forms by window id: one slot per id (0 to 76). A
// form enters its slot when it is constructed and leaves it when it is
// destroyed; the registry does not own the forms.
//
// Ids outside 0..76 are refused: -1 silently (the "no window" id), any other
// with one log line; lookups of them give null.
//
// Two live forms under one id (37 and 69 are shared): the later one holds
// the slot. A form leaving the registry empties the slot only when the slot
// still holds that form, so destroying the earlier of a pair leaves the
// later one findable.
#include <vector>

#include "GUI/WindowId.h"
#include "Utils/Singleton.h"
#include "stage/base/Ref.h"

class Form;

class UIManager : public mav::Singleton<UIManager, stage::Ref> {
public:
    // Puts form in the slot of id (replacing what was there) and returns it;
    // null for a refused id.
    Form* createForm(WINDOW_ID id, Form* form);
    // The form in the slot of id, or null.
    Form* findForm(WINDOW_ID id) const;
    // Empties the slot of id when it holds form.
    void releaseForm(WINDOW_ID id, const Form* form);
    // Empties the slot of id, whoever is registered there.
    void releaseForm(WINDOW_ID id);

    // Ids whose slot holds a form, ascending (scene dumps).
    std::vector<int> liveWindowIds() const;

private:
    friend class mav::Singleton<UIManager, stage::Ref>;
    UIManager();
    static bool accept(WINDOW_ID id, const char* operation);

    Form* _forms[WINDOW_ID_COUNT];
};
