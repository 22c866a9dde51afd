// The program's own resource numbers: simulation commands, the main resource, dialogs and their
// controls, cursors, bitmaps and the icon. The class library's standard numbers (File New, the
// indicators, the bar ids ...) live in platform/core/StandardIds.h and are not repeated here.
// Plain constants; any thread may use them.
#pragma once

#include "platform/core/Types.h"

// Main resource: menu, accelerators, toolbar and its image strip, icon, document template string.
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDI_MAINFRAME = 128; // the application icon shares the main number

// Dialog templates.
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_SOURCE_PROPERTY = 320;

// Controls of the source properties dialog.
inline constexpr UINT IDC_NANOCOULOMBS = 1006;
inline constexpr UINT IDC_WEIGHT = 1007;
inline constexpr UINT IDC_POSITIVE = 1008;
inline constexpr UINT IDC_NEGATIVE = 1009;

// Cursors.
inline constexpr UINT IDC_CURSOR_POSITIVE = 312;
inline constexpr UINT IDC_CURSOR_NEGATIVE = 313;
inline constexpr UINT IDC_CURSOR_HAND_OPEN = 314;
inline constexpr UINT IDC_CURSOR_HAND_CLOSED = 315;
inline constexpr UINT IDC_CURSOR_DELETE = 317;
inline constexpr UINT IDC_CURSOR_EQUIPOTENTIAL = 318;
inline constexpr UINT IDC_CURSOR_MOBILE = 324;

// Bitmaps (the toolbar image strip is IDR_MAINFRAME).
inline constexpr UINT IDB_LOGO = 311;
inline constexpr UINT IDB_EMBLEM = 325;
inline constexpr UINT IDB_SPLASH = 326;

// Simulation commands: toolbar buttons only, answered by the view.
inline constexpr UINT ID_TOOL_POSITIVE = 32771;
inline constexpr UINT ID_TOOL_NEGATIVE = 32772;
inline constexpr UINT ID_TOOL_EQUIPOTENTIAL = 32774;
inline constexpr UINT ID_SHOW_GRID_LINES = 32776;
inline constexpr UINT ID_SHOW_VALUES = 32777;
inline constexpr UINT ID_SHOW_EQUIPOTENTIALS = 32778;
inline constexpr UINT ID_TOOL_DELETE = 32779;
inline constexpr UINT ID_SHOW_VOLTAGE = 32780;
inline constexpr UINT ID_SHOW_FIELD = 32781;
inline constexpr UINT ID_SHOW_CONTROL_POINTS = 32787;
inline constexpr UINT ID_DELETE_EQUIPOTENTIALS = 32792;
inline constexpr UINT ID_TOOL_MOVE = 32794;
inline constexpr UINT ID_TOOL_MOBILE = 32795;
inline constexpr UINT ID_SPEED_UP = 32796;
inline constexpr UINT ID_SLOW_DOWN = 32797;
inline constexpr UINT ID_ANIMATION = 32799;
inline constexpr UINT ID_SHOW_FORCES = 32800;

// The Ver menu's scale of the view, answered by the view: the whole plane fitted to the window.
inline constexpr UINT ID_VIEW_FIT_PLANE = 32801;

// The Ver menu's colours of the map, answered by the view: the colour rule (one of the two is
// checked) and the colour legend beside the plane.
inline constexpr UINT ID_VIEW_SCALE_NORMAL = 32810;
inline constexpr UINT ID_VIEW_SCALE_LOGARITHMIC = 32811;
inline constexpr UINT ID_VIEW_LEGEND = 32812;

// The Archivo menu's examples, answered by the application: one command per installed example
// scene, in the menu's order (the first also marks the item shown when there is none).
inline constexpr UINT ID_FILE_EXAMPLE_FIRST = 32820;
inline constexpr UINT ID_FILE_EXAMPLE_LAST = 32859;

// The Edición menu's redo, answered by the view (undo is the class library's ID_EDIT_UNDO).
inline constexpr UINT ID_EDIT_REDO = 32804;

// The status bar pane where the view tells what lies under its keyboard cursor.
inline constexpr UINT ID_INDICATOR_POINT = 32802;
// The status bar's pane for the values at the pointer while "Muestra Valores" is on.
inline constexpr UINT ID_INDICATOR_VALUES = 32803;
