/*
 * Picks one customer by trial: a random value is drawn, checked against the customers already
 * listed, and drawn again on a clash until the attempts run out. Fixed and random days take
 * separate branches for role, demand and recipe, then share the path draw and the medal check.
 * Nothing is remembered between calls, so the caller must add each accepted customer to the list
 * before asking for the next. The output is written only on success; a failed draw leaves it
 * untouched.
 */
#include "Hall/CustomerSpawner.h"

#include <algorithm>

#include "Entity/DailyTask.h"
#include "Entity/Role.h"
#include "Utils/GTools.h"
#include "stage/base/Log.h"

namespace {
constexpr const char* kTag = "spawner";
}

// Clamps to 0 through kMaxCustomers: 8 gives 6 and -2 gives 0. draw calls this too, so an
// oversized plan is logged again for each customer.
int CustomerSpawner::customerCount(const DailyTask& plan) {
    if (plan.CustomerCount > kMaxCustomers) {
        STAGE_LOG_ERROR(kTag, "day plan %d asks for %d customers; a day holds at most %d", plan.ID, plan.CustomerCount,
                        kMaxCustomers);
        return kMaxCustomers;
    }
    return std::max(plan.CustomerCount, 0);
}

bool CustomerSpawner::draw(const DailyTask& plan, const std::vector<Listed>& listed, const RoleLookup& roles,
                           bool medalOnOffer, Draw* out) {
    GTools* tools = GTools::getInstance();
    const int n = static_cast<int>(listed.size());
    const int count = customerCount(plan);
    auto roleListed = [&](int id) {
        return std::any_of(listed.begin(), listed.end(), [id](const Listed& l) { return l.roleId == id; });
    };

    Draw result;
    bool found = false;
    if (!plan.IsRandom) {
        // n is the zero-based position of the new customer, so both lists need more than n
        // entries: with three demands, the fourth customer (n = 3) fails here.
        if (n >= static_cast<int>(plan.Demands.size()) || n >= static_cast<int>(plan.Models.size())) {
            STAGE_LOG_ERROR(kTag, "day plan %d has no demand or recipe for customer %d; no more customers today",
                            plan.ID, n + 1);
            return false;
        }
        const int d = plan.Demands[static_cast<size_t>(n)];
        for (int attempt = 0; attempt < kMaxAttempts && !found; ++attempt) {
            const int r = tools->random(1, 6);
            Role* role = roles ? roles(r) : nullptr;
            // The two tests must agree: demand 3 with an eat-in role gives true != false and is
            // refused, as is demand 1 with a delivery role. An unknown role just costs an attempt.
            if (!role || (d == 3) != (role->Type == E_ROLE_TYPE_DELIVERY) || roleListed(r)) continue;
            result.role = role;
            found = true;
        }
        if (!found) {
            STAGE_LOG_ERROR(kTag, "day plan %d: no free role fits customer %d (demand %d); no more customers today",
                            plan.ID, n + 1, d);
            return false;
        }
        // A demand outside 1 to 3 becomes 1. The role already fits, because any value other than 3
        // was matched with a role that does not deliver.
        result.demand = (d >= 1 && d <= 3) ? d : 1;
        result.model = plan.Models[static_cast<size_t>(n)];
    } else {
        const int deliveries = static_cast<int>(std::count_if(
            listed.begin(), listed.end(), [](const Listed& l) { return l.roleType == E_ROLE_TYPE_DELIVERY; }));
        // With six customers this holds for n = 4 and 5; with one or two customers it holds from
        // the start.
        const bool lastTwo = n >= count - 2;
        for (int attempt = 0; attempt < kMaxAttempts && !found; ++attempt) {
            const int r = tools->random(1, 7);
            Role* role = roles ? roles(r) : nullptr;
            const int type = role ? role->Type : 0;
            bool refused = false;
            if (lastTwo) {
                // Two deliveries bar a third. With one, another passes only when the extra draw is
                // 0. With none, eat-in roles are refused.
                if (deliveries >= 2) {
                    refused = type == E_ROLE_TYPE_DELIVERY;
                } else if (deliveries == 1) {
                    const int extra = tools->random(0, 5);
                    refused = extra >= 1 && type == E_ROLE_TYPE_DELIVERY;
                } else {
                    refused = type == E_ROLE_TYPE_EAT_IN;
                }
            }
            if (!role || roleListed(r)) refused = true;
            if (refused) continue;
            result.role = role;
            found = true;
        }
        if (!found) {
            STAGE_LOG_ERROR(kTag, "day plan %d: no free role fits customer %d; no more customers today", plan.ID,
                            n + 1);
            return false;
        }
        if (result.role->Type == E_ROLE_TYPE_EAT_IN)
            result.demand = tools->random(0, 5) == 0 ? 2 : 1;
        else if (result.role->Type == E_ROLE_TYPE_DELIVERY)
            result.demand = 3;
        else
            result.demand = 1;

        found = false;
        if (!plan.Models.empty()) {
            const int size = static_cast<int>(plan.Models.size());
            for (int attempt = 0; attempt < kMaxAttempts && !found; ++attempt) {
                const int m = plan.Models[static_cast<size_t>(tools->random(0, size))];
                // The recipe number is compared, not its place in the pool, so a recipe entered
                // twice in the plan is still served once.
                if (std::any_of(listed.begin(), listed.end(), [m](const Listed& l) { return l.model == m; })) continue;
                result.model = m;
                found = true;
            }
        }
        if (!found) {
            STAGE_LOG_ERROR(kTag, "day plan %d: no unused recipe left for customer %d; no more customers today",
                            plan.ID, n + 1);
            return false;
        }
    }

    found = false;
    for (int attempt = 0; attempt < kMaxAttempts && !found; ++attempt) {
        const int p = tools->random(1, 6);
        // Checking the in path is enough, since both paths follow from p: pair 3 means in path 5
        // and out path 6.
        const int in = 2 * p - 1;
        if (std::any_of(listed.begin(), listed.end(), [in](const Listed& l) { return l.inPathId == in; })) continue;
        result.pathPair = p;
        found = true;
    }
    if (!found) {
        STAGE_LOG_ERROR(kTag, "no free path pair for customer %d; no more customers today", n + 1);
        return false;
    }

    // Done last so that it covers both branches, a planned demand 2 as well as a drawn one.
    if (result.demand == 2 && !medalOnOffer) result.demand = 1;
    *out = result;
    return true;
}
