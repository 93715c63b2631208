/*
 * Stores the layout file name and log tag as bare pointers, so both strings must outlive the form;
 * seekWidget searches below the root that attachLayout sets, and answers null while there is none.
 */
#include "GUI/LayoutForm.h"

#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;

LayoutForm::LayoutForm(WINDOW_ID id, const char* layoutFile, const char* tag)
    : Form(id), _layoutFile(layoutFile), _tag(tag) {}

Node* LayoutForm::attachLayout(const char* whatFollows, int z) {
    _root = ui::LayoutReader::createNode(_layoutFile);
    if (!_root) {
        STAGE_LOG_ERROR(_tag, "cannot read %s; %s", _layoutFile, whatFollows);
        return nullptr;
    }
    addChild(_root, z);
    return _root;
}

ui::Widget* LayoutForm::seekWidget(const std::string& name) const {
    return _root ? ui::Helper::seekWidgetByName(_root, name) : nullptr;
}
