// Moving the selected entries of a list up or down as one block past their unselected neighbour.
#pragma once

#include <optional>
#include <vector>

namespace quivet {

enum class MoveDirection { Up, Down };

// The new order as old row numbers, or nullopt when nothing is selected or there is nothing to move past.
std::optional<std::vector<int>> MovedOrder(const std::vector<bool>& selected, MoveDirection direction);

} // namespace quivet
