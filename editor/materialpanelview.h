#pragma once

#include "materialpanel.h"

#include <QString>
#include <array>

class ColourSwatch;
class NumberEdit;
class QColor;

namespace Ui {
class MainWindow;
}

// One swatch slot of the properties panel: its colour is the swatch shape's fill colour.
struct SwatchSlot {
    ColourSwatch *Shape = nullptr;
    ColourSwatch *Marker = nullptr;
    float Alpha = 0.0f;
};

// The "Material Properties" panel and the colour panel beside it, on the main window's
// controls: shows a material's values, reads them back for a send back, and moves colours
// between the swatches and the colour fields.
class MaterialPanelView {
public:
    explicit MaterialPanelView(Ui::MainWindow &ui);

    void Show(const hueforge::MaterialPanelValues &values);
    // The values on screen, with the stored values the controls cannot show.
    hueforge::MaterialPanelValues Read() const;

    const SwatchSlot &Swatch(int slot) const { return swatches_[std::size_t(slot)]; }

    // Hides every marker, then shows the one of `slot` (none for -1).
    void ShowMarker(int slot);
    // Puts the slot's colour and alpha into the colour fields and the preview.
    void TakeColour(int slot);
    // Gives the slot the preview's colour and the alpha field's value.
    void PutColourBack(int slot);
    // Shows the colour fields' values in the preview.
    void PreviewAdjustedColour();
    // The preview's colour, and the colour fields set to a chosen colour.
    QColor PreviewColour() const;
    void SetColourFields(const QColor &colour);

    // A blend or alpha-test chooser was picked by the user: its item replaces the stored value.
    void MarkSourceBlendChosen() { panel_.SourceBlend.Chosen = true; }
    void MarkDestinationBlendChosen() { panel_.DestinationBlend.Chosen = true; }
    void MarkAlphaTestChosen() { panel_.AlphaTestFunction.Chosen = true; }

private:
    std::array<NumberEdit *, 10> ParameterFields() const;

    Ui::MainWindow &ui_;
    std::array<SwatchSlot, 4> swatches_;
    // The last fill, with the stored values the controls cannot show.
    hueforge::MaterialPanelValues panel_;
    // The parameter fields' texts as the last fill wrote them.
    std::array<QString, 10> filledParameterTexts_;
};
