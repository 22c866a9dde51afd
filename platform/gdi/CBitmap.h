// CBitmap: an off-screen picture compatible with a device context, used as a back buffer.
// Creation fails (FALSE) when the size is not positive or the memory cannot be had.
// Interface thread only.
#pragma once

#include "platform/core/CDC.h"

#include <memory>
#include <string>

class CMemoryDC;
class QPaintDevice;

class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // width and height in device pixels. The new picture is black.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Loads picture resourceId of the resource catalogue (FALSE when it has none or the picture
    // cannot be read).
    BOOL LoadBitmap(UINT resourceId);
    // Loads a picture file or an embedded picture (":/..."); transparent parts become white.
    BOOL LoadFromFile(const std::string& path);
    void DeleteObject();
    bool IsValid() const;
    CSize GetSize() const;
    // Colour of one device pixel (0x00BBGGRR), for tests; 0 outside the picture.
    COLORREF GetPixel(int x, int y) const;
    // Writes the picture as a PNG file.
    bool SavePng(const char* path) const;
    // The picture in PNG form, in memory (false when there is no picture or it cannot be coded).
    bool EncodePng(std::string& bytes) const;

private:
    // The memory context selects the bitmap and draws into its picture; CBitmapPixels is the one
    // way to read the picture, or to give it other pixels, from anywhere else.
    friend class CMemoryDC;
    friend struct CBitmapPixels;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    // The picture, for the context it is selected into to draw on (null when empty).
    QPaintDevice* Canvas();
    // The context the bitmap is selected into (a bitmap is selected into at most one), or null.
    CMemoryDC* m_selectedInto = nullptr;
};
