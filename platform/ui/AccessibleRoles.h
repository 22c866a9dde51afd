// Accessible roles for widgets that the toolkit would report as plain panels: the view is a
// canvas, a picture drawn by a dialog's paint handler is an image. The desktop accessibility
// interface (a screen reader) then reads their name and description with the right role.
// Interface thread only.
#pragma once

#include <QAccessible>

class QWidget;

// Reports widget with role from now on; call before the widget is first shown.
void AfxSetAccessibleRole(QWidget* widget, QAccessible::Role role);
