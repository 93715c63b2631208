#pragma once
// An off-screen picture that node trees are drawn into.
//
// The texture is w x h pixels (whole numbers), RGBA8888, transparent when
// made. Between begin() and end(), draw(node) (or node->visit(ctx(), ...))
// draws a tree into it with texture space as the world: (0, 0) the
// bottom-left pixel corner, one unit per pixel, y up; the tree's own
// parents do not matter.
//
// The node shows the texture through its display sprite (a child of the
// node, centred: the node's anchor is its centre and its content size the
// texture's size). The sprite's node space is texture space, and it takes
// children of its own.
#include <functional>
#include <string>

#include "stage/base/Color.h"
#include "stage/scene/Node.h"

namespace stage {

class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    enum class Format { PNG, JPEG };

    // Null (logged) for sizes below 1 or above 8192.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool initWithWidthAndHeight(int width, int height);

    // Starts drawing; beginWithClear first fills with the colour (0..1).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Fills the whole texture (0..1 straight colour), inside or outside begin/end.
    void clear(float r, float g, float b, float a);
    // Visits n into the texture (attached anywhere or not at all). Outside
    // begin/end it draws all the same.
    void draw(Node* n);
    void end();
    bool isDrawing() const { return ctx_ != nullptr; }
    // The context while drawing (null otherwise).
    RenderContext* ctx() const { return ctx_; }

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }
    int getPixelsWide() const;
    int getPixelsHigh() const;

    // Straight RGBA copy; flipImage true: rows from the top (as shown), false:
    // rows from the bottom. The caller owns one reference (release it).
    Image* newImage(bool flipImage = true) const;
    // Pixels with an alpha above 0 inside the rectangle of texture space
    // (y up), whole pixels whose centre lies in it; no copy is made, so a
    // caller can keep a running count of what is left around each change.
    size_t countPixelsWithAlpha(const Rect& textureRect) const;
    size_t countPixelsWithAlpha() const;

    // Writes under the writable folder (fileName relative to it). JPEG never
    // has alpha; PNG keeps it when isRGBA. The write happens at once; the
    // callback runs on the game thread at the next frame with the full path
    // and whether the write succeeded. Returns false (callback still
    // called, with false) when the name is empty.
    bool saveToFile(const std::string& fileName, Format format, bool isRGBA = true,
                    std::function<void(RenderTexture*, const std::string& fullPath, bool ok)> callback = nullptr);
    // Format from the extension (".jpg"/".jpeg" JPEG, else PNG).
    bool saveToFile(const std::string& fileName, bool isRGBA = true,
                    std::function<void(RenderTexture*, const std::string& fullPath, bool ok)> callback = nullptr);

    void visit(RenderContext& ctx, const AffineTransform& parentToWorld) override;
    uint64_t drawStamp() const override;

    RenderTexture() = default;

private:
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // child
    RenderContext* ctx_ = nullptr;  // while drawing
};

}  // namespace stage
