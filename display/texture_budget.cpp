// The byte budget of mask cut copies and glyph sheets, least recently used
// first out.
#include "texture_budget.h"

namespace display {

namespace {

// The budget module's state. Never destroyed: fonts held by statics leave
// it at exit, after it would otherwise be gone.
struct BudgetContext {
    std::list<Budgeted*> items;  // most recently used first
};

BudgetContext& Budget() {
    static auto* context = new BudgetContext;
    return *context;
}

}  // namespace

void Unlist(Budgeted& item) {
    if (!item.listed_) return;
    Budget().items.erase(item.place_);
    item.listed_ = false;
}

Budgeted::~Budgeted() { Unlist(*this); }

void UseBudgeted(Budgeted& item) {
    std::list<Budgeted*>& items = Budget().items;
    if (item.listed_) {
        items.splice(items.begin(), items, item.place_);
    } else {
        items.push_front(&item);
        item.place_ = items.begin();
        item.listed_ = true;
    }
}

std::size_t BudgetedBytes() {
    std::size_t total = 0;
    for (const Budgeted* item : Budget().items) total += item->HeldBytes();
    return total;
}

void FitBudget(const Budgeted& inUse) {
    // Letting one go may drop others with it (a sheet takes its cut copies),
    // so look again from the least recently used end after each.
    while (BudgetedBytes() > kTextureBudgetBytes) {
        std::list<Budgeted*>& items = Budget().items;
        Budgeted* victim = nullptr;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (*it != &inUse && (*it)->pins == 0) {
                victim = *it;
                break;
            }
        }
        if (!victim) return;
        victim->LetGo();
        Unlist(*victim);
    }
}

}  // namespace display
