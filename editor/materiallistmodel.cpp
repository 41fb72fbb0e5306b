/*
 * A list model over a material table that it holds by reference. The row count is fixed at each
 * Refresh, while the text, tooltip and font of each row are computed from the table every time
 * data is called.
 */
#include "materiallistmodel.h"

#include "materiallines.h"
#include "materialrowedits.h"

#include <algorithm>

MaterialListModel::MaterialListModel(const hueforge::MaterialTable &materials,
                                     const hueforge::TextureNameTable &textures, QObject *parent)
    : QAbstractListModel(parent), materials_(materials), textures_(textures)
{
    boldFont_.setBold(true);
}

void MaterialListModel::SetFont(const QFont &font)
{
    boldFont_ = font;
    boldFont_.setBold(true);
}

void MaterialListModel::Refresh(std::string_view prefix, int property)
{
    beginResetModel();
    // Clamped, so a count of -3 gives no rows and a count above MaxMaterials gives MaxMaterials
    // rows.
    rows_ = std::clamp(materials_.MaterialCount, 0, hueforge::MaxMaterials);
    prefix_ = prefix;
    property_ = property;
    endResetModel();
}

void MaterialListModel::Clear()
{
    beginResetModel();
    rows_ = 0;
    endResetModel();
}

int MaterialListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QString MaterialListModel::Line(int row) const
{
    return QString::fromStdString(hueforge::FormatMaterialLine(
        prefix_, property_, materials_.Entries[std::size_t(row)], row + 1));
}

QVariant MaterialListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // Also checks the table's current count, which may have dropped since the last Refresh.
    if (!index.isValid() || row >= rows_ || row >= materials_.MaterialCount)
        return {};
    const auto at = std::size_t(row);
    switch (role) {
    case Qt::DisplayRole:
        return Line(row);
    case Qt::ToolTipRole: {
        const std::string tip =
            hueforge::MaterialRowToolTip(Line(row).toStdString(), materials_.Entries[at].Chunk,
                                         materials_.Records[at], textures_);
        return QString::fromUtf8(tip.data(), qsizetype(tip.size()));
    }
    case Qt::FontRole:
        // An empty variant lets the view use its default font for rows that are not modified.
        return materials_.Entries[at].Modified != 0 ? QVariant(boldFont_) : QVariant();
    default:
        return {};
    }
}
