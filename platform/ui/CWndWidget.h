// CWndWidget: the toolkit widget of a plain window or view. It turns paint, resize, mouse, key
// and pointer-enter events into the handlers of the CWnd it belongs to, asking for the cursor
// before every move. Only moves over the client area reach the window, and the second press of a
// double click reaches it as a double click. Interface thread only.
#pragma once

#include <QWidget>

class CWndWidget : public QWidget {
public:
    explicit CWndWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
};
