#include "ViewPicture.h"

#include "model/CQuorvaneDoc.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "view/CQuorvaneView.h"
#include "view/PlanePicture.h"

std::unique_ptr<CBitmap> DrawViewPicture(CQuorvaneView& view) {
    CQuorvaneDoc* doc = view.GetDocument();
    CRect client;
    view.GetClientRect(&client);
    auto bitmap = std::make_unique<CBitmap>();
    CMemoryDC memory;
    memory.CreateCompatibleDC(nullptr);
    if (doc == nullptr || client.IsRectEmpty() ||
        !bitmap->CreateCompatibleBitmap(&memory, client.Width(), client.Height()))
        return nullptr;
    memory.SelectObject(bitmap.get());
    memory.PatBlt(0, 0, client.Width(), client.Height(), WHITENESS);
    // A back buffer of its own and the whole scene as the area: the whole plane, as a full paint
    // draws it, whatever area a partial paint (an animation step, a move of the keyboard cursor)
    // last repainted.
    CBitmap backBuffer;
    RepaintArea everything = kWholeScene;
    const PlanePaint paint =
        PaintPlane(&memory, backBuffer, *doc, view.PlaneWidth(), client.Height(),
                   view.IsPlaneFitted(), everything, doc->GetDisplay().showGridLines);
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
    if (paint != PlanePaint::Whole)
        return nullptr;
    return bitmap;
}
