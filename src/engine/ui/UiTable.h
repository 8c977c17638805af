#pragma once
// Lays its shown children out in a grid, in the order of their names (so "Item 02" comes
// before "Item 10" only when the names are padded): left to right in `columns`, rows going
// down from its top left. A cell is `cellSize`, or each child's own size when that is 0; rows
// without a cell height are as tall as their tallest child, so lines of any height stack.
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
    // The rows laid out so far, for one layout pass over the children in slot order.
    struct Cursor {
        float rowTop = 0.0f;     // pixels below the first row's top
        float rowHeight = 0.0f;  // the current row's tallest child so far
    };
    // The rectangle of the child in `slot` whose own size is `childPixels`.
    UiRect CellRect(Cursor& cursor, int slot, glm::vec2 childPixels) const;

    std::string_view Kind() const override { return "table"; }

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;
};

}  // namespace brv
