#include "materiallistrows.h"

#include "materialrowedits.h"

#include <QListWidget>
#include <algorithm>

int SelectedMaterialRow(const QListWidget &list, const hueforge::MaterialTable &materials)
{
    const int rows = std::min(list.count(), materials.MaterialCount);
    for (int row = 0; row < rows; ++row)
        if (list.item(row)->isSelected())
            return row;
    return -1;
}

void ShowMaterialRowDetails(QListWidget &list, const hueforge::MaterialTable &materials,
                            const hueforge::TextureNameTable &textures)
{
    QFont bold = list.font();
    bold.setBold(true);
    const int rows = std::min(list.count(), materials.MaterialCount);
    for (int row = 0; row < rows; ++row) {
        QListWidgetItem *item = list.item(row);
        const auto index = std::size_t(row);
        const std::string tip =
            hueforge::MaterialRowToolTip(item->text().toStdString(), materials.Entries[index].Chunk,
                                         materials.Records[index], textures);
        item->setToolTip(QString::fromUtf8(tip.data(), qsizetype(tip.size())));
        if (materials.Entries[index].Modified != 0)
            item->setFont(bold);
    }
}
