// The textures and pixels made beside the pictures' own textures (mask cut
// copies and glyph sheets) share one budget of bytes: when they hold more,
// the least recently used are let go, to be made again when next needed.
#pragma once

#include <cstddef>
#include <list>

namespace display {

// Mask cut copies and glyph sheets together: a full 4096 x 4096 sheet with
// its texture (80 MiB) fits.
constexpr std::size_t kTextureBudgetBytes = std::size_t(128) << 20;

// Something the budget may let go of.
class Budgeted {
public:
    Budgeted() = default;
    Budgeted(const Budgeted&) = delete;
    Budgeted& operator=(const Budgeted&) = delete;

    // The bytes it holds now.
    virtual std::size_t HeldBytes() const = 0;
    // Gives up everything it holds; its owner makes it again when needed.
    virtual void LetGo() = 0;

    // While above 0 it is never let go: a draw is using it.
    int pins = 0;

protected:
    ~Budgeted();

private:
    friend void UseBudgeted(Budgeted& item);
    friend void FitBudget(const Budgeted& inUse);
    friend void Unlist(Budgeted& item);
    std::list<Budgeted*>::iterator place_;
    bool listed_ = false;
};

// Marks it the most recently used.
void UseBudgeted(Budgeted& item);
// Lets the least recently used go, never inUse nor a pinned one, until what
// is held fits the budget again (or nothing else can go).
void FitBudget(const Budgeted& inUse);
// The bytes everything in the budget holds.
std::size_t BudgetedBytes();

// Pins an item for a scope.
class BudgetPin {
public:
    explicit BudgetPin(Budgeted& item) : item_(item) { ++item_.pins; }
    BudgetPin(const BudgetPin&) = delete;
    BudgetPin& operator=(const BudgetPin&) = delete;
    ~BudgetPin() { --item_.pins; }

private:
    Budgeted& item_;
};

}  // namespace display
