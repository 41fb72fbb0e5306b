/*
 * Paints a swatch filled with a packed colour, as a rectangle or a centred circle; each setter
 * repaints only when its value changes.
 */
#include "colourswatch.h"

#include <QPainter>

ColourSwatch::ColourSwatch(QWidget *parent) : QWidget(parent) {}

void ColourSwatch::setBrushColor(int packed)
{
    if (packed == m_brushColor)
        return;
    m_brushColor = packed;
    update();
}

void ColourSwatch::setShape(ShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

QColor ColourSwatch::ColourOf(int packed)
{
    // Red sits in the low byte: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

void ColourSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ColourOf(m_brushColor));
    if (m_shape == Rectangle) {
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel less than the shorter side keeps the outline inside the widget: a 20 by 30 swatch
    // gets a 19-pixel circle.
    const int diameter = qMin(width(), height()) - 1;
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(QRectF(rect()).adjusted(0, 0, -1, -1).center());
    painter.drawEllipse(circle);
}
