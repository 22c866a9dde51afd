/*
 * Draws a titled group frame with the widget's own palette and font, and leaves the mouse and the
 * focus to other widgets.
 */
#include "platform/ui/CDialogGroupBox.h"

#include <QPainter>
#include <QStyle>

CDialogGroupBox::CDialogGroupBox(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title);
}

void CDialogGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFontMetrics metrics(font());
    // The top edge runs through the middle of the title: with a font height of 16 the frame starts
    // at y = 8.
    int textTop = metrics.height() / 2;
    QRect frame = rect().adjusted(0, textTop, -1, -1);
    // An etched line: dark with a light line inside, as the standard dialogs draw it.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    if (m_title.isEmpty())
        return;
    // The title's strip is filled with the window colour first, so that the top edge does not run
    // through the letters.
    QRect text(6, 0, metrics.horizontalAdvance(m_title), metrics.height());
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, m_title);
}
