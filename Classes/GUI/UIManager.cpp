/*
 * Keeps a fixed array of form pointers, filled, read and cleared by window id. The methods that
 * take an id pass it through accept before indexing, so a refused id never touches the array,
 * while liveWindowIds walks the valid range itself.
 */
#include "GUI/UIManager.h"

#include "stage/base/Log.h"

namespace {
constexpr const char* kTag = "forms";
}  // namespace

UIManager::UIManager() {
    // The array has no initialiser, so without this loop findForm and liveWindowIds could read
    // indeterminate pointers.
    for (Form*& slot : _forms) slot = nullptr;
}

bool UIManager::accept(WINDOW_ID id, const char* operation) {
    if (isValidWindowId(id)) return true;
    if (id != WINDOW_ID_NONE)
        STAGE_LOG_ERROR(kTag, "%s: window id %d is outside 0..%d; ignored", operation, id, WINDOW_ID_COUNT - 1);
    return false;
}

Form* UIManager::createForm(WINDOW_ID id, Form* form) {
    if (!accept(id, "createForm")) return nullptr;
    _forms[id] = form;
    return form;
}

Form* UIManager::findForm(WINDOW_ID id) const {
    if (!accept(id, "findForm")) return nullptr;
    return _forms[id];
}

void UIManager::releaseForm(WINDOW_ID id, const Form* form) {
    if (!accept(id, "releaseForm")) return;
    if (_forms[id] == form) _forms[id] = nullptr;
}

void UIManager::releaseForm(WINDOW_ID id) {
    if (!accept(id, "releaseForm")) return;
    _forms[id] = nullptr;
}

std::vector<int> UIManager::liveWindowIds() const {
    std::vector<int> ids;
    for (int id = 0; id < WINDOW_ID_COUNT; ++id)
        if (_forms[id]) ids.push_back(id);
    return ids;
}
