// What the desktop accessibility interface (a screen reader, a switch or voice control) gets
// for widgets where the toolkit's own answer falls short:
// - a role for widgets the toolkit would report as plain panels: the view is a canvas, a picture
//   drawn by a dialog's paint handler is an image;
// - buttons whose accessible action clicks them, as a mouse click or the Space key does, so that
//   the command or handler behind the click runs (the toolkit's own action of a checkable button
//   only flips its check mark). The click comes after the action call has returned, so that a
//   dialog the click opens never holds up the assistive technology.
// - status bar panes whose text changes say nothing of the change: a reader that asks reads the
//   text shown, but no change event tells it (the pane's words are not news);
// - announcements: a short message spoken at once, whatever has the focus.
// Interface thread only.
#pragma once

#include <QAccessible>

class QAbstractButton;
class QLabel;
class QString;
class QWidget;

// Reports widget with role from now on; call before the widget is first shown.
void AfxSetAccessibleRole(QWidget* widget, QAccessible::Role role);
// Every tool button, radio button and check box made as a child of parent from now on (a
// toolbar's buttons, a dialog's controls) clicks when its accessible action is used. Set before
// the children are made: the toolkit answers for a button as soon as it has a text.
void AfxMakeChildButtonsAccessibleClick(QWidget* parent);
// A toolbar button made clickable above is a switch or tool (toggle, told on or off) or a plain
// command (a push button), whatever it draws: a tool drawn never pressed is still told in use.
// drawn: whether the button is drawn pressed (checked) while on. A change of on that the
// button's check does not tell is told here.
void AfxSetAccessibleToggle(QAbstractButton* button, bool toggle, bool on, bool drawn);
// A widget that keeps its place in the keyboard's path but does nothing now: readers are told it
// is not available, and a button's accessible action does nothing. A change tells the readers.
void AfxSetAccessibleUnavailable(QWidget* widget, bool unavailable);
bool AfxIsAccessibleUnavailable(const QWidget* widget);
// The label's text is read as its name, and a new text raises no accessibility event. Call once,
// before the label is first shown.
void AfxMakeLabelTextQuiet(QLabel* label);
// Tells the screen readers listening the message at once, one event per call, in the order of
// the calls. Each message is its own notification object inside the window's status bar (inside
// widget when its window has none) that shows itself: Orca speaks a notification that shows,
// whatever has the focus, and reads the object's own name, so a message already followed by
// others is still read as it was, and a message equal to the one before is read again. The last
// 64 messages are kept for a reader that asks late. Nothing happens while no reader listens.
void AfxAnnounceAccessible(QWidget* widget, const QString& message);
