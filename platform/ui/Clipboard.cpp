/*
 * Carries a picture and texts between the program and the toolkit's clipboard. Writing gathers
 * everything into one QMimeData and hands it over in a single call, so the new contents replace
 * the old as a whole. The reading functions keep nothing between calls: each asks the clipboard
 * afresh, and plain text and pictures go through the toolkit's conversions while other types pass
 * as raw bytes.
 */
#include "platform/ui/Clipboard.h"

#include "platform/gdi/CBitmapPixels.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

constexpr const char* kPlainText = "text/plain";

// The cast yields null both with no application object and with a console-only QCoreApplication,
// so the toolkit's clipboard is requested only once a GUI application exists.
QClipboard* Clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

BOOL AfxSetClipboard(const CBitmap* picture, const std::vector<CClipboardText>& texts) {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr)
        return FALSE;
    auto* data = new QMimeData;
    if (picture != nullptr && picture->IsValid()) {
        const QImage& image = CBitmapPixels::Read(*picture);
        // The toolkit's picture, which a window system offers in every picture type it knows,
        // and its PNG form under its own type, so that image/png is there on every platform
        // (the offscreen one offers only the types set here).
        data->setImageData(image);
        QByteArray png;
        QBuffer buffer(&png);
        // If encoding fails, only the image/png entry is missing; the picture set above stays.
        if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
            data->setData(QStringLiteral("image/png"), png);
    }
    // A repeated media type keeps its last entry, since setting a type again replaces its data.
    for (const CClipboardText& text : texts) {
        if (text.mimeType == kPlainText)
            data->setText(QString::fromStdString(text.bytes));
        else
            data->setData(QString::fromStdString(text.mimeType),
                          QByteArray(text.bytes.data(), static_cast<qsizetype>(text.bytes.size())));
    }
    clipboard->setMimeData(data); // the clipboard owns it from here
    return TRUE;
}

std::vector<std::string> AfxGetClipboardFormats() {
    std::vector<std::string> formats;
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (data != nullptr) {
        for (const QString& format : data->formats())
            formats.push_back(format.toStdString());
    }
    return formats;
}

std::optional<std::string> AfxGetClipboardData(const std::string& mimeType) {
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (data == nullptr)
        return std::nullopt;
    if (mimeType == kPlainText) {
        if (!data->hasText())
            return std::nullopt;
        return data->text().toStdString();
    }
    const QString format = QString::fromStdString(mimeType);
    // data() returns an empty array for a missing type too, so this check tells "absent" from
    // "present but empty".
    if (!data->hasFormat(format))
        return std::nullopt;
    const QByteArray bytes = data->data(format);
    // The explicit length keeps embedded zero bytes: 'a', 0, 'b' comes back as three bytes.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

BOOL AfxGetClipboardPicture(CBitmap& picture) {
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasImage())
        return FALSE;
    // An offered image may still fail to convert; testing for null before Assign leaves the
    // caller's picture untouched.
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return FALSE;
    return CBitmapPixels::Assign(picture, image);
}
