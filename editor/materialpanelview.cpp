/*
 * Binds the main window's generated controls to a material's panel values. Show fills the
 * swatches, ten parameter fields, three choosers and the flag fields, and keeps a copy of the
 * values along with the texts it wrote. Read starts from that copy and lays the controls' current
 * contents over it. TakeColour, PreviewAdjustedColour and PutColourBack move a swatch's colour
 * into the red, green, blue and alpha fields, through the preview swatch, and back again.
 */
#include "materialpanelview.h"

#include "colourswatch.h"
#include "fielddescriptions.h"
#include "ui_mainwindow.h"
#include "updownbuttons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Truncates toward zero, then clamps to 0 through 255: 12.9 gives 12, 300.7 gives 255, -4.2 gives
// 0, and NaN gives 0.
int WholeChannel(double number)
{
    // Uncommitted text may hold any number; the preview never lets it spill into a
    // neighbouring channel.
    if (std::isnan(number))
        return 0;
    return int(std::clamp(std::trunc(number), 0.0, 255.0));
}

// Every field of the panel, with its label where it has one, says what it does.
void ShowWhatFieldsDo(Ui::MainWindow &ui)
{
    // Each entry pairs the key passed to FieldDescription with the widgets, the control and its
    // label, that share the resulting tooltip.
    const struct {
        std::initializer_list<QWidget *> Widgets;
        const char *Field;
    } fields[] = {
        {{ui.diffuseSwatch, ui.diffuseLabel}, "DiffuseColor"},
        {{ui.specularSwatch, ui.specularLabel}, "SpecularColor"},
        {{ui.specularPowerEdit, ui.specularPowerLabel}, "SpecularPower"},
        {{ui.detailMapScaleEdit, ui.detailMapScaleLabel}, "DetailMapScale"},
        {{ui.bumpMapScaleEdit, ui.bumpMapScaleLabel}, "BumpMapScale"},
        {{ui.reflectionScaleEdit, ui.reflectionScaleLabel}, "ReflectionScale"},
        {{ui.precipitationOffsetEdit, ui.precipitationOffsetLabel}, "PrecipitationOffset"},
        {{ui.specularBloomFloorEdit, ui.specularBloomFloorLabel}, "SpecularBloomFloor"},
        {{ui.ambientLightScaleEdit, ui.ambientLightScaleLabel}, "AmbientLightScale"},
        {{ui.unknown1Edit, ui.unknown1Label}, "Unknown1"},
        {{ui.alphaTestThresholdEdit, ui.alphaTestThresholdLabel}, "AlphaTestThreshold"},
        {{ui.finalAlphaMultiplyEdit, ui.finalAlphaMultiplyLabel}, "FinalAlphaMultiply"},
        {{ui.alphaTestChooser, ui.alphaTestLabel}, "AlphaTestFunction"},
        {{ui.sourceBlendChooser, ui.sourceBlendLabel}, "SourceBlend"},
        {{ui.destinationBlendChooser, ui.destinationBlendLabel}, "DestinationBlend"},
        {{ui.flags1Edit, ui.flags1Label}, "Flags1"},
        {{ui.flags2Edit, ui.flags2Label}, "Flags2"},
    };
    for (const auto &field : fields) {
        const std::string_view what = hueforge::FieldDescription(field.Field);
        for (QWidget *widget : field.Widgets)
            widget->setToolTip(QString::fromUtf8(what.data(), qsizetype(what.size())));
    }
    ui.textureSlotChooser->setToolTip(
        QStringLiteral("The texture slot whose texture name is shown beside it."));
}

} // namespace

MaterialPanelView::MaterialPanelView(Ui::MainWindow &ui) : ui_(ui)
{
    ShowWhatFieldsDo(ui);
    // Both arrays are in slot order, so slot n pairs shapes[n] with markers[n]. Each alpha starts
    // at 0 until Show sets it.
    const std::array<ColourSwatch *, 4> shapes{ui.diffuseSwatch, ui.specularSwatch,
                                               ui.hiddenSpecularSwatch, ui.emissiveSwatch};
    const std::array<ColourSwatch *, 4> markers{ui.diffuseMarker, ui.specularMarker,
                                                ui.hiddenSpecularMarker, ui.emissiveMarker};
    for (std::size_t slot = 0; slot < swatches_.size(); ++slot)
        swatches_[slot] = SwatchSlot{shapes[slot], markers[slot], 0.0f};
    ui.redUpDown->setAssociate(ui.redEdit);
    ui.greenUpDown->setAssociate(ui.greenEdit);
    ui.blueUpDown->setAssociate(ui.blueEdit);
    ui.alphaUpDown->setAssociate(ui.alphaEdit);
}

// The order matters: index i matches values.Parameters[i], ParameterEdited[i] and
// filledParameterTexts_[i] in Show and Read.
std::array<NumberEdit *, 10> MaterialPanelView::ParameterFields() const
{
    return {ui_.specularPowerEdit,       ui_.detailMapScaleEdit,
            ui_.bumpMapScaleEdit,        ui_.reflectionScaleEdit,
            ui_.precipitationOffsetEdit, ui_.specularBloomFloorEdit,
            ui_.ambientLightScaleEdit,   ui_.unknown1Edit,
            ui_.alphaTestThresholdEdit,  ui_.finalAlphaMultiplyEdit};
}

// slot must be -1 or below 4; it is not checked.
void MaterialPanelView::ShowMarker(int slot)
{
    for (const SwatchSlot &swatch : swatches_)
        swatch.Marker->hide();
    if (slot >= 0)
        swatches_[std::size_t(slot)].Marker->show();
}

void MaterialPanelView::Show(const hueforge::MaterialPanelValues &values)
{
    panel_ = values;
    // Expects values.Swatches to have at most four entries, the size of swatches_.
    for (std::size_t slot = 0; slot < values.Swatches.size(); ++slot) {
        swatches_[slot].Shape->setBrushColor(values.Swatches[slot].Colour);
        swatches_[slot].Alpha = values.Swatches[slot].Alpha;
    }
    const std::array<NumberEdit *, 10> parameters = ParameterFields();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        parameters[i]->setNumber(values.Parameters[i]);
        // Saves the text the field produced for the number, so Read can compare against it and an
        // untouched field reads as unedited.
        filledParameterTexts_[i] = parameters[i]->text();
    }

    const auto showChooser = [](NumberEdit *raw, QComboBox *chooser,
                                const hueforge::ChooserValue &value, int itemCount) {
        raw->setNumber(double(value.Raw));
        // The item comes from the number as the edit holds it after setNumber, not from value.Raw
        // directly, and itemCount bounds the item.
        chooser->setCurrentIndex(hueforge::ChooserItemForValue(raw->Number(), itemCount));
    };
    showChooser(ui_.sourceBlendEdit, ui_.sourceBlendChooser, values.SourceBlend,
                hueforge::BlendFactorCount);
    showChooser(ui_.destinationBlendEdit, ui_.destinationBlendChooser, values.DestinationBlend,
                hueforge::BlendFactorCount);
    showChooser(ui_.alphaTestFunctionEdit, ui_.alphaTestChooser, values.AlphaTestFunction,
                hueforge::AlphaCompareCount);

    ui_.flags1Edit->setNumber(values.Flags1);
    ui_.flags2Edit->setNumber(values.Flags2);
}

hueforge::MaterialPanelValues MaterialPanelView::Read() const
{
    // Starting from panel_ carries along the raw chooser values, the Chosen marks and the Replaced
    // marks, none of which the controls show.
    hueforge::MaterialPanelValues values = panel_;
    for (std::size_t slot = 0; slot < values.Swatches.size(); ++slot) {
        values.Swatches[slot].Colour = swatches_[slot].Shape->BrushColor();
        values.Swatches[slot].Alpha = swatches_[slot].Alpha;
    }
    const std::array<NumberEdit *, 10> parameters = ParameterFields();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        values.Parameters[i] = parameters[i]->Number();
        values.ParameterEdited[i] = parameters[i]->text() != filledParameterTexts_[i];
    }
    // The item is read for each chooser whether or not it was Chosen; the Chosen mark comes from
    // panel_.
    values.SourceBlend.Item = ui_.sourceBlendChooser->currentIndex();
    values.DestinationBlend.Item = ui_.destinationBlendChooser->currentIndex();
    values.AlphaTestFunction.Item = ui_.alphaTestChooser->currentIndex();
    values.Flags1 = ui_.flags1Edit->Number();
    values.Flags2 = ui_.flags2Edit->Number();
    return values;
}

void MaterialPanelView::TakeColour(int slot)
{
    // slot must be 0 through 3; it is not checked.
    const SwatchSlot &swatch = swatches_[std::size_t(slot)];
    const int colour = swatch.Shape->BrushColor();
    const int red = hueforge::RedOf(colour);
    const int green = hueforge::GreenOf(colour);
    const int blue = hueforge::BlueOf(colour);
    // Each write that changes a field's text runs previewAdjustedColour inside it.
    ui_.redEdit->setNumber(red);
    ui_.greenEdit->setNumber(green);
    ui_.blueEdit->setNumber(blue);
    ui_.alphaEdit->setNumber(hueforge::AlphaToNumber(swatch.Alpha));
    // Set directly after the four writes, so the preview holds the swatch's colour even when no
    // field's text changed and no preview ran.
    ui_.colourPreview->setBrushColor(hueforge::PackColour(red, green, blue));
}

void MaterialPanelView::PutColourBack(int slot)
{
    SwatchSlot &swatch = swatches_[std::size_t(slot)];
    // Takes the preview's colour as it is, without rebuilding it from the fields; the alpha comes
    // from the alpha field through NumberToAlpha.
    swatch.Shape->setBrushColor(ui_.colourPreview->BrushColor());
    swatch.Alpha = hueforge::NumberToAlpha(ui_.alphaEdit->Number());
    // Recording Replaced in panel_ lets Read report it. A slot past the values' swatches changes
    // only the swatch.
    if (std::size_t(slot) < panel_.Swatches.size())
        panel_.Swatches[std::size_t(slot)].Replaced = true;
}

void MaterialPanelView::PreviewAdjustedColour()
{
    // Fields holding 12.9, 300 and NaN preview as 12, 255 and 0.
    const int red = WholeChannel(ui_.redEdit->Number());
    const int green = WholeChannel(ui_.greenEdit->Number());
    const int blue = WholeChannel(ui_.blueEdit->Number());
    ui_.alphaEdit->Number();
    ui_.colourPreview->setBrushColor(hueforge::PackColour(red, green, blue));
}

QColor MaterialPanelView::PreviewColour() const
{
    return ColourSwatch::ColourOf(ui_.colourPreview->BrushColor());
}

// Only red, green and blue are set; the alpha field keeps its value.
void MaterialPanelView::SetColourFields(const QColor &colour)
{
    ui_.redEdit->setNumber(colour.red());
    ui_.greenEdit->setNumber(colour.green());
    ui_.blueEdit->setNumber(colour.blue());
}
