#pragma once

#include <QObject>
#include <functional>

class MaterialFlagsPanel;
class NumberEdit;
class QPushButton;
class QWidget;

// The "Flags..." button on the properties panel and the panel of named bits it opens, kept in
// step with the two flag word fields: ticking a bit or choosing an emissive mode writes the
// fields (then `edited` runs), and a number typed into a field shows at once as ticks.
class FlagBitsBinding : public QObject {
    Q_OBJECT
public:
    FlagBitsBinding(QWidget *propertiesGroup, NumberEdit *flags1, NumberEdit *flags2,
                    std::function<void()> edited);

    MaterialFlagsPanel *Panel() const { return panel_; }
    QPushButton *Button() const { return button_; }

private:
    void ShowFields();
    void WriteFields(std::int32_t flags1, std::int32_t flags2);

    NumberEdit *flags1_;
    NumberEdit *flags2_;
    std::function<void()> edited_;
    MaterialFlagsPanel *panel_;
    QPushButton *button_;
};
