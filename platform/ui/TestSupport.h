// Test support for interface tests on the toolkit's offscreen platform: starting the toolkit
// without an application object's InitInstance, running pending events, and feeding real input
// events through the application-wide filter to a window. Interface thread only.
#pragma once

#include "platform/core/CPoint.h"
#include "platform/core/Types.h"

class CWnd;

// Starts the toolkit (offscreen unless QT_QPA_PLATFORM says otherwise). Call once from main.
void AfxInitToolkitForTests(int& argc, char** argv);
// Processes pending events, timers included, for about ms milliseconds (0: only what is pending).
void AfxPumpMessages(int ms = 0);

enum class TestMouse { LeftDown, LeftUp, RightDown, Move };
// Delivers a mouse event at a client point of wnd as the toolkit would (filter first).
void AfxSimulateMouse(CWnd* wnd, TestMouse kind, CPoint clientPoint);
// Delivers a key press (and release) to wnd as the toolkit would; modifiers: MK_SHIFT,
// MK_CONTROL, or 0x10000 for Alt.
void AfxSimulateKey(CWnd* wnd, UINT virtualKey, UINT modifiers = 0);
// Resizes a window's client area now (size events delivered).
void AfxResizeClient(CWnd* wnd, int width, int height);
