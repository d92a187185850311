// The export dialog's figure controls: printed size (with A4 and A5 presets), font scale, legend.
#pragma once

#include <QDialog>

#include "FigureFormat.h"

class QComboBox;
class QDoubleSpinBox;

// Shows a format and gives back the one chosen; the fields keep to FigureFormat's limits, so
// whatever the dialog gives is a valid format.
class FigureDialog : public QDialog {
    Q_OBJECT
public:
    explicit FigureDialog(const FigureFormat& format, QWidget* parent = nullptr);

    FigureFormat format() const;

    QComboBox* presetBox() const { return preset_; }
    QDoubleSpinBox* widthBox() const { return width_; }
    QDoubleSpinBox* heightBox() const { return height_; }
    QDoubleSpinBox* fontScaleBox() const { return fontScale_; }
    QComboBox* legendBox() const { return legend_; }

private:
    void showPreset();

    QComboBox* preset_ = nullptr;
    QDoubleSpinBox* width_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
    QDoubleSpinBox* fontScale_ = nullptr;
    QComboBox* legend_ = nullptr;
};
