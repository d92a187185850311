// The export dialog's figure controls: printed size (with A4 and A5 presets), font scale, legend.
#include "FigureDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>

namespace {

// Each box starts without a parent and becomes the dialog's child once the form layout's addRow
// takes it. The range set here is what every later setValue is clamped to, so the fields can only
// hold values within FigureFormat's limits.
QDoubleSpinBox* spinBox(double min, double max, double step, int decimals, const QString& suffix) {
    auto* box = new QDoubleSpinBox;
    box->setLocale(QLocale()); // the window's decimal comma or point
    box->setRange(min, max);
    box->setSingleStep(step);
    box->setDecimals(decimals);
    box->setSuffix(suffix);
    return box;
}

} // namespace

// The rows are built first, then filled from the given format, and only after that are the preset
// box and the size boxes connected. As a result, filling them in does not run the preset handler,
// and showPreset is called once by hand to match the starting size.
FigureDialog::FigureDialog(const FigureFormat& format, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Рисунок: размер и шрифт"));
    setObjectName(QStringLiteral("figureDialog"));
    auto* layout = new QFormLayout(this);

    preset_ = new QComboBox;
    preset_->setObjectName(QStringLiteral("preset"));
    // Each preset's item data is the text that FigureFormat::setSize takes, so the dialog and the
    // command line share one reading of "a4" and "a5".
    preset_->addItem(tr("по ширине страницы A4 (170 × 105 мм)"), QStringLiteral("a4"));
    preset_->addItem(tr("по ширине страницы A5 (128 × 80 мм)"), QStringLiteral("a5"));
    // The custom entry must stay last, with empty data: showPreset falls back to the last index
    // and never compares this item's size.
    preset_->addItem(tr("свой"), QString());
    layout->addRow(tr("&Размер:"), preset_);
    // With no decimals, a fractional width or height in the given format is rounded to a whole
    // millimetre when set, so 162.5 does not come back from format() unchanged.
    width_ = spinBox(FigureFormat::kMinWidthMm, FigureFormat::kMaxWidthMm, 5, 0, tr(" мм"));
    width_->setObjectName(QStringLiteral("widthMm"));
    height_ = spinBox(FigureFormat::kMinHeightMm, FigureFormat::kMaxHeightMm, 5, 0, tr(" мм"));
    height_->setObjectName(QStringLiteral("heightMm"));
    layout->addRow(tr("&Ширина:"), width_);
    layout->addRow(tr("&Высота:"), height_);
    fontScale_ =
        spinBox(FigureFormat::kMinFontScale, FigureFormat::kMaxFontScale, 0.1, 2, QString());
    fontScale_->setObjectName(QStringLiteral("fontScale"));
    fontScale_->setPrefix(QStringLiteral("× "));
    layout->addRow(tr("&Шрифт:"), fontScale_);
    auto* note = new QLabel(tr("При × 1 подписи 9 пт, ни один текст не меньше 8 пт."));
    note->setWordWrap(true);
    layout->addRow(QString(), note);
    legend_ = new QComboBox;
    legend_->setObjectName(QStringLiteral("legendPlace"));
    // The legend entries go Outside at index 0 and Inside at index 1. Both format() and the
    // setCurrentIndex below rely on this order rather than on the item data.
    legend_->addItem(tr("справа от графика"),
                     QString::fromLatin1(FigureFormat::legendName(FigureFormat::Legend::Outside)));
    legend_->addItem(tr("на графике, в правом верхнем углу"),
                     QString::fromLatin1(FigureFormat::legendName(FigureFormat::Legend::Inside)));
    layout->addRow(tr("&Легенда:"), legend_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // No valueChanged handler is connected yet, so these calls do not run showPreset.
    width_->setValue(format.widthMm);
    height_->setValue(format.heightMm);
    fontScale_->setValue(format.fontScale);
    legend_->setCurrentIndex(format.legend == FigureFormat::Legend::Inside ? 1 : 0);
    showPreset();
    // activated fires only on the user's choice. setSize is tried on a copy of the current fields:
    // "a4" or "a5" returns no problem, and the preset's size goes into the boxes. The custom
    // entry's empty text has no 'x', so setSize refuses it and the fields stay as they are.
    connect(preset_, &QComboBox::activated, this, [this] {
        FigureFormat chosen = this->format();
        if (!chosen.setSize(preset_->currentData().toString().toStdString())) {
            // Setting the width fires showPreset while the height is still the old one. Choosing
            // A4 from 160 × 100 first shows the custom entry at 170 × 100, then A4 once the height
            // becomes 105.
            width_->setValue(chosen.widthMm);
            height_->setValue(chosen.heightMm);
        }
    });
    // Any edit of width or height re-selects the matching preset, or the custom entry.
    for (QDoubleSpinBox* box : {width_, height_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &FigureDialog::showPreset);
}

// No checks are needed here: each value is already within its box's range, which is FigureFormat's
// limits.
FigureFormat FigureDialog::format() const {
    FigureFormat format;
    format.widthMm = width_->value();
    format.heightMm = height_->value();
    format.fontScale = fontScale_->value();
    format.legend =
        legend_->currentIndex() == 1 ? FigureFormat::Legend::Inside : FigureFormat::Legend::Outside;
    return format;
}

void FigureDialog::showPreset() {
    // The preset whose size the fields hold, else «свой».
    const QSignalBlocker block(preset_);
    // The blocker keeps the combo box from emitting anything while its index is set. The loop
    // stops before the last item, the custom one. Exact comparison works because the boxes hold
    // whole millimetres and so do the presets: 128 × 80 selects A5, and 128 × 81 stays on the
    // custom entry.
    int index = preset_->count() - 1;
    for (int i = 0; i + 1 < preset_->count(); ++i) {
        FigureFormat preset;
        preset.setSize(preset_->itemData(i).toString().toStdString());
        if (preset.widthMm == width_->value() && preset.heightMm == height_->value())
            index = i;
    }
    preset_->setCurrentIndex(index);
}
