#pragma once
// The rules that close an order, in one place: how many stars the pizza
// earns, what the customer pays, and which voice tier the stars give. The
// serving screens (eating, the delivery game, the star marking, the
// checkout, the result popup) read these, never a copy.
#include <vector>

class FoodMaterials;
class Model;

namespace order {

constexpr int kBestScore = 10;

// The order score: 10, less 1 for each recipe entry with no chosen
// ingredient to match it (each chosen ingredient matches one entry only), 1
// for a fermentation that is not right and 1 for a bake that is not right.
// Chosen ingredients the recipe does not use cost nothing. A missing recipe
// counts as one without ingredients. Never below 0: a poor pizza earns no
// stars, it does not take stars away.
int scoreOf(const Model* recipe, const std::vector<FoodMaterials*>& chosen, int fermentResult, int bakeResult);

// What the customer pays: the chosen ingredients' Profit (used by the recipe
// or not), times 1.5 for 9 stars or more and 0.8 below 5, truncated.
int priceOf(const std::vector<FoodMaterials*>& chosen, int stars);

// The voice tier of a score: 0 below 5, 1 for 5 to 7, 2 for 8 or more.
int starTier(int score);
// The customer is pleased from 5 stars on.
inline bool pleased(int score) { return score >= 5; }

// Scores the order in progress (`Player`'s current customer, chosen
// ingredients and oven results), writes the stars to the customer and adds
// them to the saved star total. Returns the score; 0 without a customer.
int scoreCurrentOrder();

}  // namespace order
