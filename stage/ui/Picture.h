#pragma once
// One picture of a widget (a file or a sprite frame), shown by a Sprite or,
// with scale-9 on, a Scale9Sprite, inside a holder node that the widget
// registers once as its renderer.
#include <string>

#include "stage/base/Ref.h"
#include "stage/scene/Node.h"
#include "stage/ui/Widget.h"

namespace stage {
class Sprite;
class Scale9Sprite;
}  // namespace stage

namespace stage::ui {

class Picture {
public:
    Picture();
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The node to register as a renderer.
    Node* holder() const { return holder_.get(); }

    // An empty name clears the picture. A missing file keeps a placeholder.
    void load(const std::string& name, TextureResType type);
    void clear() { load("", TextureResType::LOCAL); }
    const std::string& getName() const { return name_; }
    TextureResType getType() const { return type_; }
    bool isEmpty() const { return name_.empty(); }
    // A picture was named and could be loaded.
    bool hasPicture() const;

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setFlipped(bool x, bool y);

    // Natural size of the picture (zero without one).
    Size getPictureSize() const;
    // Places the picture centred in a box of `box` size (widget space, from
    // its bottom-left); stretch: fill the box, else keep the natural size.
    void fit(const Size& box, bool stretch);
    // The drawing node (Sprite or Scale9Sprite), or null.
    Node* getRenderer() const;

    void copyFrom(const Picture& other);

private:
    void rebuild();

    RefPtr<Node> holder_;
    RefPtr<Sprite> sprite_;
    RefPtr<Scale9Sprite> scale9Sprite_;
    std::string name_;
    TextureResType type_ = TextureResType::LOCAL;
    bool scale9_ = false;
    Rect capInsets_;
    bool flipX_ = false, flipY_ = false;
    Size box_;
    bool stretch_ = false;
};

}  // namespace stage::ui
