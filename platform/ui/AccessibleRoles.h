// What the desktop accessibility interface (a screen reader, a switch or voice control) gets
// for widgets where the toolkit's own answer falls short:
// - a role for widgets the toolkit would report as plain panels: the view is a canvas, a picture
//   drawn by a dialog's paint handler is an image;
// - buttons whose accessible action clicks them, as a mouse click or the Space key does, so that
//   the command or handler behind the click runs (the toolkit's own action of a checkable button
//   only flips its check mark). The click comes after the action call has returned, so that a
//   dialog the click opens never holds up the assistive technology.
// Interface thread only.
#pragma once

#include <QAccessible>

class QWidget;

// Reports widget with role from now on; call before the widget is first shown.
void AfxSetAccessibleRole(QWidget* widget, QAccessible::Role role);
// Every tool button, radio button and check box made as a child of parent from now on (a
// toolbar's buttons, a dialog's controls) clicks when its accessible action is used. Set before
// the children are made: the toolkit answers for a button as soon as it has a text.
void AfxMakeChildButtonsAccessibleClick(QWidget* parent);
