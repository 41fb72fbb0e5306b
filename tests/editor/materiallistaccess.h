#pragma once

#include <QFont>
#include <QItemSelectionModel>
#include <QListView>
#include <QString>
#include <QVariant>
#include <vector>

// Reaches a line of the material list, a view over a model, by its row number.
class MaterialListLine {
public:
    MaterialListLine(const QListView *list, int row) : list_(list), row_(row) {}

    QModelIndex Index() const { return list_->model()->index(row_, 0); }
    QString text() const { return Index().data(Qt::DisplayRole).toString(); }
    QString toolTip() const { return Index().data(Qt::ToolTipRole).toString(); }
    QFont font() const { return Index().data(Qt::FontRole).value<QFont>(); }
    bool isSelected() const { return list_->selectionModel()->isSelected(Index()); }

private:
    const QListView *list_;
    int row_;
};

inline MaterialListLine LineOf(const QListView *list, int row)
{
    return {list, row};
}

// Makes the row current and selected, as a list widget's setCurrentRow does.
inline void SetCurrentRow(QListView *list, int row)
{
    list->setCurrentIndex(list->model()->index(row, 0));
}

inline int CurrentRow(const QListView *list)
{
    return list->currentIndex().row();
}

// The selected rows, from the top.
inline std::vector<int> SelectedRows(const QListView *list)
{
    std::vector<int> rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (list->selectionModel()->isSelected(list->model()->index(row, 0)))
            rows.push_back(row);
    return rows;
}
