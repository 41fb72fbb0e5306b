/*
 * Runs the spinner: two auto-repeating arrow buttons split its height. Their clicks, the Up and
 * Down keys on the spinner, and the same keys in the bound field (caught by an event filter) all
 * lead to Step, which moves the position and writes it into the field.
 */
#include "updownbuttons.h"

#include "handlerguard.h"
#include "numberedit.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

QToolButton *ArrowButton(QWidget *parent, Qt::ArrowType arrow, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The field keeps the focus while the user clicks the arrows.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDownButtons::UpDownButtons(QWidget *parent)
    : QWidget(parent), m_up(ArrowButton(this, Qt::UpArrow, "up")),
      m_down(ArrowButton(this, Qt::DownArrow, "down"))
{
    setFocusPolicy(Qt::TabFocus);
    connect(m_up, &QToolButton::clicked, this, Guarded(this, &UpDownButtons::StepUp));
    connect(m_down, &QToolButton::clicked, this, Guarded(this, &UpDownButtons::StepDown));
}

void UpDownButtons::setPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
}

void UpDownButtons::setMin(int value)
{
    // A minimum at or above Max is ignored, so Min stays below Max and the clamp always has a
    // valid range; the position is then clamped again.
    if (value >= m_max)
        return;
    m_min = value;
    setPosition(m_position);
}

void UpDownButtons::setMax(int value)
{
    if (value <= m_min)
        return;
    m_max = value;
    setPosition(m_position);
}

void UpDownButtons::setAssociate(NumberEdit *field)
{
    // The old field stops sending its keys here before the new one is watched.
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = field;
    if (m_associate)
        m_associate->installEventFilter(this);
}

void UpDownButtons::Step(int delta)
{
    if (m_associate) {
        const double shown = m_associate->Number();
        // The field's number wins over the stored position: NaN becomes Min, and anything else is
        // cut toward zero and clamped, so 7.9 gives 7 and -3 with Min 0 gives 0.
        setPosition(std::isnan(shown)
                        ? m_min
                        : int(std::clamp(std::trunc(shown), double(m_min), double(m_max))));
    }
    setPosition(m_position + delta);
    if (!m_associate)
        return;
    const QString text = QString::number(m_position);
    // Only a differing text is written, so a step that leaves the position unchanged at a limit
    // raises no change event.
    if (m_associate->text() != text)
        m_associate->setText(text);
}

bool UpDownButtons::StepForKey(int key)
{
    if (key == Qt::Key_Up)
        Step(1);
    else if (key == Qt::Key_Down)
        Step(-1);
    else
        return false;
    return true;
}

bool UpDownButtons::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the field's own destruction sends events here, and comparing the
    // pointer then would look at a half-destroyed field.
    if (event->type() == QEvent::KeyPress && watched == m_associate &&
        StepForKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void UpDownButtons::keyPressEvent(QKeyEvent *event)
{
    if (!StepForKey(event->key()))
        QWidget::keyPressEvent(event);
}

void UpDownButtons::resizeEvent(QResizeEvent *)
{
    // For an odd height the down arrow gets the extra row: a height of 21 gives 10 rows up and 11
    // down.
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}
