/*
 * Places children in a grid ordered by their names. A layout pass takes the list from
 * OrderedChildren and asks CellRect for one slot after another, sharing a single Cursor that
 * carries the row heights. The slots must therefore come in rising order from 0, with a fresh
 * Cursor for each pass.
 */
#include "engine/ui/UiTable.h"

#include "engine/scene/GameObject.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/UiFields.h"

#include <algorithm>

namespace brv {

UiTable::UiTable() { size = glm::vec2(0.0f); }

std::vector<GameObject*> UiTable::OrderedChildren() const {
    std::vector<GameObject*> shown;
    for (GameObject* child : Object().Children())
        if (child->ActiveSelf() && !child->IsDestroyed() && child->GetComponent<Widget>()) shown.push_back(child);
    // The sort is stable, so children of the same name keep their order under the parent.
    std::stable_sort(shown.begin(), shown.end(), [](const GameObject* a, const GameObject* b) { return a->Name() < b->Name(); });
    return shown;
}

UiRect UiTable::CellRect(Cursor& cursor, int slot, glm::vec2 childPixels) const {
    const float u = placement.unitPixels;
    const glm::vec2 cell = glm::vec2(cellSize.x > 0 ? cellSize.x * u : childPixels.x, cellSize.y > 0 ? cellSize.y * u : childPixels.y);
    // ReadFields refuses fewer than one column, but code can set the field directly, and a 0 would
    // divide by zero below.
    const int cols = std::max(columns, 1);
    const int col = slot % cols, row = slot / cols;
    // The first slot of a new row closes the one above. Children 30 and 50 pixels tall with 8
    // pixels of spacing put the next row 58 pixels lower.
    if (col == 0 && row > 0) {
        cursor.rowTop += cursor.rowHeight + spacing.y * u;
        cursor.rowHeight = 0.0f;
    }
    cursor.rowHeight = std::max(cursor.rowHeight, cell.y);
    const glm::vec2 topLeft{placement.rect.min.x, placement.rect.Max().y};
    const float left = topLeft.x + padding.x * u + float(col) * (cell.x + spacing.x * u);
    const float top = topLeft.y - padding.y * u - (cellSize.y > 0 ? float(row) * (cell.y + spacing.y * u) : cursor.rowTop);
    // Screen y grows upwards here, so the lower corner is the child's top less its height.
    return {{left, top - childPixels.y}, childPixels};
}

void UiTable::ReadFields(FieldReader& r, std::vector<const char*>& keys) {
    keys.insert(keys.end(), {"columns", "cellSize", "spacing", "padding"});
    r.Int("columns", columns);
    ReadVec2(r, "cellSize", cellSize);
    ReadVec2(r, "spacing", spacing);
    ReadVec2(r, "padding", padding);
    r.Require(columns >= 1, "columns must be at least 1");
}

}  // namespace brv
