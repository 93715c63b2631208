#pragma once
// The pieces a step has laid on the pizza picture (toppings, the herb): one
// DecorationNode each on the picture's display sprite, in placing order.
//
// The owner drags a piece through onTouch: it follows the finger; released
// on the desk it keeps its new place (its home point), released anywhere
// else it is thrown away: it jumps 200 units down while shrinking to nothing
// in 0.4 s and leaves the list. appendTo() hands what is left to the order
// in progress, in the picture's space, with each piece's scale and turn.
#include <vector>

#include "Kitchen/DecorationNode.h"

class DecoRender;

class PlacedToppings {
public:
    static constexpr float kThrowTime = 0.4f;
    static constexpr float kThrowDrop = 200.0f;
    static constexpr float kThrowJump = 20.0f;
    static constexpr int kPieceZOrder = 10;

    // A new piece of the material at `at` (the display sprite's space), on
    // the picture, selected; `onTouch` is its callback. Null (logged) when
    // the picture is missing.
    DecorationNode* place(DecoRender* picture, int type, int id, const stage::Vec2& at,
                          DecorationNode::Callback onTouch);
    // The drag of a placed piece; `desk` is where it may lie.
    void onTouch(DecorationNode* node, int event, stage::Node* desk);
    // Appends one ItemData per piece to Player's placed list.
    void appendTo(DecoRender* picture) const;
    // Every piece: ring hidden and no more touches.
    void lock();

    const std::vector<DecorationData>& pieces() const { return _pieces; }
    bool empty() const { return _pieces.empty(); }
    size_t size() const { return _pieces.size(); }

private:
    std::vector<DecorationData> _pieces;
};
