// CBitmap: an off-screen picture compatible with a device context, used as a back buffer.
// Creation fails (FALSE) when the size is not positive or the memory cannot be had.
// Interface thread only.
#pragma once

#include "platform/core/CDC.h"

#include <memory>
#include <string>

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

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};
