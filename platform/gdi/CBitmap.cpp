/*
 * Keeps an off-screen picture in a QImage and creates, loads, reads and encodes it. Whatever
 * replaces the picture goes through DeleteObject first, so that no context still paints on the old
 * one. Pixel readers go through CBitmapPixels::Read, which lets the selected context finish its
 * held drawing before the image is used.
 */
#include "platform/gdi/CBitmap.h"

#include "platform/gdi/CBitmapPixels.h"
#include "platform/gdi/CMemoryDC.h"
#include "platform/gdi/ResourceCatalogue.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QString>

// The picture behind a CBitmap, a 32-bit RGB image. Only CBitmapPixels::Read reads its pixels
// and only the context it is selected into draws into it.
struct CBitmap::Impl {
    QImage image;
};

CBitmap::CBitmap() : m_impl(std::make_unique<Impl>()) {}

CBitmap::~CBitmap() {
    DeleteObject();
}

// The context is not consulted, since the format is always RGB32. The old picture is gone even
// when the new size is refused.
BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    DeleteObject();
    if (width <= 0 || height <= 0)
        return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    // A new QImage has undefined contents until it is filled.
    image.fill(Qt::black);
    m_impl->image = std::move(image);
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    const auto& bitmaps = AfxGetResourceCatalogue().bitmaps;
    auto it = bitmaps.find(resourceId);
    if (it == bitmaps.end())
        return FALSE;
    return LoadFromFile(it->second);
}

BOOL CBitmap::LoadFromFile(const std::string& path) {
    QImage image(QString::fromStdString(path));
    if (image.isNull())
        return FALSE;
    // Only now is the old picture dropped, so a file that cannot be read leaves it in place, still
    // selected.
    DeleteObject();
    if (image.hasAlphaChannel()) {
        // A picture with transparent parts is laid on white, the colour of an empty window.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        // The painter must let go of flat before the image is moved away.
        painter.end();
        m_impl->image = std::move(flat);
    } else {
        m_impl->image = image.convertToFormat(QImage::Format_RGB32);
    }
    return m_impl->image.isNull() ? FALSE : TRUE;
}

void CBitmap::DeleteObject() {
    // A bitmap that is still selected is first taken out of its context, which closes the
    // painter working on it.
    if (m_selectedInto)
        m_selectedInto->SelectObject(static_cast<CBitmap*>(nullptr));
    m_impl->image = QImage();
}

bool CBitmap::IsValid() const {
    return !m_impl->image.isNull();
}

CSize CBitmap::GetSize() const {
    return {m_impl->image.width(), m_impl->image.height()};
}

QPaintDevice* CBitmap::Canvas() {
    return m_impl->image.isNull() ? nullptr : &m_impl->image;
}

// The reference is to the bitmap's own image, so it shows later drawing and turns null after
// DeleteObject.
const QImage& CBitmapPixels::Read(const CBitmap& bitmap) {
    if (bitmap.m_selectedInto != nullptr)
        bitmap.m_selectedInto->FinishHeld();
    return bitmap.m_impl->image;
}

// image must not be the reference Read gave for this same bitmap: DeleteObject would empty it
// before it is tested.
BOOL CBitmapPixels::Assign(CBitmap& bitmap, const QImage& image) {
    bitmap.DeleteObject();
    if (image.isNull())
        return FALSE;
    bitmap.m_impl->image = image.convertToFormat(QImage::Format_RGB32);
    return bitmap.IsValid() ? TRUE : FALSE;
}

COLORREF CBitmap::GetPixel(int x, int y) const {
    const QImage& image = CBitmapPixels::Read(*this);
    // An empty bitmap has width and height 0, so every point falls outside; the 0 returned equals
    // black.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0;
    QRgb p = image.pixel(x, y);
    // Qt keeps red in the high byte, COLORREF in the low one: 0xFFFF8000 becomes 0x000080FF.
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

bool CBitmap::SavePng(const char* path) const {
    const QImage& image = CBitmapPixels::Read(*this);
    return !image.isNull() && image.save(QString::fromUtf8(path), "PNG");
}

// bytes is replaced only on success; on failure the caller's string keeps what it held.
bool CBitmap::EncodePng(std::string& bytes) const {
    const QImage& image = CBitmapPixels::Read(*this);
    QByteArray data;
    QBuffer buffer(&data);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}
