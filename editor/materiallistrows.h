#pragma once

#include "materialtable.h"

#include <QItemSelectionModel>
#include <QListView>
#include <utility>

// The first selected line of the material list, testing from the top, that is a row of the
// table; -1 when there is none.
int SelectedMaterialRow(const QListView &list, const hueforge::MaterialTable &materials);

// Makes the row the current and only selected line, as a click on it does.
void SelectMaterialRow(QListView &list, int row);

// Runs `handler` whenever the list's selection changes, unless the list's signals are blocked
// then (as a list widget's itemSelectionChanged), so that the window's own rebuilding and
// selecting of lines is no selection by the user.
template <class Handler>
void OnMaterialSelectionChanged(QListView &list, QObject *context, Handler handler)
{
    QObject::connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, context,
                     [&list, handler = std::move(handler)] {
                         if (!list.signalsBlocked())
                             handler();
                     });
}
