/*
 * Assembles one resource catalogue in memory and registers it with the interface library. Menus,
 * accelerators, toolbar and the main string share the number kMainResource, so a frame loaded with
 * it finds them all. The toolbar, cursor and icon entries hold paths of PNG files, which are drawn
 * and saved while the catalogue is being built.
 */
#include "TestCatalogue.h"

#include "ScratchFolder.h"

#include "platform/core/StandardIds.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "platform/ui/VirtualKeys.h"

#include <string>

namespace {

using namespace catalogue;

// A picture of width x height pixels in blocks of colours, written as PNG into a folder that
// lasts as long as the run: the catalogue names its pictures by their paths.
std::string WritePicture(const std::string& name, int width, int height) {
    static const ScratchFolder folder("catalogo");
    std::string path = (folder / name).string();
    CMemoryDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, width, height, WHITENESS);
    // Blocks are 32 pixels wide with a margin of 4. A width of 96 gives x = 0, 32 and 64, with red
    // values 0, 224 and 448 & 0xFF = 192.
    for (int x = 0; x < width; x += 32) {
        dc.SelectObject(CBrush(RGB((x * 7) & 0xFF, 80, 160)));
        dc.Rectangle(x + 4, 4, x + 28, height - 4);
    }
    // Takes the bitmap out of the context first: it is declared after dc, so it is destroyed
    // earlier, and GDI forbids deleting a selected bitmap.
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
    bitmap.SavePng(path.c_str());
    return path;
}

CResourceCatalogue Build() {
    CResourceCatalogue c;
    // In a command's string the status prompt comes before the line break and the tooltip after
    // it: "Comando alfa de prueba", then "Alfa".
    c.strings = {
        {kMainResource,
         "Prueba\nPrueba\n\nPruebas (*.prb)\n.prb\nPrueba.Document\nPrueba.Document"},
        {AFX_IDS_APP_TITLE, "Prueba"},
        {AFX_IDS_IDLEMESSAGE, "Listo"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {kCmdAlpha, "Comando alfa de prueba\nAlfa"},
        {kCmdBeta, "Comando beta de prueba\nBeta"},
        {kCmdNobody, "Comando sin manejador\nNadie"},
        {ID_FILE_MRU_FILE1, "Abrir este documento"},
        {ID_EDIT_UNDO, "Deshacer la última acción\nDeshacer"},
        {ID_VIEW_TOOLBAR,
         "Mostrar u ocultar la barra de herramientas\nAlternar barra de herramientas"},
        {ID_VIEW_STATUS_BAR, "Mostrar u ocultar la barra de estado\nAlternar barra de estado"},
    };
    // Tests open these menus by position, from 0 for Archivo to 3 for Pruebas, so their order
    // matters. The key after a tab is only text.
    c.menus[kMainResource] = {
        Popup("&Archivo", {Item("&Nuevo\tCtrl+N", ID_FILE_NEW), Separator(),
                           Item("Archivo reciente", ID_FILE_MRU_FILE1, true), Separator(),
                           Item("&Salir", ID_APP_EXIT)}),
        Popup("&Edición", {Item("&Deshacer\tCtrl+Z", ID_EDIT_UNDO)}),
        Popup("&Ver", {Item("&Barra de herramientas", ID_VIEW_TOOLBAR),
                       Item("&Barra de estado", ID_VIEW_STATUS_BAR)}),
        Popup("&Pruebas",
              {Item("&Alfa", kCmdAlpha), Item("&Beta", kCmdBeta), Item("&Nadie", kCmdNobody)}),
    };
    c.accelerators[kMainResource] = {
        Key('Z', Ctrl, ID_EDIT_UNDO),         Key(VK_BACK, Alt, ID_EDIT_UNDO),
        Key(VK_F6, NoModifier, ID_NEXT_PANE), Key('A', Ctrl, kCmdAlpha),
        Key(VK_INSERT, Shift, kCmdBeta),
    };
    ToolbarResource toolbar;
    // The 0 is the separator. It takes up a position, so beta is button 2 and nobody button 3, but
    // the strip has just three blocks.
    toolbar.items = {kCmdAlpha, 0, kCmdBeta, kCmdNobody};
    toolbar.imageStrip = WritePicture("quorvane-test-toolbar.png", 96, 32);
    c.toolbars[kMainResource] = toolbar;
    c.cursors[kCursorHand] = {WritePicture("quorvane-test-cursor.png", 32, 32), 15, 13};
    c.icons[kTestIcon] = {WritePicture("quorvane-test-icon.png", 32, 32)};

    DialogResource properties;
    properties.caption = "Propiedades de la Fuente";
    properties.cx = 219;
    properties.cy = 72;
    DialogItem ok = Control(DialogItemKind::DefPushButton, 1, "Aceptar", 47, 51, 50, 14);
    ok.groupStart = ok.tabStop = true;
    DialogItem cancel = Control(DialogItemKind::PushButton, 2, "Cancelar", 131, 51, 50, 14);
    cancel.tabStop = true;
    DialogItem charge = Control(DialogItemKind::Edit, 1006, "", 66, 11, 43, 14);
    charge.border = charge.tabStop = charge.autoHScroll = true;
    DialogItem weight = Control(DialogItemKind::Edit, 1007, "", 65, 27, 43, 14);
    weight.border = weight.tabStop = weight.autoHScroll = true;
    DialogItem positive =
        Control(DialogItemKind::AutoRadioButton, 1008, "Positivo", 125, 18, 41, 10);
    // Starts a group that negative joins by having no groupStart of its own, so the two radio
    // buttons exclude each other. Negative must therefore follow positive in the list.
    positive.groupStart = positive.tabStop = true;
    DialogItem negative =
        Control(DialogItemKind::AutoRadioButton, 1009, "Negativo", 126, 30, 45, 10);
    properties.items = {
        ok,
        cancel,
        Control(DialogItemKind::Static, -1, "Nano Coulombs :", 7, 13, 55, 8),
        Control(DialogItemKind::Static, -1, "Peso en gramos :", 6, 32, 56, 8),
        charge,
        weight,
        positive,
        negative,
        Control(DialogItemKind::GroupBox, -1, " Signo ", 118, 7, 93, 38),
    };
    c.dialogs[kPropertiesDialog] = properties;
    return c;
}

} // namespace

const CResourceCatalogue& InstallTestCatalogue() {
    // Static because the library is given its address. Later calls build nothing and register the
    // same object again.
    static const CResourceCatalogue catalogue = Build();
    AfxSetResourceCatalogue(&catalogue);
    return catalogue;
}
