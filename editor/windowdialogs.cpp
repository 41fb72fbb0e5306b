/*
 * Default answers for the main window's dialogs. Each method runs its dialog or box modally with
 * exec and turns the result into true or false, and a test can override them. HideCompletionPopups
 * looks through the dialog's children for completers and hides any popup still on screen.
 */
#include "windowdialogs.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QFileDialog>
#include <QMessageBox>

void HideCompletionPopups(const QObject &dialog)
{
    // findChildren searches recursively, so it also finds completers of nested widgets.
    for (QCompleter *completer : dialog.findChildren<QCompleter *>())
        if (QAbstractItemView *popup = completer->popup(); popup->isVisible())
            popup->hide();
}

bool WindowDialogs::ChooseFile(QFileDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool WindowDialogs::ChooseColour(QColorDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool WindowDialogs::Confirm(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // Escape and closing the box both return the escape button, Cancel, so neither counts as OK.
    return box.exec() == QMessageBox::Ok;
}

void WindowDialogs::ShowError(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.exec();
}
