/*
 * Owns the node that draws a widget's picture and replaces it when the name or the scale-9 mode
 * changes. The holder stays the same throughout, so a widget can register it once. At most one of
 * sprite_ and scale9Sprite_ is set. Flip, cap insets, box and stretch mode are remembered here, so
 * rebuild can give them to each new node.
 */
#include "stage/ui/Picture.h"

#include "stage/scene/Scale9Sprite.h"
#include "stage/scene/Sprite.h"

namespace stage::ui {

Picture::Picture() : holder_(Node::create()) {
    // Lets the opacity and colour set on the holder reach the sprite inside it.
    holder_->setCascadeOpacityEnabled(true);
    holder_->setCascadeColorEnabled(true);
}

Picture::~Picture() = default;

void Picture::load(const std::string& name, TextureResType type) {
    name_ = name;
    type_ = type;
    rebuild();
}

void Picture::rebuild() {
    if (sprite_) holder_->removeChild(sprite_);
    if (scale9Sprite_) holder_->removeChild(scale9Sprite_);
    sprite_ = nullptr;
    scale9Sprite_ = nullptr;
    if (name_.empty()) return;
    if (scale9_) {
        scale9Sprite_ = type_ == TextureResType::PLIST ? Scale9Sprite::createWithSpriteFrameName(name_, capInsets_)
                                                       : Scale9Sprite::create(name_, capInsets_);
        if (scale9Sprite_) {
            scale9Sprite_->setFlippedX(flipX_);
            scale9Sprite_->setFlippedY(flipY_);
            holder_->addChild(scale9Sprite_);
        }
    } else {
        sprite_ = type_ == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name_) : Sprite::create(name_);
        if (sprite_) {
            sprite_->setFlippedX(flipX_);
            sprite_->setFlippedY(flipY_);
            holder_->addChild(sprite_);
        }
    }
    // A new node knows nothing of the last box, so it is fitted again.
    fit(box_, stretch_);
}

bool Picture::hasPicture() const {
    if (sprite_) return sprite_->hasPicture();
    if (scale9Sprite_) return scale9Sprite_->hasPicture();
    return false;
}

void Picture::setScale9Enabled(bool on) {
    if (on == scale9_) return;
    scale9_ = on;
    rebuild();
}

void Picture::setCapInsets(const Rect& insets) {
    // Kept even while scale-9 is off, for the node built when it is switched on.
    capInsets_ = insets;
    if (scale9Sprite_) {
        scale9Sprite_->setCapInsets(insets);
        fit(box_, stretch_);
    }
}

void Picture::setFlipped(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
    if (sprite_) {
        sprite_->setFlippedX(x);
        sprite_->setFlippedY(y);
    }
    if (scale9Sprite_) {
        scale9Sprite_->setFlippedX(x);
        scale9Sprite_->setFlippedY(y);
    }
}

Size Picture::getPictureSize() const {
    // A placeholder counts as no picture; its own size is just the box that fit gave it.
    if (!hasPicture()) return Size::ZERO;
    if (sprite_) return sprite_->getContentSize();
    return scale9Sprite_->getOriginalSize();
}

Node* Picture::getRenderer() const {
    if (sprite_) return sprite_.get();
    return scale9Sprite_.get();
}

void Picture::fit(const Size& box, bool stretch) {
    box_ = box;
    stretch_ = stretch;
    const Vec2 centre(box.width / 2, box.height / 2);
    if (sprite_) {
        sprite_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        sprite_->setPosition(centre);
        const Size pic = sprite_->hasPicture() ? sprite_->getContentSize() : Size::ZERO;
        if (!sprite_->hasPicture()) {
            // The placeholder shows at the widget's size.
            sprite_->setContentSize(box);
            sprite_->setScale(1);
        } else if (stretch && pic.width > 0 && pic.height > 0) {
            // A 100 x 100 picture in a 200 x 50 box is scaled by 2 and 0.5. The check above avoids
            // dividing by zero.
            sprite_->setScale(box.width / pic.width, box.height / pic.height);
        } else {
            sprite_->setScale(1);
        }
    }
    if (scale9Sprite_) {
        scale9Sprite_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        scale9Sprite_->setPosition(centre);
        // Resized rather than scaled, so the caps are not stretched along with the middle.
        scale9Sprite_->setContentSize(stretch || !scale9Sprite_->hasPicture() ? box : scale9Sprite_->getOriginalSize());
    }
}

void Picture::copyFrom(const Picture& other) {
    name_ = other.name_;
    type_ = other.type_;
    scale9_ = other.scale9_;
    capInsets_ = other.capInsets_;
    flipX_ = other.flipX_;
    flipY_ = other.flipY_;
    box_ = other.box_;
    stretch_ = other.stretch_;
    // Builds separate nodes under this picture's own holder, and comes last because it reads all
    // the fields above.
    rebuild();
}

}  // namespace stage::ui
