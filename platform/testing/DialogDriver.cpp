/*
 * Acts on dialogs whose modal loop blocks the code that opened them. An event filter on the
 * application sees a window's Show event, marks the window as taken and starts a zero timer, whose
 * callback then answers from the running loop. One filter hands over the CDialog behind a window;
 * a template serves message boxes and file dialogs, recording what each showed before closing it.
 * The answering object must exist before the window opens, since an earlier Show goes unnoticed.
 * The free functions reach into a dialog's implementation and suit use inside an answer.
 */
#include "platform/testing/DialogDriver.h"

#include "platform/core/AfxHooks.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CDialogImpl.h"
#include "platform/ui/CKeyMapping.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/VirtualKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {

// The cast is unchecked and relies on a CDialog's implementation being a CDialogImpl. Null passes
// through, so callers test for it.
CDialogImpl* ImplOf(const CDialog& dialog) {
    return static_cast<CDialogImpl*>(dialog.GetImpl());
}

} // namespace

// Watches the whole application for a dialog window being shown; the answer then runs from a
// zero timer, that is from inside the dialog's modal loop once it has started.
class ModalDialogAnswer::Watcher : public QObject {
public:
    explicit Watcher(std::function<void(CDialog&)> answer) : m_answer(std::move(answer)) {
        qApp->installEventFilter(this);
    }
    ~Watcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* window = qobject_cast<QDialog*>(object);
        if (window == nullptr || window->property("quorvane_answered").toBool())
            return false;
        // Message boxes and file dialogs are QDialogs too. This test comes before the marking,
        // because a marked window would be passed over by the other filters, which read the same
        // property.
        if (dynamic_cast<CDialog*>(CWnd::Impl::OwnerOf(window)) == nullptr)
            return false;
        window->setProperty("quorvane_answered", true);
        QPointer<QDialog> guard(window);
        QTimer::singleShot(0, window, [this, guard] {
            // The owner is looked up again because the timer runs later, when the window may no
            // longer have a CDialog.
            auto* dialog =
                guard ? dynamic_cast<CDialog*>(CWnd::Impl::OwnerOf(guard.data())) : nullptr;
            if (dialog == nullptr)
                return;
            // Counted before the answer runs, so an answer that reads Shown() finds its own dialog
            // included. An answer may itself open a dialog, which comes through this filter in
            // turn.
            ++shown;
            m_answer(*dialog);
            if (IsDialogOpen(*dialog))
                dialog->EndDialog(IDCANCEL);
        });
        return false;
    }

    int shown = 0;

private:
    std::function<void(CDialog&)> m_answer;
};

ModalDialogAnswer::ModalDialogAnswer(std::function<void(CDialog&)> answer)
    : m_watcher(std::make_unique<Watcher>(std::move(answer))) {}

// Defaulted here, where Watcher is a complete type, as the unique_ptr needs that to delete it.
ModalDialogAnswer::~ModalDialogAnswer() = default;

int ModalDialogAnswer::Shown() const {
    return m_watcher->shown;
}

// The filter lasts just as long as DoModal, and it also answers any further dialog opened
// meanwhile.
int RunModalWith(CDialog& dialog, std::function<void(CDialog&)> answer) {
    ModalDialogAnswer answering(std::move(answer));
    return static_cast<int>(dialog.DoModal());
}

// An unknown id, or a control that is not a button, does nothing.
void ClickDialogButton(CDialog& dialog, int id) {
    CDialogImpl* impl = ImplOf(dialog);
    if (auto* button = impl ? qobject_cast<QAbstractButton*>(impl->WidgetOf(id)) : nullptr)
        button->click();
}

void PressDialogKey(CDialog& dialog, UINT virtualKey) {
    CDialogImpl* impl = ImplOf(dialog);
    if (impl == nullptr || impl->Dialog() == nullptr)
        return;
    // The dialog's own focus child is asked for, not the application's, so the window need not be
    // active. With no such child the dialog itself gets the key.
    QWidget* target = impl->Dialog()->focusWidget();
    if (target == nullptr)
        target = impl->Dialog();
    const int key = CKeyMapping::QtKeyFromVirtualKey(virtualKey);
    // Edit controls insert an event's text, not its key code. Letters go in lower case, as no
    // Shift is sent: 'Q' is 0x51, less 0x41 plus 0x61 gives 0x71, 'q'. Other keys, such as VK_TAB,
    // carry no text.
    QString text;
    if (virtualKey == VK_RETURN)
        text = QStringLiteral("\r");
    else if (virtualKey == VK_ESCAPE)
        text = QString(QChar(0x1B));
    else if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == VK_SPACE)
        text = QString(QChar(static_cast<char16_t>(virtualKey)));
    else if (virtualKey >= 'A' && virtualKey <= 'Z')
        text = QString(QChar(static_cast<char16_t>(virtualKey - 'A' + 'a')));
    // The press is handled before sendEvent returns and may destroy the target, so the release is
    // sent only if it still exists.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(guard.data(), &release);
    }
}

bool IsDialogOpen(const CDialog& dialog) {
    CDialogImpl* impl = ImplOf(dialog);
    return impl != nullptr && !impl->ended && impl->Dialog() != nullptr &&
           impl->Dialog()->isVisible();
}

int FocusedDialogControl(const CDialog& dialog) {
    CDialogImpl* impl = ImplOf(dialog);
    if (impl == nullptr || impl->Dialog() == nullptr)
        return 0;
    QWidget* focus = impl->Dialog()->focusWidget();
    // Only a control's own widget matches; focus on a widget nested inside it gives 0.
    for (const CDialogImpl::Control& c : impl->controls) {
        if (c.wnd->GetImpl() && c.wnd->GetImpl()->widget == focus)
            return c.id;
    }
    return 0;
}

CRect DialogControlRect(const CDialog& dialog, int id) {
    CDialogImpl* impl = ImplOf(dialog);
    QWidget* w = impl ? impl->WidgetOf(id) : nullptr;
    if (w == nullptr)
        return {};
    const QRect g = w->geometry();
    // Right and bottom are exclusive, while QRect::right() is the last pixel inside: left 10 and
    // width 50 give 60 here, not 59.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

namespace {

// Calls act once for each window of type W shown while the filter is installed, from a zero
// timer: from inside the window's modal loop once it has started.
template <class W> class ShownWindowFilter : public QObject {
public:
    explicit ShownWindowFilter(std::function<void(W*)> act) : m_act(std::move(act)) {
        qApp->installEventFilter(this);
    }
    ~ShownWindowFilter() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* window = qobject_cast<W*>(object);
        if (window == nullptr || window->property("quorvane_answered").toBool())
            return false;
        // The same mark as ModalDialogAnswer uses, kept on the window, so showing it again does
        // not act twice.
        window->setProperty("quorvane_answered", true);
        QPointer<W> guard(window);
        QTimer::singleShot(0, window, [this, guard] {
            if (guard)
                m_act(guard.data());
        });
        return false;
    }

private:
    std::function<void(W*)> m_act;
};

// A doubled "&&" is a literal ampersand, so it is parked as \x01 while the single marks are
// removed: "Save && &Close" becomes "Save & Close".
std::string WithoutMnemonics(const QString& label) {
    QString text = label;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.toStdString();
}

// An id outside these four gives NoButton, which sends Answer to its fallbacks.
QMessageBox::StandardButton ButtonFor(int id) {
    switch (id) {
    case IDOK:
        return QMessageBox::Ok;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    case IDCANCEL:
        return QMessageBox::Cancel;
    default:
        return QMessageBox::NoButton;
    }
}

} // namespace

class MessageBoxAnswer::Watcher : public ShownWindowFilter<QMessageBox> {
public:
    // The base receives a lambda holding this before m_answer and boxes exist; it is first called
    // from a timer, after construction has ended.
    explicit Watcher(std::function<int(const std::string&)> answer)
        : ShownWindowFilter<QMessageBox>([this](QMessageBox* box) { Answer(box); }),
          m_answer(std::move(answer)) {}

    std::vector<Shown> boxes;

private:
    void Answer(QMessageBox* box) {
        Shown shown;
        shown.text = box->text().toStdString();
        for (QAbstractButton* button : box->buttons())
            shown.buttons.push_back(WithoutMnemonics(button->text()));
        // Recorded before the answer is asked, so the answer can already find this box in Boxes().
        boxes.push_back(shown);
        const QMessageBox::StandardButton which = ButtonFor(m_answer(shown.text));
        // button() is null for a button the box lacks: IDNO on a box with only OK goes on to the
        // escape button, or to reject when none is set. Every branch tries to close the box, as
        // the caller waits in its loop.
        if (QAbstractButton* button = which != QMessageBox::NoButton ? box->button(which) : nullptr)
            button->click();
        else if (box->escapeButton() != nullptr)
            box->escapeButton()->click();
        else
            box->reject();
    }

    std::function<int(const std::string&)> m_answer;
};

MessageBoxAnswer::MessageBoxAnswer(std::function<int(const std::string& text)> answer)
    : m_watcher(std::make_unique<Watcher>(std::move(answer))) {}

MessageBoxAnswer::MessageBoxAnswer(int button)
    : MessageBoxAnswer([button](const std::string&) { return button; }) {}

MessageBoxAnswer::~MessageBoxAnswer() = default;

const std::vector<MessageBoxAnswer::Shown>& MessageBoxAnswer::Boxes() const {
    return m_watcher->boxes;
}

class FileDialogAnswer::Watcher : public ShownWindowFilter<QFileDialog> {
public:
    explicit Watcher(std::string path)
        : ShownWindowFilter<QFileDialog>([this](QFileDialog* dialog) { Answer(dialog); }),
          m_path(std::move(path)) {}

    std::vector<Shown> dialogs;

private:
    void Answer(QFileDialog* dialog) {
        Shown shown;
        shown.open = dialog->acceptMode() == QFileDialog::AcceptOpen;
        for (const QString& filter : dialog->nameFilters())
            shown.filters.push_back(filter.toStdString());
        dialogs.push_back(shown);
        if (m_path.empty()) {
            dialog->reject();
            return;
        }
        // accept() is protected in QFileDialog but public in QDialog, hence the cast below; being
        // virtual, it still runs the file dialog's version.
        dialog->selectFile(QString::fromStdString(m_path));
        // What its Open or Save button does.
        static_cast<QDialog*>(dialog)->accept();
        // accept() can refuse the name and leave the dialog open, for instance when a file to open
        // does not exist. Rejecting then ends the modal loop.
        if (dialog->isVisible())
            dialog->reject();
    }

    std::string m_path;
};

FileDialogAnswer::FileDialogAnswer(std::string path)
    : m_watcher(std::make_unique<Watcher>(std::move(path))) {}

FileDialogAnswer::~FileDialogAnswer() = default;

const std::vector<FileDialogAnswer::Shown>& FileDialogAnswer::Dialogs() const {
    return m_watcher->dialogs;
}
