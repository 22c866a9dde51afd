#include "platform/ui/CToolkitApplication.h"

#include "platform/ui/CFrameImpl.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CKeyMapping.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/VirtualKeys.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QTranslator>

namespace {

QPoint g_pointer;
bool g_pointerKnown = false;

bool HasRealPointer() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The toolkit's words that Debian 12's Spanish catalogue of Qt 6.4 (qtbase_es, package
// qt6-translations-l10n) leaves in English: Qt 6 moved them to contexts the catalogue does not
// have yet. The file dialog's type column is one of them ("Folder").
class CMissingSpanishWords : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        struct Word {
            const char* context;
            const char* source;
            const char* spanish;
        };
        static const Word kWords[] = {
            {"QAbstractFileIconProvider", "Folder", "Carpeta"},
            {"QAbstractFileIconProvider", "File", "Archivo"},
            {"QAbstractFileIconProvider", "%1 File", "Archivo %1"},
            {"QAbstractFileIconProvider", "Drive", "Unidad"},
            {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
            {"QAbstractFileIconProvider", "Alias", "Alias"},
        };
        if (context == nullptr || source == nullptr)
            return {};
        for (const Word& word : kWords)
            if (qstrcmp(context, word.context) == 0 && qstrcmp(source, word.source) == 0)
                return QString::fromUtf8(word.spanish);
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

CToolkitApplication::CToolkitApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The toolkit's own dialogs and buttons speak Spanish whatever the locale, as the program's
    // own texts do: Qt's Spanish catalogue, then the words it lacks (the last installed is asked
    // first). The default locale is Spanish too: the file dialog's type column is the MIME
    // database's comment in the default locale's language ("documento de texto sencillo", not
    // "plain text document" under LANG=C), and its size and date columns are written in it (see
    // CommonDialogs). Nothing the program reads or writes goes through the toolkit's locale: scene
    // files and the dialogs' numbers use std::from_chars and the C library's formatting.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto* catalogue = new QTranslator(this);
    if (catalogue->load(QStringLiteral("qtbase_es"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(catalogue);
    installTranslator(new CMissingSpanishWords(this));
}

CToolkitApplication::~CToolkitApplication() = default;

QPoint CToolkitApplication::PointerPosition() {
    if (HasRealPointer() || !g_pointerKnown)
        return QCursor::pos();
    return g_pointer;
}

bool CToolkitApplication::MakeMessage(QObject* receiver, QEvent* event, MSG* msg) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        UINT modifiers = CKeyMapping::ModifierFlags(key->modifiers());
        bool press = event->type() == QEvent::KeyPress;
        if (press)
            msg->message = (modifiers & MK_ALT) ? WM_SYSKEYDOWN : WM_KEYDOWN;
        else
            msg->message = WM_KEYUP;
        msg->wParam = CKeyMapping::VirtualKeyFromQt(key->key());
        msg->keyFlags = modifiers;
        QPoint pointer = PointerPosition();
        msg->pt = {pointer.x(), pointer.y()};
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        bool release = event->type() == QEvent::MouseButtonRelease;
        // The second press of a double click is a double-click message, not a second press.
        bool twice = event->type() == QEvent::MouseButtonDblClick;
        if (event->type() == QEvent::MouseMove) {
            msg->message = WM_MOUSEMOVE;
        } else if (mouse->button() == Qt::LeftButton) {
            msg->message = release ? WM_LBUTTONUP : twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        } else if (mouse->button() == Qt::RightButton) {
            msg->message = release ? WM_RBUTTONUP : twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        } else if (mouse->button() == Qt::MiddleButton && !release) {
            msg->message = twice ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
        } else {
            return false;
        }
        msg->wParam = CKeyMapping::MouseFlags(mouse->buttons(), mouse->modifiers());
        msg->keyFlags = CKeyMapping::ModifierFlags(mouse->modifiers());
        QPoint global = mouse->globalPosition().toPoint();
        msg->pt = {global.x(), global.y()};
        break;
    }
    default:
        return false;
    }
    msg->hwnd = CWnd::Impl::WindowFor(receiver);
    return true;
}

bool CToolkitApplication::PreTranslate(MSG* msg) {
    if (CWinApp* app = AfxGetApp())
        return app->PreTranslateMessage(msg) != FALSE;
    return CWinApp::WalkPreTranslateTree(msg) != FALSE;
}

bool CToolkitApplication::notify(QObject* receiver, QEvent* event) {
    if (receiver == nullptr || !receiver->isWidgetType())
        return QApplication::notify(receiver, event);
    MSG msg;
    if (!MakeMessage(receiver, event, &msg))
        return QApplication::notify(receiver, event);

    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        g_pointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        g_pointerKnown = true;
    }
    // An open menu runs its own keyboard and mouse loop, as on the original system.
    auto* widget = static_cast<QWidget*>(receiver);
    if (qobject_cast<QMenu*>(widget->window()) != nullptr)
        return QApplication::notify(receiver, event);

    if (PreTranslate(&msg)) {
        event->accept();
        CFrameImpl::QueueIdleForAll();
        return true;
    }
    bool result = QApplication::notify(receiver, event);
    CFrameImpl::QueueIdleForAll();
    return result;
}
