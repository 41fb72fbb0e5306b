#include "windowfonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>

namespace {

// The largest size of a fixed-pitch font whose digits are 8 pixels wide: the column
// headings above the material list stand where an 8-pixel cell puts the columns.
QFont FixedFontWithEightPixelCells()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setStretch(QFont::Unstretched);
    for (int size = 14; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) <= 8)
            break;
    }
    return font;
}

} // namespace

void ApplyFallbackFonts(QWidget &window, QListView &materialList)
{
    // The layout is drawn for Windows' 8-point bitmap sans; where it is missing, a sans
    // of the same 11-pixel height keeps the captions inside their controls.
    if (QFontInfo(window.font()).family() != window.font().family()) {
        QFont sans = window.font();
        sans.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
        sans.setStyleHint(QFont::SansSerif);
        sans.setPixelSize(11);
        // A wider face is narrowed until the longest caption between the two columns of
        // the properties panel leaves a gap before the second column.
        const int widest =
            QFontMetrics(sans).horizontalAdvance(QStringLiteral("Specular Bloom Floor"));
        if (widest > 104)
            sans.setStretch(100 * 104 / widest);
        window.setFont(sans);
    }
    const QFont listFont = materialList.font();
    if (QFontInfo(listFont).family() != listFont.family())
        materialList.setFont(FixedFontWithEightPixelCells());
}

void FitAutoSizeLabels(QWidget &window)
{
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->property("AutoSize").toBool())
            continue;
        const QRect before = label->geometry();
        label->adjustSize();
        // A right-aligned label grows to the left, keeping its right edge.
        if (label->alignment() & Qt::AlignRight)
            label->move(before.right() - label->width() + 1, before.top());
    }
}
