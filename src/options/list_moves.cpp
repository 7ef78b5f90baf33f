#include "options/list_moves.h"

#include <algorithm>

namespace quivet {

std::optional<std::vector<int>> MovedOrder(const std::vector<bool>& selected, MoveDirection direction) {
    const auto first = std::find(selected.begin(), selected.end(), true);
    if (first == selected.end()) {
        return std::nullopt;
    }
    const int firstRow = static_cast<int>(first - selected.begin());
    const int lastRow = static_cast<int>(selected.rend() - std::find(selected.rbegin(), selected.rend(), true)) - 1;
    // The anchor is the unselected neighbour of the block: directly above the first selected entry when moving
    // up, directly below the last one when moving down.
    const int anchor = direction == MoveDirection::Up ? firstRow - 1 : lastRow + 1;
    if (anchor < 0 || anchor >= static_cast<int>(selected.size())) {
        return std::nullopt;
    }
    std::vector<int> block;
    std::vector<int> rest;
    for (int row = 0; row < static_cast<int>(selected.size()); ++row) {
        (selected[row] ? block : rest).push_back(row);
    }
    auto at = std::find(rest.begin(), rest.end(), anchor);
    if (direction == MoveDirection::Down) {
        ++at;
    }
    rest.insert(at, block.begin(), block.end());
    return rest;
}

} // namespace quivet
