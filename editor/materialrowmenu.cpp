/*
 * Attaches a context menu to the material list by filtering context-menu events on the list and
 * its viewport. The filter picks the row: the one under the mouse for a right click, or the
 * selected row for a keyboard request. ShowFor then runs the menu and copies the record, reverts
 * the row or pastes the kept copy. The row is passed to the callback only when revert or paste
 * reports a change.
 */
#include "materialrowmenu.h"

#include "materiallistrows.h"
#include "materialrowedits.h"

#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>

MaterialRowMenu::MaterialRowMenu(QListView *list, hueforge::MaterialTable &materials,
                                 std::function<void(int)> rowChanged)
    : QObject(list), list_(list), materials_(materials), rowChanged_(std::move(rowChanged)),
      menu_(new QMenu(list))
{
    menu_->setObjectName(QStringLiteral("MaterialRowMenu"));
    revert_ = menu_->addAction(QStringLiteral("Revert to File Values"));
    menu_->addSeparator();
    copy_ = menu_->addAction(QStringLiteral("Copy Material"));
    paste_ = menu_->addAction(QStringLiteral("Paste Material Values"));
    // A right click arrives at the viewport, the menu key at the list itself.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
}

bool MaterialRowMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    auto *request = static_cast<QContextMenuEvent *>(event);
    int row = -1;
    QPoint at = request->globalPos();
    // A mouse request that reaches the list itself rather than its viewport leaves row at -1, so
    // no menu opens.
    if (request->reason() == QContextMenuEvent::Mouse && watched == list_->viewport()) {
        row = list_->indexAt(request->pos()).row();
    } else if (request->reason() != QContextMenuEvent::Mouse) {
        row = SelectedMaterialRow(*list_, materials_);
        if (row >= 0)
            at = list_->viewport()->mapToGlobal(
                list_->visualRect(list_->model()->index(row, 0)).center());
    }
    // indexAt gives row -1 away from any line. The event is accepted and consumed in every case,
    // so the list's own handling never runs.
    if (row >= 0 && row < materials_.MaterialCount)
        ShowFor(row, at);
    request->accept();
    return true;
}

void MaterialRowMenu::ShowFor(int row, const QPoint &globalPos)
{
    revert_->setEnabled(materials_.Entries[std::size_t(row)].Modified != 0);
    paste_->setEnabled(copied_.has_value());
    const QAction *chosen = menu_->exec(globalPos);
    // exec runs its own event loop, so the table may have shrunk while the menu was open; the row
    // is checked again before use.
    if (!chosen || row >= materials_.MaterialCount)
        return;
    if (chosen == copy_) {
        copied_ = materials_.Records[std::size_t(row)];
    } else if (chosen == revert_) {
        if (hueforge::RevertMaterial(materials_, row))
            rowChanged_(row);
    } else if (chosen == paste_ && copied_) {
        if (hueforge::PasteMaterialValues(*copied_, materials_, row))
            rowChanged_(row);
    }
}
