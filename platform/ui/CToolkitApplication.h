// CToolkitApplication: the toolkit's application object. Every key and mouse event of the
// interface thread passes through it on its way to a widget: it becomes a MSG for the program's
// PreTranslateMessage (the application's, or the frames' accelerators when there is no
// application object), and a TRUE answer consumes the event before any window sees it. After
// each input event it asks the frames for an idle-time refresh of their commands. It also keeps
// the pointer's last position. Interface thread only.
#pragma once

#include <QApplication>
#include <QPoint>

struct MSG;

class CToolkitApplication : public QApplication {
public:
    CToolkitApplication(int& argc, char** argv);
    ~CToolkitApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The pointer's position in screen pixels: the window system's, or on platforms that have
    // no real pointer (offscreen), where the last mouse event put it.
    static QPoint PointerPosition();
    // Offers a message to the application's PreTranslateMessage, or without an application
    // object to the windows under it (the frame's accelerators). TRUE: consumed.
    static bool PreTranslate(MSG* msg);

private:
    // Builds the message of an input event; false for events that are not input.
    static bool MakeMessage(QObject* receiver, QEvent* event, MSG* msg);
};
