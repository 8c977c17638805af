#pragma once
// Lays its shown children out in a grid, in the order of their names (so "Item 02" comes
// before "Item 10" only when the names are padded): left to right in `columns`, rows going
// down from its top left. A cell is `cellSize`, or each child's own size when that is 0.
#include "engine/ui/Widget.h"

namespace brv {

class GameObject;

class UiTable : public Widget {
public:
    UiTable();
    int columns = 1;
    glm::vec2 cellSize{0.0f};
    glm::vec2 spacing{8.0f};
    glm::vec2 padding{0.0f};  // from the top left corner

    // The children in the order they are laid out.
    std::vector<GameObject*> OrderedChildren() const;
    // The rectangle of the child in `slot` whose own size is `childSize` (pixels).
    UiRect CellRect(int slot, glm::vec2 childPixels) const;

    std::string_view Kind() const override { return "table"; }

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;
};

}  // namespace brv
