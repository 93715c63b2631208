#pragma once
// One topping or herb piece placed on the pizza: what the pizza picture needs
// to draw it again.
#include <string>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

class ItemData : public stage::Ref {
public:
    // Material type -1, id 0, position (0, 0), scale 1, rotation 0.
    ItemData() = default;
    ItemData(int materialType, int materialId, const stage::Vec2& position)
        : _materialType(materialType), _materialId(materialId), _position(position) {}

    int _materialType = -1;  // the material's `Type` (shelf class)
    int _materialId = 0;     // the material's `ID`
    stage::Vec2 _position;   // in the pizza's own space
    std::string _name;       // free text
    float _scale = 1.0f;
    float _rotation = 0.0f;  // degrees, clockwise
};
