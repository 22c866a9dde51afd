#include "view/PlanePicture.h"

#include "model/CQuorvaneDoc.h"
#include "model/GridGlobals.h"
#include "platform/core/AfxHooks.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CDC.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "view/DrawGridLines.h"

#include <filesystem>

void DrawPlane(CDC* dc, CQuorvaneDoc& doc, const CRect& client, CRect* invalid, bool gridLines) {
    doc.DrawScene(dc, invalid);
    if (gridLines)
        DrawGridLines(dc, client);
}

bool ExportScenePicture(const std::string& scenePath, const std::string& pngPath) {
    // The whole grid block, as a view that shows the whole plane updates and draws it.
    g_visibleColumns = kGridNodes;
    g_visibleRows = kGridNodes;
    CQuorvaneDoc doc;
    if (!doc.OnOpenDocument(scenePath))
        return false;
    doc.WaitUntilSettled();

    auto refuse = [&](const std::string& reason) {
        AfxMessageBox("No se puede guardar el archivo «" + pngPath + "»: " + reason + ".",
                      MB_ICONEXCLAMATION);
        return false;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(pngPath, ec))
        return refuse("es una carpeta");

    CMemoryDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap picture;
    if (!picture.CreateCompatibleBitmap(&memory, kFixedPlanePixels, kFixedPlanePixels))
        return refuse("no hay memoria para la imagen");
    CBitmap* previous = memory.SelectObject(&picture);
    SetPlaneMapping(&memory, g_worldSize, kFixedPlanePixels, kFixedPlanePixels, false);
    CRect client(0, 0, kFixedPlanePixels, kFixedPlanePixels);
    memory.DPtoLP(&client);
    memory.PatBlt(client.left, client.bottom, client.right - client.left,
                  client.top - client.bottom, WHITENESS);
    CRect everything; // empty: the whole scene
    DrawPlane(&memory, doc, client, &everything, doc.m_showGridLines != FALSE);
    memory.SelectObject(previous);

    std::string png;
    if (!picture.EncodePng(png))
        return refuse("no se pudo codificar la imagen");
    if (const int err = AfxWriteFileAtomically(pngPath, png); err != 0)
        return refuse(AfxSystemErrorReason(err, true));
    return true;
}
