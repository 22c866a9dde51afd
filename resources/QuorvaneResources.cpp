/*
 * Builds the tables the interface is made from and keeps them in one object for the whole process.
 * Helper functions each produce one part as plain data, and Build files the parts in maps keyed by
 * resource number. QuorvaneResources runs Build on the first request and returns the same object
 * afterwards, while InstallQuorvaneResources passes its address to the platform. The parts are
 * tied together by number alone: a command in the menu finds its key, toolbar button and prompt
 * through the same ID, so a new command usually needs an entry in several helpers.
 */
#include "resources/QuorvaneResources.h"

#include "platform/core/AfxHooks.h"
#include "platform/core/StandardIds.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"

namespace {

using namespace catalogue;

// Every picture is embedded in the program under this prefix.
const std::string kImages = ":/resources/images/";

// Spanish (Spain), and code page 1200 (UTF-16) of the version block's translation.
constexpr UINT kLanguageSpanishSpain = 0x0C0A;
constexpr UINT kCodePageUnicode = 1200;

// The text after the tab in a label is only what the menu shows; the key itself works through
// MainAccelerators. Both have to change together: "Ctrl+Y" beside Rehacer is matched there by
// Key('Y', Ctrl, ID_EDIT_REDO). An ampersand marks the letter that picks the entry from the
// keyboard.
std::vector<MenuEntry> MainMenu() {
    return {
        Popup(
            "&Archivo",
            {Item("&Nuevo\tCtrl+N", ID_FILE_NEW), Item("&Abrir...\tCtrl+O", ID_FILE_OPEN),
             Item("&Guardar\tCtrl+S", ID_FILE_SAVE), Item("Guardar &como...", ID_FILE_SAVE_AS),
             Separator(),
             Popup("&Ejemplos", {Item("No hay ejemplos instalados", ID_FILE_EXAMPLE_FIRST, true)}),
             Separator(), Item("Archivo reciente", ID_FILE_MRU_FILE1, true), Separator(),
             Item("&Salir", ID_APP_EXIT)}),
        Popup("&Edición",
              {Item("&Deshacer\tCtrl+Z", ID_EDIT_UNDO), Item("&Rehacer\tCtrl+Y", ID_EDIT_REDO),
               Separator(), Item("Cor&tar\tCtrl+X", ID_EDIT_CUT),
               Item("&Copiar\tCtrl+C", ID_EDIT_COPY), Item("&Pegar\tCtrl+V", ID_EDIT_PASTE)}),
        Popup("&Ver",
              {Item("&Barra de herramientas", ID_VIEW_TOOLBAR),
               Item("&Barra de estado", ID_VIEW_STATUS_BAR), Separator(),
               Item("&Ajustar el plano a la ventana\tCtrl+F", ID_VIEW_FIT_PLANE), Separator(),
               Popup("&Escala de colores", {Item("&Normal", ID_VIEW_SCALE_NORMAL),
                                            Item("&Logarítmica", ID_VIEW_SCALE_LOGARITHMIC)}),
               Item("&Leyenda de colores", ID_VIEW_LEGEND)}),
        Popup("Ay&uda", {Item("&Acerca de Quorvane...", ID_APP_ABOUT)}),
    };
}

// Several keys may lead to one command, as Ctrl+Y and Ctrl+Shift+Z both do for redo, but each pair
// of key and modifiers stands here once, so no key press is ambiguous. Modifiers are combined with
// a bitwise or. The two F6 entries have no menu item, so this table is the only place here that
// makes them reachable.
std::vector<AcceleratorEntry> MainAccelerators() {
    return {
        Key('N', Ctrl, ID_FILE_NEW),          Key('O', Ctrl, ID_FILE_OPEN),
        Key('S', Ctrl, ID_FILE_SAVE),         Key('Z', Ctrl, ID_EDIT_UNDO),
        Key('X', Ctrl, ID_EDIT_CUT),          Key('C', Ctrl, ID_EDIT_COPY),
        Key('V', Ctrl, ID_EDIT_PASTE),        Key(VK_BACK, Alt, ID_EDIT_UNDO),
        Key(VK_DELETE, Shift, ID_EDIT_CUT),   Key(VK_INSERT, Ctrl, ID_EDIT_COPY),
        Key(VK_INSERT, Shift, ID_EDIT_PASTE), Key(VK_F6, NoModifier, ID_NEXT_PANE),
        Key(VK_F6, Shift, ID_PREV_PANE),      Key('F', Ctrl, ID_VIEW_FIT_PLANE),
        Key('Y', Ctrl, ID_EDIT_REDO),         Key('Z', Ctrl | Shift, ID_EDIT_REDO),
    };
}

// The order of the items is the order on the bar: 18 buttons in six groups, with five separators
// between them. A command added here also needs its text in AddStrings, or it has no prompt and
// tooltip of its own.
ToolbarResource MainToolbar() {
    ToolbarResource toolbar;
    toolbar.buttonWidth = 32;
    toolbar.buttonHeight = 32;
    toolbar.items = {ID_TOOL_MOVE,
                     ID_SEPARATOR,
                     ID_TOOL_POSITIVE,
                     ID_TOOL_NEGATIVE,
                     ID_TOOL_DELETE,
                     ID_SEPARATOR,
                     ID_TOOL_MOBILE,
                     ID_TOOL_EQUIPOTENTIAL,
                     ID_DELETE_EQUIPOTENTIALS,
                     ID_SEPARATOR,
                     ID_SHOW_VOLTAGE,
                     ID_SHOW_FIELD,
                     ID_SHOW_EQUIPOTENTIALS,
                     ID_SHOW_CONTROL_POINTS,
                     ID_SHOW_FORCES,
                     ID_SHOW_GRID_LINES,
                     ID_SHOW_VALUES,
                     ID_SEPARATOR,
                     ID_ANIMATION,
                     ID_SPEED_UP,
                     ID_SLOW_DOWN,
                     ID_SEPARATOR,
                     ID_APP_ABOUT};
    // Build registers the same picture as the bitmap IDR_MAINFRAME; if the file is renamed, both
    // paths must follow.
    toolbar.imageStrip = kImages + "toolbar.png";
    return toolbar;
}

// Texts are stored by assignment, so a number used twice silently keeps the later text. The fields
// of the document template string count by position: the two newlines in a row hold the place of
// the empty new-file name, and without them the filter name would move up into its place.
void AddStrings(std::map<UINT, std::string>& strings) {
    // Document template string: window title, document name, new-file name, filter name,
    // filter extension, file-type identifier, file-type name. The file dialogs offer the filter
    // and Save As adds the extension to a name without one.
    strings[IDR_MAINFRAME] = "Quorvane\nQuorvane\n\nEscenas de Quorvane (*.qvn)\n.qvn\n"
                             "Quorvane.Document\nQuorvane.Document";
    strings[AFX_IDS_APP_TITLE] = "Quorvane";
    strings[AFX_IDS_IDLEMESSAGE] = "Listo";
    strings[ID_INDICATOR_CAPS] = "CAP";
    strings[ID_INDICATOR_NUM] = "NUM";
    strings[ID_INDICATOR_SCRL] = "SCRL";

    // Status prompt, newline, tooltip of every command.
    strings[ID_TOOL_MOVE] = "Comando de desplazamiento de objetos\nMueve Objetos";
    strings[ID_TOOL_POSITIVE] =
        "Comando de creación de cargas eléctricas positivas\nCrea Cargas Positivas";
    strings[ID_TOOL_NEGATIVE] = "Comando de creación de cargas negativas\nCrea Cargas Negativas";
    strings[ID_TOOL_DELETE] = "Comando de supresión de objetos\nSuprime Objetos";
    strings[ID_TOOL_MOBILE] =
        "Comando de creación de carga eléctrica movil con peso\nCrea Carga Movil";
    strings[ID_TOOL_EQUIPOTENTIAL] =
        "Comando de creación de líneas equipotenciales\nCrea Líneas Equipotenciales";
    strings[ID_DELETE_EQUIPOTENTIALS] =
        "Comando de supresión de todas las líneas equipotenciales\nSuprime Equipotenciales";
    strings[ID_SHOW_VOLTAGE] = "Comando de dibujo de voltajes\nDibuja Voltajes";
    strings[ID_SHOW_FIELD] = "Comando de dibujo de campos eléctricos\nDibuja Campos Eléctricos";
    strings[ID_SHOW_EQUIPOTENTIALS] =
        "Comando de dibujo de líneas equipotenciales\nDibuja Equipotenciales";
    strings[ID_SHOW_CONTROL_POINTS] = "Comando de dibujo de puntos de control de líneas "
                                      "equipotenciales\nDibuja Puntos de Control";
    strings[ID_SHOW_FORCES] = "Comando de dibujo de vectores de fuerzas\nDibuja Vectores";
    strings[ID_SHOW_GRID_LINES] =
        "Comando de dibujo de líneas de medición\nDibuja Líneas de Medición";
    strings[ID_SHOW_VALUES] = "Comando de trazo de valores numéricos\nMuestra Valores";
    strings[ID_ANIMATION] = "Comando de animación\nAnimación";
    strings[ID_SPEED_UP] = "Comando de aumento de la velocidad de la animación\nAumenta Velocidad";
    strings[ID_SLOW_DOWN] =
        "Comando de disminución de la velocidad de la animación\nDisminuye Velocidad";

    strings[ID_FILE_NEW] = "Crear un documento nuevo\nNuevo";
    strings[ID_FILE_OPEN] = "Abrir un documento existente\nAbrir";
    strings[ID_FILE_SAVE] = "Guardar el documento activo\nGuardar";
    strings[ID_FILE_SAVE_AS] = "Guardar el documento activo con un nombre nuevo\nGuardar como";
    // Both ends of the range belong to it. These prompts have no newline and so no tooltip part.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
        strings[id] = "Abrir este documento";
    // Covers the whole range reserved for examples, 32820 to 32859, which makes 40 numbers with
    // the same text. More examples than that need a wider range in Resource.h; this loop then
    // follows by itself.
    for (UINT id = ID_FILE_EXAMPLE_FIRST; id <= ID_FILE_EXAMPLE_LAST; ++id)
        strings[id] = "Abrir una copia sin título de este ejemplo\nEjemplo";
    strings[ID_APP_EXIT] = "Salir de la aplicación; permite guardar documentos\nSalir";
    strings[ID_EDIT_UNDO] = "Deshacer la última acción\nDeshacer";
    strings[ID_EDIT_REDO] = "Rehacer la última acción deshecha\nRehacer";
    strings[ID_EDIT_CUT] = "Cortar la selección y la coloca en el Portapapeles\nCortar";
    strings[ID_EDIT_COPY] =
        "Copiar en el Portapapeles la imagen del plano y la escena como texto\nCopiar";
    strings[ID_EDIT_PASTE] =
        "Abrir como escena nueva, sin título, la escena del Portapapeles\nPegar";
    strings[ID_VIEW_TOOLBAR] =
        "Mostrar u ocultar la barra de herramientas\nAlternar barra de herramientas";
    strings[ID_VIEW_STATUS_BAR] = "Mostrar u ocultar la barra de estado\nAlternar barra de estado";
    strings[ID_VIEW_FIT_PLANE] = "Mostrar todo el plano, a la escala que cabe en la ventana\n"
                                 "Ajustar el plano a la ventana";
    // The voltages in this text and the next are plain words, not taken from the code that colours
    // the map. If a scale changes, its prompt must be edited by hand.
    strings[ID_VIEW_SCALE_NORMAL] = "Colorear el mapa con la escala normal: rojo o azul pleno "
                                    "desde unos 20 V\nEscala normal";
    strings[ID_VIEW_SCALE_LOGARITHMIC] =
        "Colorear el mapa con una escala logarítmica: de 1 V a 1000 V, cada potencia de diez un "
        "tono\nEscala logarítmica";
    strings[ID_VIEW_LEGEND] = "Mostrar u ocultar la leyenda de colores junto al plano\n"
                              "Leyenda de colores";
    strings[ID_APP_ABOUT] =
        "Mostrar información del programa, número de versión y copyright\nAcerca de";

    // Prompts of the window's system menu.
    strings[61184] = "Cambiar el tamaño de la ventana";
    strings[61185] = "Cambiar la posición de la ventana";
    strings[61186] = "Reducir la ventana a un icono";
    strings[61187] = "Aumentar la ventana al tamaño máximo";
    strings[61188] = "Cambiar a la ventana de documento siguiente";
    strings[61189] = "Cambiar a la ventana de documento anterior";
    strings[61190] = "Cerrar la ventana activa y preguntar si desea guardar los documentos";
    // The numbers jump from 61190 to 61202 here. They are fixed by the system menu commands they
    // describe, so the gap must not be closed by renumbering.
    strings[61202] = "Restaurar la ventana a su tamaño normal";
    strings[61203] = "Activar la Lista de tareas";
}

// The two numbers after each path belong to that picture and need checking when it is redrawn. The
// open and the closed hand share 15 and 13; keep them equal so that changing from one to the other
// does not shift the hand.
void AddCursors(std::map<UINT, CursorResource>& cursors) {
    cursors[IDC_CURSOR_POSITIVE] = {kImages + "cursor_charge_positive.png", 14, 9};
    cursors[IDC_CURSOR_NEGATIVE] = {kImages + "cursor_charge_negative.png", 14, 9};
    cursors[IDC_CURSOR_HAND_OPEN] = {kImages + "cursor_hand_open.png", 15, 13};
    cursors[IDC_CURSOR_HAND_CLOSED] = {kImages + "cursor_hand_closed.png", 15, 13};
    cursors[IDC_CURSOR_DELETE] = {kImages + "cursor_delete.png", 16, 13};
    cursors[IDC_CURSOR_EQUIPOTENTIAL] = {kImages + "cursor_equipotential.png", 9, 9};
    cursors[IDC_CURSOR_MOBILE] = {kImages + "cursor_mobile_charge.png", 14, 12};
}

// Makes a control that shows a picture: no text, and -1 as its number because it is not addressed
// singly. The image is given by resource number, not by path, so Build must register it in the
// matching map: icons for IDI_MAINFRAME, bitmaps for IDB_LOGO and IDB_EMBLEM.
DialogItem Picture(DialogItemKind kind, UINT image, int x, int y, int cx, int cy) {
    DialogItem item = Control(kind, -1, "", x, y, cx, cy);
    item.imageResource = image;
    return item;
}

// Controls that need extra flags are first made as locals, because the item list takes copies: a
// flag set after the list is filled would not reach the dialog. The rest are written straight into
// the list. Positions and sizes are relative to the dialog's own 277 by 124 area.
DialogResource AboutBox() {
    using K = DialogItemKind;
    DialogResource dialog;
    dialog.caption = "Acerca de Quorvane";
    dialog.cx = 277;
    dialog.cy = 124;

    DialogItem title = Control(K::Static, -1, "Quorvane, versión 2.2", 40, 7, 114, 8);
    // Makes an ampersand in the text appear as itself instead of underlining the next letter.
    title.noPrefix = true;
    DialogItem ok = Control(K::DefPushButton, IDOK, "Aceptar", 215, 103, 50, 14);
    ok.groupStart = true;
    ok.tabStop = true;
    DialogItem logo = Picture(K::Bitmap, IDB_LOGO, 169, 6, 88, 74);
    logo.centerImage = true;

    // The five credit lines say what the program is and what it does.
    dialog.items = {
        Picture(K::Icon, IDI_MAINFRAME, 7, 7, 21, 20),
        title,
        Control(K::Static, -1, "Simulador electrostático", 40, 17, 114, 8),
        ok,
        Control(K::Static, -1, "Campo de cargas fijas", 163, 78, 107, 8),
        Control(K::Static, -1, "Voltaje en color", 174, 88, 76, 8),
        Control(K::Static, -1, "Líneas equipotenciales", 26, 88, 108, 8),
        logo,
        Control(K::Static, -1, "Carga móvil con peso animada", 14, 79, 140, 8),
        Picture(K::Bitmap, IDB_EMBLEM, 50, 32, 61, 48),
    };
    return dialog;
}

// The IDC_ numbers are how the dialog's code finds the two fields and the two sign buttons; the
// labels and the frame carry -1. The order of the item list matters as well as the positions,
// since it sets the tab order and the extent of each group.
DialogResource SourcePropertyDialog() {
    using K = DialogItemKind;
    DialogResource dialog;
    dialog.caption = "Propiedades de la Fuente";
    dialog.cx = 219;
    dialog.cy = 72;

    DialogItem ok = Control(K::DefPushButton, IDOK, "Aceptar", 47, 51, 50, 14);
    ok.groupStart = true;
    ok.tabStop = true;
    DialogItem cancel = Control(K::PushButton, IDCANCEL, "Cancelar", 131, 51, 50, 14);
    cancel.tabStop = true;
    DialogItem charge = Control(K::Edit, IDC_NANOCOULOMBS, "", 66, 11, 43, 14);
    DialogItem weight = Control(K::Edit, IDC_WEIGHT, "", 65, 27, 43, 14);
    // The loop goes through pointers so that the flags land on the two locals themselves, and it
    // must run before the item list copies them.
    for (DialogItem* edit : {&charge, &weight}) {
        edit->border = true;
        edit->tabStop = true;
        edit->autoHScroll = true;
    }
    // Starts a new group, which separates the sign buttons from the controls listed before them.
    // Within the group, choosing one radio button clears the other.
    DialogItem positive = Control(K::AutoRadioButton, IDC_POSITIVE, "Positivo", 125, 18, 41, 10);
    positive.groupStart = true;
    positive.tabStop = true;
    // Has no group start of its own on purpose: with one, it would form a separate group and both
    // signs could be chosen at once. It must also stay directly after the positive button in the
    // list.
    DialogItem negative = Control(K::AutoRadioButton, IDC_NEGATIVE, "Negativo", 126, 30, 45, 10);

    // The frame " Signo " only surrounds the radio buttons by position: it spans 118 to 211 across
    // and 7 to 45 down, and the wider button ends at 126 + 45 = 171 and 30 + 10 = 40. Moving the
    // buttons means moving the frame too.
    dialog.items = {
        ok,
        cancel,
        Control(K::Static, -1, "Nano Coulombs :", 7, 13, 55, 8),
        Control(K::Static, -1, "Peso en gramos :", 6, 32, 56, 8),
        charge,
        weight,
        positive,
        negative,
        Control(K::GroupBox, -1, " Signo ", 118, 7, 93, 38),
    };
    return dialog;
}

// The version number stands here four times, twice as a field and twice in the string table, and
// nothing keeps the copies equal; change them together.
VersionResource Version() {
    VersionResource version;
    version.fileVersion = "1.0.0.1";
    version.productVersion = "1.0.0.1";
    version.strings = {
        {"FileDescription", "Quorvane"},  {"FileVersion", "1.0.0.1"},
        {"InternalName", "Quorvane.exe"}, {"OriginalFilename", "Quorvane.exe"},
        {"ProductName", "Quorvane"},      {"ProductVersion", "1.0.0.1"},
    };
    version.language = kLanguageSpanishSpain;
    version.codePage = kCodePageUnicode;
    return version;
}

// The steps do not depend on each other, so their order is free. Each kind of resource has its own
// map, which is why the number 128 can stand for the menu, the accelerators, the toolbar, a
// string, a bitmap and the icon at once.
CResourceCatalogue Build() {
    CResourceCatalogue catalogue;
    AddStrings(catalogue.strings);
    catalogue.menus[IDR_MAINFRAME] = MainMenu();
    catalogue.accelerators[IDR_MAINFRAME] = MainAccelerators();
    catalogue.toolbars[IDR_MAINFRAME] = MainToolbar();
    AddCursors(catalogue.cursors);
    catalogue.dialogs[IDD_ABOUTBOX] = AboutBox();
    catalogue.dialogs[IDD_SOURCE_PROPERTY] = SourcePropertyDialog();
    catalogue.bitmaps[IDR_MAINFRAME] = kImages + "toolbar.png";
    catalogue.bitmaps[IDB_LOGO] = kImages + "about_logo.png";
    catalogue.bitmaps[IDB_EMBLEM] = kImages + "about_emblem.png";
    catalogue.bitmaps[IDB_SPLASH] = kImages + "splash.png";
    // The same picture in six sizes, listed from 16 to 256 pixels as the file names say.
    catalogue.icons[IDI_MAINFRAME] = {kImages + "icon_16.png",  kImages + "icon_32.png",
                                      kImages + "icon_48.png",  kImages + "icon_64.png",
                                      kImages + "icon_128.png", kImages + "icon_256.png"};
    catalogue.version = Version();
    return catalogue;
}

} // namespace

// The local static is built by the first call, and the reference stays valid until the process
// ends. That first call must not come from the initializer of a global object in another source
// file: Build uses kImages, itself a global string that might not be constructed yet.
const CResourceCatalogue& QuorvaneResources() {
    static const CResourceCatalogue catalogue = Build();
    return catalogue;
}

// The address passed on is that of the static object, so the pointer does not dangle while the
// program runs, and a repeated call passes the same one. The first call also pays for building the
// catalogue, unless something asked for it earlier.
void InstallQuorvaneResources() {
    AfxSetResourceCatalogue(&QuorvaneResources());
}
