#include "platform/gdi/CMemoryDC.h"

CMemoryDC::~CMemoryDC() {
    SelectObject(static_cast<CBitmap*>(nullptr));
}

BOOL CMemoryDC::CreateCompatibleDC(CDC*) {
    return TRUE;
}

CBitmap* CMemoryDC::SelectObject(CBitmap* bitmap) {
    CBitmap* previous = m_bitmap;
    if (previous == bitmap)
        return previous;
    // The picture of the bitmap that leaves gets everything drawn into it.
    EndPainting();
    if (previous)
        previous->m_selectedInto = nullptr;
    m_bitmap = bitmap;
    if (bitmap) {
        // A bitmap can be selected into one context only: it leaves the other one.
        if (bitmap->m_selectedInto && bitmap->m_selectedInto != this)
            bitmap->m_selectedInto->SelectObject(static_cast<CBitmap*>(nullptr));
        bitmap->m_selectedInto = this;
        BeginPainting(bitmap->Canvas());
    }
    return previous;
}
