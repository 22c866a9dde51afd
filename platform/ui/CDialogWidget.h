// CDialogWidget: the toolkit window of a dialog. Escape and the close box run the dialog's
// OnCancel; its paint event draws the dialog and then runs the dialog's paint handler. Enter
// presses the default button (the toolkit's dialog behaviour). Interface thread only.
#pragma once

#include <QDialog>

class CDialogWidget : public QDialog {
public:
    explicit CDialogWidget(QWidget* owner);

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
