/*
 * Keeps the named-bits panel in step with the two flag number fields. A text change in either
 * field re-reads both fields and shows them on the panel. An edit on the panel writes both numbers
 * back and then calls the edited callback. The button is placed on the properties group, and the
 * panel is created once with the group's window as parent.
 */
#include "flagbitsbinding.h"

#include "handlerguard.h"
#include "materialflagspanel.h"
#include "materialpanel.h"
#include "numberedit.h"
#include "numberfield.h"

#include <QPushButton>

namespace {

// Below "Final Alpha Multiply", clear of the texture picture and the texture group.
const QRect ButtonPlace(140, 396, 64, 24);

std::int32_t FieldWord(const NumberEdit &field)
{
    // Read without Number(), which would rewrite a text being typed.
    return hueforge::FlagWordFromNumber(hueforge::ParseNumber(field.text().toStdString()));
}

} // namespace

FlagBitsBinding::FlagBitsBinding(QWidget *propertiesGroup, NumberEdit *flags1, NumberEdit *flags2,
                                 std::function<void()> edited)
    : QObject(propertiesGroup), flags1_(flags1), flags2_(flags2), edited_(std::move(edited)),
      panel_(new MaterialFlagsPanel(propertiesGroup->window())),
      button_(new QPushButton(QStringLiteral("Flags..."), propertiesGroup))
{
    button_->setObjectName(QStringLiteral("flagBitsButton"));
    button_->setGeometry(ButtonPlace);
    button_->setToolTip(QStringLiteral("Shows the bits of Flags 1 and Flags 2 by name."));
    // Showing, raising and activating bring the single panel to the front when it is already open,
    // instead of opening another one.
    connect(button_, &QPushButton::clicked, this, Guarded([this] {
                panel_->show();
                panel_->raise();
                panel_->activateWindow();
            }));
    for (NumberEdit *field : {flags1_, flags2_})
        connect(field, &QLineEdit::textChanged, this, Guarded(this, &FlagBitsBinding::ShowFields));
    connect(panel_, &MaterialFlagsPanel::flagsEdited, this,
            [this](std::int32_t flags1, std::int32_t flags2) {
                RunHandler([&] { WriteFields(flags1, flags2); });
            });
    // Run once here so the panel matches the fields before any typing.
    ShowFields();
}

void FlagBitsBinding::ShowFields()
{
    panel_->ShowFlags(FieldWord(*flags1_), FieldWord(*flags2_));
}

void FlagBitsBinding::WriteFields(std::int32_t flags1, std::int32_t flags2)
{
    flags1_->setNumber(flags1);
    flags2_->setNumber(flags2);
    // edited_ may be empty. When set, it runs only after both fields hold the new words.
    if (edited_)
        edited_();
}
