// The results dialog: re-requests and blocks transmitted in the run just ended.
#pragma once

#include <QDialog>

#include "ui_StopUnit.h"

// Created hidden at start-up and handed to the main window; the end of a run fills NresEdit
// and NEdit (read-only, selectable) and shows it over the main window, without waiting for
// it, with the focus on Button1. Button1, the default button (Enter anywhere in the dialog),
// closes it with the result QDialog::Accepted.
class TStopForm : public QDialog, public Ui::TStopForm {
    Q_OBJECT
public:
    static constexpr int kLeft = 465;
    static constexpr int kTop = 177;
    // The outer 212 x 170, less a sizeable frame of 4 pixels and a caption of 19.
    static constexpr int kClientWidth = 204;
    static constexpr int kClientHeight = 143;

    explicit TStopForm(QWidget* parent = nullptr);
};
