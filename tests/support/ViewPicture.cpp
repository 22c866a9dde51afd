#include "ViewPicture.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "view/CQuorvaneView.h"

std::unique_ptr<CBitmap> DrawViewPicture(CQuorvaneView& view) {
    CRect client;
    view.GetClientRect(&client);
    auto bitmap = std::make_unique<CBitmap>();
    CMemoryDC memory;
    memory.CreateCompatibleDC(nullptr);
    if (client.IsRectEmpty() ||
        !bitmap->CreateCompatibleBitmap(&memory, client.Width(), client.Height()))
        return nullptr;
    memory.SelectObject(bitmap.get());
    view.PrepareMapping(&memory);
    CRect world = client;
    memory.DPtoLP(&world);
    memory.PatBlt(world.left, world.bottom, world.right - world.left, world.top - world.bottom,
                  WHITENESS);
    // The whole scene, as a full paint draws it, whatever area a partial paint (an animation
    // step, a move of the keyboard cursor) last repainted.
    const RepaintArea lastArea = view.DirtyArea();
    view.SetDirtyAreaForTesting(kWholeScene);
    view.DrawContents(&memory);
    view.SetDirtyAreaForTesting(lastArea);
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
    return bitmap;
}
