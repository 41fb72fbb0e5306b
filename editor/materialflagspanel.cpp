/*
 * Builds a tool window with one check box per entry of the flag table, placed in nine titled group
 * boxes, plus an emissive-mode chooser and a label for set bits that have no name. The panel's
 * only state is the two flag words. Refresh rewrites every control from them with signals blocked.
 * Edited builds a record from the stored words, applies each box and the chosen mode, and only
 * when the words differ stores them, refreshes and emits flagsEdited. Because Edited starts from
 * the stored words rather than from zero, a bit changes only where SetFlag or SetEmissiveMode
 * writes it.
 */
#include "materialflagspanel.h"

#include "handlerguard.h"
#include "materialflags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace {

using hueforge::FlagGroup;

// Converts by pointer and length, so the view need not end in a null character.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Where a group's box sits on the 3 by 3 grid, and the title it shows.
struct GroupPlace {
    FlagGroup Group;
    const char *Title;
    int Row, Column;
};

constexpr std::array<GroupPlace, 9> Groups{{
    {FlagGroup::Textures, "Textures", 0, 0},
    {FlagGroup::ZBuffer, "Z buffer", 0, 1},
    {FlagGroup::Bloom, "Bloom", 0, 2},
    {FlagGroup::EnvironmentAndFresnel, "Environment and fresnel", 1, 0},
    {FlagGroup::Alpha, "Alpha", 1, 1},
    {FlagGroup::Shadow, "Shadow", 1, 2},
    {FlagGroup::Precipitation, "Precipitation", 2, 0},
    {FlagGroup::DetailBlend, "Detail blend (Prepar3D)", 2, 1},
    {FlagGroup::Other, "Other", 2, 2},
}};

// A record that holds only the two flag words, so the flag helpers, which take a record, can read
// and write them.
hueforge::MaterialRecord RecordWith(std::int32_t flags1, std::int32_t flags2)
{
    hueforge::MaterialRecord record;
    record.SetFlags1(flags1);
    record.SetFlags2(flags2);
    return record;
}

} // namespace

MaterialFlagsPanel::MaterialFlagsPanel(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("materialFlagsPanel"));
    setWindowTitle(QStringLiteral("Material Flags"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    // Indexed like Groups, so a flag finds its group's layout through the same index.
    std::array<QVBoxLayout *, Groups.size()> groupLayouts{};
    for (std::size_t i = 0; i < Groups.size(); ++i) {
        auto *box = new QGroupBox(QString::fromLatin1(Groups[i].Title), this);
        groupLayouts[i] = new QVBoxLayout(box);
        grid->addWidget(box, Groups[i].Row, Groups[i].Column, Qt::AlignTop);
    }
    for (const hueforge::MaterialFlag &flag : hueforge::MaterialFlags()) {
        auto *box = new QCheckBox(Text(flag.Label), this);
        box->setObjectName(Text(flag.Identifier));
        box->setToolTip(Text(flag.Meaning) + QStringLiteral("\n(") + Text(flag.Identifier) +
                        QLatin1Char(')'));
        // A box goes into each group whose Group matches; every group appears once in Groups, so
        // that is a single layout.
        for (std::size_t i = 0; i < Groups.size(); ++i)
            if (Groups[i].Group == flag.Group)
                groupLayouts[i]->addWidget(box);
        connect(box, &QCheckBox::toggled, this, Guarded(this, &MaterialFlagsPanel::Edited));
        // boxes_ keeps the order of MaterialFlags(), so Refresh and Edited can pair boxes_[i] with
        // flags[i].
        boxes_.push_back(box);
    }

    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("Emissive mode"), this));
    emissiveModes_ = new QComboBox(this);
    emissiveModes_->setObjectName(QStringLiteral("emissiveModeChooser"));
    emissiveModes_->setToolTip(QStringLiteral("How the emissive (night) texture is blended."));
    // Each item's data is the mode's identifier, which Edited looks up with FindEmissiveMode.
    for (const hueforge::EmissiveModeInfo &mode : hueforge::EmissiveModes())
        emissiveModes_->addItem(Text(mode.Label), Text(mode.Identifier));
    modeRow->addWidget(emissiveModes_, 1);
    layout->addLayout(modeRow);
    // activated is emitted only for a choice by the user, not for setCurrentIndex, so Refresh
    // never runs Edited through the chooser.
    connect(emissiveModes_, &QComboBox::activated, this,
            Guarded(this, &MaterialFlagsPanel::Edited));

    unnamedBits_ = new QLabel(this);
    unnamedBits_->setObjectName(QStringLiteral("unnamedBitsLabel"));
    unnamedBits_->setWordWrap(true);
    layout->addWidget(unnamedBits_);
    // Shows the starting words, both zero.
    Refresh();
}

void MaterialFlagsPanel::ShowFlags(std::int32_t flags1, std::int32_t flags2)
{
    flags1_ = flags1;
    flags2_ = flags2;
    Refresh();
}

void MaterialFlagsPanel::Refresh()
{
    const hueforge::MaterialRecord record = RecordWith(flags1_, flags2_);
    const auto flags = hueforge::MaterialFlags();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Without the blocker, setChecked would emit toggled and run Edited while the boxes are
        // only partly updated.
        const QSignalBlocker blocker(boxes_[i]);
        boxes_[i]->setChecked(hueforge::HasFlag(record, flags[i]));
    }

    const QSignalBlocker blocker(emissiveModes_);
    // mixedIndex is -1 when the chooser has no "Mixed" item.
    const int mixedIndex = emissiveModes_->findData(QStringLiteral("Mixed"));
    const hueforge::EmissiveMode mode = hueforge::EmissiveModeOf(record);
    if (mode == hueforge::EmissiveMode::Mixed) {
        // Shown as it is; choosing a mode replaces it.
        if (mixedIndex < 0)
            emissiveModes_->addItem(QStringLiteral("Mixed"), QStringLiteral("Mixed"));
        // Looked up again because the item may have just been added, and mixedIndex is still -1
        // then.
        emissiveModes_->setCurrentIndex(emissiveModes_->findData(QStringLiteral("Mixed")));
    } else {
        // "Mixed" is always the last item, so removing it leaves the positions of the other items
        // unchanged.
        if (mixedIndex >= 0)
            emissiveModes_->removeItem(mixedIndex);
        // Item i is taken to be the mode whose value is i.
        emissiveModes_->setCurrentIndex(int(mode));
    }

    // Collects the labels of the set bits without a name, joined with commas after "Also set: ".
    // The label is empty when there are none.
    QStringList unnamed;
    for (const hueforge::UnnamedBit bit : hueforge::UnnamedSetBits(record))
        unnamed << QString::fromStdString(hueforge::UnnamedBitLabel(bit));
    unnamedBits_->setText(unnamed.isEmpty()
                              ? QString()
                              : QStringLiteral("Also set: ") + unnamed.join(QStringLiteral(", ")));
}

void MaterialFlagsPanel::Edited()
{
    hueforge::MaterialRecord record = RecordWith(flags1_, flags2_);
    const auto flags = hueforge::MaterialFlags();
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        hueforge::SetFlag(record, flags[i], boxes_[i]->isChecked());
    // When FindEmissiveMode finds no mode for the current item's data, the mode bits keep their
    // old values.
    if (const auto mode =
            hueforge::FindEmissiveMode(emissiveModes_->currentData().toString().toStdString()))
        hueforge::SetEmissiveMode(record, *mode);
    // Nothing is emitted when the words come out the same, for example when the user chooses the
    // mode that is already shown.
    if (record.Flags1() == flags1_ && record.Flags2() == flags2_)
        return;
    // Stores and refreshes before emitting, so a receiver that reads Flags1 and Flags2 sees the
    // new words.
    ShowFlags(record.Flags1(), record.Flags2());
    emit flagsEdited(flags1_, flags2_);
}
