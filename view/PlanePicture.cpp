#include "view/PlanePicture.h"

#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "model/PlaneGeometry.h"
#include "platform/core/AfxHooks.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CDC.h"
#include "platform/core/TextEscape.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "view/DrawGridLines.h"
#include "view/ValueLabels.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Pixels redrawn around the copied area in a partial paint, so that rounding of the copy's
// corners through world units never reaches outside what was redrawn.
constexpr int kRedrawMargin = 2;

// The whole plane of a settled document whose grid covers the whole plane, kFixedPlanePixels
// square, at the fixed scale.
bool DrawWholePlane(CQuorvaneDoc& doc, CBitmap& picture) {
    CMemoryDC memory;
    memory.CreateCompatibleDC(nullptr);
    if (!picture.CreateCompatibleBitmap(&memory, kFixedPlanePixels, kFixedPlanePixels))
        return false;
    CBitmap* previous = memory.SelectObject(&picture);
    SetPlaneMapping(&memory, kWorldSize, kFixedPlanePixels, kFixedPlanePixels, false);
    CRect client(0, 0, kFixedPlanePixels, kFixedPlanePixels);
    memory.DPtoLP(&client);
    memory.PatBlt(client.left, client.bottom, client.right - client.left,
                  client.top - client.bottom, WHITENESS);
    DrawPlane(&memory, doc, client, kWholeScene, doc.GetDisplay().showGridLines);
    memory.SelectObject(previous);
    return true;
}

} // namespace

void DrawPlane(CDC* dc, CQuorvaneDoc& doc, const CRect& client, const RepaintArea& area,
               bool gridLines) {
    doc.DrawScene(dc, area);
    if (gridLines)
        DrawGridLines(dc, client, kWorldSize);
    if (doc.GetDisplay().showValues)
        DrawValueLabels(dc, doc.SnapshotCharges());
}

PlanePaint PaintPlane(CDC* dc, CBitmap& backBuffer, CQuorvaneDoc& doc, int clientWidth,
                      int clientHeight, bool fitted, RepaintArea& area, bool gridLines,
                      const CRect* asked) {
    SetPlaneMapping(dc, kWorldSize, clientWidth, clientHeight, fitted);
    CRect client(0, 0, clientWidth, clientHeight);
    dc->DPtoLP(&client);

    CRect dirty = area ? ClampWorld(*area) : CRect();
    dc->LPtoDP(&dirty);
    dirty.InflateRect(kPartialCopyMargin, kPartialCopyMargin);
    if (asked != nullptr && !asked->IsRectEmpty() && area) {
        CRect copied = dirty;
        copied.NormalizeRect();
        if (asked->left < copied.left || asked->top < copied.top || asked->right > copied.right ||
            asked->bottom > copied.bottom)
            area = kWholeScene; // the whole client area, below
    }
    CRect redrawn = dirty; // device pixels
    redrawn.NormalizeRect();
    redrawn.InflateRect(kRedrawMargin, kRedrawMargin);
    dc->DPtoLP(&dirty);
    // The scene is asked for every cell that reaches into the redrawn block, whatever the number
    // of world units its margins span at the present scale.
    CRect redrawnWorld = redrawn; // world units, the larger y on top as in invalid
    dc->DPtoLP(&redrawnWorld);

    if (!backBuffer.IsValid() || backBuffer.GetSize().cx != clientWidth ||
        backBuffer.GetSize().cy != clientHeight) {
        if (!backBuffer.CreateCompatibleBitmap(dc, clientWidth, clientHeight))
            return PlanePaint::Skipped;
    }

    CMemoryDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* previous = memory.SelectObject(&backBuffer);
    SetPlaneMapping(&memory, kWorldSize, clientWidth, clientHeight, fitted);

    const bool partial = area.has_value();
    if (partial)
        memory.SetClipPixels(&redrawn);
    memory.PatBlt(client.left, client.bottom, std::abs(client.right - client.left),
                  std::abs(client.bottom - client.top), WHITENESS);
    DrawPlane(&memory, doc, client, partial ? RepaintArea(redrawnWorld) : kWholeScene, gridLines);

    const CRect& copy = partial ? dirty : client;
    dc->BitBlt(copy.left, copy.bottom, std::abs(copy.right - copy.left),
               std::abs(copy.bottom - copy.top), &memory, copy.left, copy.bottom, SRCCOPY);
    memory.SelectObject(previous);
    return partial ? PlanePaint::Partial : PlanePaint::Whole;
}

bool ExportScenePicture(const std::string& scenePath, const std::string& pngPath) {
    // The whole grid block, as a view that shows the whole plane updates and draws it.
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    if (!doc.OnOpenDocument(scenePath))
        return false;
    doc.WaitUntilSettled();

    auto refuse = [&](const std::string& reason) {
        AfxMessageBox("No se puede guardar el archivo «" + AfxEscapeText(pngPath) + "»: " + reason +
                          ".",
                      MB_ICONEXCLAMATION);
        return false;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(pngPath, ec))
        return refuse("es una carpeta");

    CBitmap picture;
    if (!DrawWholePlane(doc, picture))
        return refuse("no hay memoria para la imagen");

    std::string png;
    if (!picture.EncodePng(png))
        return refuse("no se pudo codificar la imagen");
    if (const int err = AfxWriteFileAtomically(pngPath, png); err != 0)
        return refuse(AfxSystemErrorReason(err, true));
    return true;
}

bool DrawScenePicture(std::string_view sceneText, CBitmap& picture) {
    // A document of its own over the whole grid block, as the export's; the document on screen
    // keeps its own block.
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    if (!doc.OnOpenBytes(sceneText, "la escena"))
        return false;
    doc.WaitUntilSettled();
    return DrawWholePlane(doc, picture);
}
