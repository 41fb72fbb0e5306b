/*
 * Reads and sets the material list's selection by row, counting only rows that exist in both the
 * view's model and the table.
 */
#include "materiallistrows.h"

#include <algorithm>

int SelectedMaterialRow(const QListView &list, const hueforge::MaterialTable &materials)
{
    const QItemSelectionModel *selection = list.selectionModel();
    if (!selection || !list.model())
        return -1;
    // A selected line past the table's count is ignored.
    const int rows = std::min(list.model()->rowCount(), materials.MaterialCount);
    for (int row = 0; row < rows; ++row)
        if (selection->isSelected(list.model()->index(row, 0)))
            return row;
    return -1;
}

void SelectMaterialRow(QListView &list, int row)
{
    list.setCurrentIndex(list.model()->index(row, 0));
}
