// The results dialog: re-requests and blocks transmitted in the run just ended.
#include "StopUnit.h"

#include "FormFonts.h"

TStopForm::TStopForm(QWidget* parent) : QDialog(parent) {
    FormFonts::install();
    // setupUi() creates Label1, NresEdit, NEdit and Button1, so every line below depends on it
    // having run first.
    setupUi(this);
    setGeometry(kLeft, kTop, kClientWidth, kClientHeight);

    QPalette face = palette();
    // The dialog's whole face takes the button colour; autoFillBackground has it painted.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    // The dialog's font is set first so that the child widgets inherit it; the two labels then
    // take a larger one.
    setFont(FormFonts::font(11));
    Label1->setFont(FormFonts::font(13));
    Label2->setFont(FormFonts::font(13));

    // The tooltips go through tr(), so an installed translator can replace them.
    NresEdit->setToolTip(tr("Сколько раз за прогон приёмник запрашивал повтор "
                            "(переспросы, Nres)"));
    NEdit->setToolTip(tr("Сколько новых блоков передала каждая станция (Nsent); "
                         "повторы сюда не входят"));
    Button1->setToolTip(tr("Закрыть результаты"));
}
