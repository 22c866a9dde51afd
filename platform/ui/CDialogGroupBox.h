// CDialogGroupBox: the frame of a group box of a dialog with its title in the top edge. It is
// only drawn: it contains nothing, takes no focus and lets every click through to what lies
// under it. Interface thread only.
#pragma once

#include <QWidget>

class CDialogGroupBox : public QWidget {
public:
    CDialogGroupBox(const QString& title, QWidget* parent);
    QString Title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
