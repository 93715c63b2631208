#pragma once
// The erase mask of the rubbing steps (the mould's mark, the egg wash, the
// sauce; the window's film too): a picture drawn once into a render texture
// that lies over the dough. Erasers, transparent solid discs drawn with the
// replace blend, clear its pixels where the tool passes; the share of pixels
// still not transparent decides when the step is done.
//
// Space: "mask space" is the node space of the texture's display sprite,
// that is texture space: (0, 0) the picture's lower-left corner, (w, h) its
// upper-right one, one unit per pixel.
//
// Erasers: a pool that grows to the largest number one move has needed and
// never shrinks; a move places pool entries from the start (placeEraser,
// addDrawNodeAt, placeAlong) and stamp() draws the placed ones in one pass.
// Single-eraser users place entry 0 and stamp it on every move.
//
// What is left is counted once when the picture is drawn and then kept up
// to date around each stamp (the pixels under the stamped discs are counted
// before and after), so the share costs nothing per move and equals a full
// count of the texture.
//
// A mask that could not be made (no picture, a size below one pixel) has
// nothing left: the first coverage test passes, so the step can be ended.
#include <cstddef>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/scene/DrawNode.h"
#include "stage/scene/RenderTexture.h"

class EraseMask {
public:
    static constexpr unsigned kEraserSegments = 20;
    // A move places one eraser per this many units of its length.
    static constexpr int kEraserSpacing = 15;

    EraseMask() = default;
    ~EraseMask();
    EraseMask(const EraseMask&) = delete;
    EraseMask& operator=(const EraseMask&) = delete;

    // Takes `picture` out of its parent, sets its anchor and position to
    // (0, 0) and draws it once into a new texture of w x h pixels. A null
    // picture leaves the texture clear. False (nothing made) for a size
    // below 1 or too large.
    bool create(stage::Node* picture, int w, int h);
    // The picture's own content size, truncated, gives the texture's size.
    bool createFromSprite(stage::Node* sprite);
    // Adds the texture to parent at z, centred on position (parent space).
    void attach(stage::Node* parent, int z, const stage::Vec2& position);
    // The rubbing steps' placement: the mask sprite, a child of `panel`,
    // becomes the texture, added to the panel at z at (panel width x 0.5 x
    // panel x scale, panel height x 0.5 x panel y scale).
    bool buildOnPanel(stage::Node* sprite, stage::Node* panel, int z);

    stage::RenderTexture* texture() const { return _texture.get(); }
    bool isReady() const { return _texture != nullptr; }
    int width() const { return _w; }
    int height() const { return _h; }

    // ---- erasers
    // Radius of every eraser (existing ones are redrawn).
    void setRadius(float radius);
    float radius() const { return _radius; }
    // A world point in mask space ((0, 0) without a texture).
    stage::Vec2 toMaskSpace(const stage::Vec2& world) const;
    // Starts a move: no eraser placed.
    void beginMove() { _used = 0; }
    // Starts a drag: no eraser placed and no previous point.
    void resetTrail();
    // Places the next pool entry at p, making a new eraser when every entry
    // is taken.
    void addDrawNodeAt(const stage::Vec2& p);
    // Single eraser: entry 0 at p, nothing else placed.
    void placeEraser(const stage::Vec2& p);
    // A move to p: from the previous point, one eraser per 15 units, both
    // ends included (n = (trunc(d) + 14) / 15 gives n + 1 erasers); none
    // when trunc(d) is 0; one at p when there is no previous point. Then p
    // becomes the previous point. (0, 0) means "no previous point".
    void placeAlong(const stage::Vec2& p);
    const stage::Vec2& previousPoint() const { return _previous; }
    // Draws the placed erasers into the texture in one pass.
    void stamp();
    int placedCount() const { return _used; }
    size_t poolSize() const { return _pool.size(); }
    stage::DrawNode* eraser(size_t i) const;

    // ---- what is left
    // Pixels with an alpha above 0, kept up to date.
    size_t pixelsLeft() const { return _left; }
    size_t pixelsTotal() const { return static_cast<size_t>(_w) * static_cast<size_t>(_h); }
    // pixelsLeft / pixelsTotal in single precision; 0 without a texture.
    float shareLeft() const;
    // The same count made by reading the whole texture back (the reference
    // the running count is checked against).
    size_t countPixelsLeft() const;
    // The coverage test: below the threshold the texture is hidden and the
    // test passes.
    bool passes(double threshold);

private:
    stage::DrawNode* makeEraser() const;

    stage::RefPtr<stage::RenderTexture> _texture;
    std::vector<stage::RefPtr<stage::DrawNode>> _pool;
    int _used = 0;
    int _w = 0, _h = 0;
    float _radius = 1;
    stage::Vec2 _previous;
    size_t _left = 0;
};
