#pragma once
// The draws that pick the hall's next customer from the day plan: role,
// demand (order kind), recipe and path pair.
//
// Fixed days take the demand and the recipe of the position from the plan
// and draw a role among 1 to 6 that fits (a delivery position needs a role
// of type 2, any other position a role of another type). Random days draw a
// role among 1 to 7, steer the last two positions towards delivery orders,
// take the demand from the role's type (one eat-in customer in five brings a
// medal card) and draw a recipe from the plan's pool. Within one day no two
// customers share a role, a path pair or (on random days) a recipe.
//
// Every draw is repeated until it passes, at most kMaxAttempts times: data
// that leaves no passing draw (too many customers, too few roles, recipes
// or demands) ends the day's spawning with one log line instead of hanging.
// The draws use GTools::random in a fixed order: role (with the extra draw
// of the last two random positions), the medal draw, the recipe, the path.
#include <functional>
#include <vector>

class DailyTask;
class Role;

class CustomerSpawner {
public:
    // Six path pairs: at most six customers a day.
    static constexpr int kMaxCustomers = 6;
    static constexpr int kMaxAttempts = 1000;

    // What the draws need to know of a customer already listed today.
    struct Listed {
        int roleId = 0;
        int roleType = 0;
        int model = 0;
        int inPathId = -1;
    };

    struct Draw {
        Role* role = nullptr;
        int demand = 1;
        int model = 0;
        int pathPair = 1;  // in path 2p - 1, out path 2p
        int inPathId() const { return 2 * pathPair - 1; }
        int outPathId() const { return 2 * pathPair; }
    };

    using RoleLookup = std::function<Role*(int roleId)>;

    // The customer count of a plan, capped at six (a larger count is logged).
    static int customerCount(const DailyTask& plan);

    // The next customer for position listed.size(). medalOnOffer: some
    // medal card can still be brought (a demand 2 becomes 1 otherwise).
    // False when a draw found no passing value within kMaxAttempts (logged).
    static bool draw(const DailyTask& plan, const std::vector<Listed>& listed, const RoleLookup& roles,
                     bool medalOnOffer, Draw* out);
};
