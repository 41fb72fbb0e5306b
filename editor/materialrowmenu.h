#pragma once

#include "materialtable.h"

#include <QObject>
#include <functional>
#include <optional>

class QAction;
class QListView;
class QMenu;
class QPoint;

// The context menu of the material list's rows (right click on a row, or the menu key on the
// selected row): "Revert to File Values", "Copy Material" and "Paste Material Values". The
// copied material is kept for the whole run, across rescans and files. After a row's values
// change, `rowChanged` is called with the row so the window can show it.
class MaterialRowMenu : public QObject {
    Q_OBJECT
public:
    MaterialRowMenu(QListView *list, hueforge::MaterialTable &materials,
                    std::function<void(int)> rowChanged);

    bool HasCopy() const { return copied_.has_value(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowFor(int row, const QPoint &globalPos);

    QListView *list_;
    hueforge::MaterialTable &materials_;
    std::function<void(int)> rowChanged_;
    std::optional<hueforge::MaterialRecord> copied_;
    QMenu *menu_;
    QAction *revert_;
    QAction *copy_;
    QAction *paste_;
};
