#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

// The bits of a material's two flag words by name: grouped check boxes, the emissive mode as
// one chooser and the set bits that have no name. It shows the words it is given and reports
// the words a user makes by ticking a box or choosing a mode; bits the user does not touch
// keep their values, a mixed emissive mode included.
class MaterialFlagsPanel : public QWidget {
    Q_OBJECT
public:
    explicit MaterialFlagsPanel(QWidget *parent = nullptr);

    // Shows the words; emits nothing.
    void ShowFlags(std::int32_t flags1, std::int32_t flags2);
    std::int32_t Flags1() const { return flags1_; }
    std::int32_t Flags2() const { return flags2_; }

signals:
    // The user changed a bit or the emissive mode.
    void flagsEdited(std::int32_t flags1, std::int32_t flags2);

private:
    void Refresh();
    void Edited();

    std::vector<QCheckBox *> boxes_; // in the order of the flag table
    QComboBox *emissiveModes_ = nullptr;
    QLabel *unnamedBits_ = nullptr;
    std::int32_t flags1_ = 0;
    std::int32_t flags2_ = 0;
};
