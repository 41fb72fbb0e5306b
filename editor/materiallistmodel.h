#pragma once

#include "materialtable.h"

#include <QAbstractListModel>
#include <QFont>
#include <string>
#include <string_view>

// The material list over the materials of the model being edited: row n is row n of the
// table, shown as its line. Each line's tooltip is the whole line, the kind of record and the
// textures its slots use; rows waiting to be saved are drawn bold. The rows are those of the
// table at the last refresh; their lines, tooltips and fonts are read from it when shown.
class MaterialListModel : public QAbstractListModel {
    Q_OBJECT
public:
    MaterialListModel(const hueforge::MaterialTable &materials,
                      const hueforge::TextureNameTable &textures, QObject *parent = nullptr);

    // The font the list draws with; modified rows use its bold.
    void SetFont(const QFont &font);

    // Takes the table's rows again, each line with the line prefix and the property shown.
    void Refresh(std::string_view prefix, int property);
    // Empties the list until the next refresh.
    void Clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString Line(int row) const;

    const hueforge::MaterialTable &materials_;
    const hueforge::TextureNameTable &textures_;
    int rows_ = 0;
    std::string prefix_;
    int property_ = 0;
    QFont boldFont_;
};
