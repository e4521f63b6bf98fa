// One picture of every picture, at its own size and three times enlarged, to judge the set
// at a glance.
#pragma once
#include "tools/resgen/canvas.h"

#include <string>
#include <vector>

namespace art {

struct SheetItem {
    std::string label;
    Image image;
    bool enlarge = true;   // large icons are shown at their own size only
};

Image ContactSheet(const std::vector<SheetItem>& items, int maxWidth = 2400);

} // namespace art
