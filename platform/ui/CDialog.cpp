#include "platform/ui/CDialog.h"

#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogControl.h"
#include "platform/ui/CDialogGroupBox.h"
#include "platform/ui/CDialogImpl.h"
#include "platform/ui/CDialogWidget.h"
#include "platform/ui/CKeyMapping.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ResourceCatalogue.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// Base units of the standard dialog font ("MS Shell Dlg", 8 points) at 100 % scaling: a dialog
// unit is a quarter of 6 pixels across and an eighth of 13 pixels down.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

int DialogToPixelsX(int du) {
    return static_cast<int>(std::lround(du * kBaseUnitX / 4.0));
}
int DialogToPixelsY(int du) {
    return static_cast<int>(std::lround(du * kBaseUnitY / 8.0));
}

QRect ItemRect(const DialogItem& item) {
    int left = DialogToPixelsX(item.x);
    int top = DialogToPixelsY(item.y);
    int right = DialogToPixelsX(item.x + item.cx);
    int bottom = DialogToPixelsY(item.y + item.cy);
    return QRect(left, top, right - left, bottom - top);
}

// The template's font, or the closest one installed. Templates are laid out for a font whose
// average letter is kBaseUnitX pixels wide; a wider font is narrowed to that width so that every
// text fits the box the template gives it.
QFont DialogFont(const DialogResource& resource) {
    static const bool substituted = [] {
        QFont::insertSubstitutions(
            QStringLiteral("MS Shell Dlg"),
            {QStringLiteral("Tahoma"), QStringLiteral("Microsoft Sans Serif"),
             QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"),
             QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)substituted;
    QFont font(QString::fromStdString(resource.font));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(resource.pointSize > 0 ? resource.pointSize : 8);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    double average = QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
    if (average > kBaseUnitX + 0.05)
        font.setStretch(static_cast<int>(std::lround(100.0 * kBaseUnitX / average)));
    return font;
}

std::function<void(CDialog&)>& ModalTestHook() {
    static std::function<void(CDialog&)> hook;
    return hook;
}

CDialogImpl* DialogImpl(const CDialog* dialog) {
    return static_cast<CDialogImpl*>(dialog->GetImpl());
}

// A static text shows its mnemonic only with a control to hand the focus to; otherwise the
// ampersands are taken out ("&&" stays one ampersand).
QString WithoutMnemonic(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

QPixmap IconPicture(UINT resource, QSize box) {
    const auto& icons = AfxGetResourceCatalogue().icons;
    auto it = icons.find(resource);
    if (it == icons.end())
        return {};
    QIcon icon;
    for (const std::string& path : it->second)
        icon.addFile(QString::fromStdString(path));
    // Icons are shown at the system's standard icon size, 32 x 32, whatever the box.
    Q_UNUSED(box);
    return icon.pixmap(QSize(32, 32));
}

QPixmap BitmapPicture(UINT resource) {
    const auto& bitmaps = AfxGetResourceCatalogue().bitmaps;
    auto it = bitmaps.find(resource);
    return it == bitmaps.end() ? QPixmap() : QPixmap(QString::fromStdString(it->second));
}

// A static text or picture whose box is smaller than what it shows (descenders of a font taller
// than the template's, a picture a pixel wider than its box once dialog units are rounded) gets
// the room it needs: the box grows right and down from its corner, or around its centre for a
// centred picture, and the rest of the layout stays as the template has it.
void ShowWhole(QLabel* label, bool centred) {
    const QSize needed = label->sizeHint();
    QRect box = label->geometry();
    const QSize size(std::max(box.width(), needed.width()),
                     std::max(box.height(), needed.height()));
    if (size == box.size())
        return;
    const QPoint centre = box.center();
    box.setSize(size);
    if (centred)
        box.moveCenter(centre);
    label->setGeometry(box);
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId) {
    SetParentWnd(parent);
}

CDialog::~CDialog() = default;

void CDialog::SetModalTestHook(std::function<void(CDialog&)> hook) {
    ModalTestHook() = std::move(hook);
}

int CDialog::DoModal() {
    const auto& dialogs = AfxGetResourceCatalogue().dialogs;
    auto found = dialogs.find(m_templateId);
    if (found == dialogs.end() || IsWindow())
        return -1;
    const DialogResource& resource = found->second;

    // Without a parent the main window owns the dialog.
    CWnd* ownerWnd = GetParent() ? GetParent() : AfxGetMainWnd();
    QWidget* owner = ownerWnd && ownerWnd->GetImpl() ? ownerWnd->GetImpl()->widget.data() : nullptr;
    auto* dialog = new CDialogWidget(owner ? owner->window() : nullptr);
    dialog->setWindowTitle(QString::fromStdString(resource.caption));
    dialog->setFont(DialogFont(resource));
    dialog->setFixedSize(DialogToPixelsX(resource.cx), DialogToPixelsY(resource.cy));

    auto implOwned = std::make_unique<CDialogImpl>(this, dialog);
    CDialogImpl* impl = implOwned.get();
    QWidget* previous = nullptr;
    QButtonGroup* radioGroup = nullptr;
    std::vector<QLabel*> mnemonicLabels;
    std::vector<QWidget*> frames;
    for (const DialogItem& item : resource.items) {
        QString text = QString::fromStdString(item.text);
        QWidget* widget = nullptr;
        switch (item.kind) {
        case DialogItemKind::DefPushButton:
        case DialogItemKind::PushButton: {
            auto* button = new QPushButton(text, dialog);
            button->setAutoDefault(true);
            button->setDefault(item.kind == DialogItemKind::DefPushButton);
            widget = button;
            break;
        }
        case DialogItemKind::Static: {
            auto* label = new QLabel(dialog);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (item.noPrefix || !text.contains(QLatin1Char('&'))) {
                label->setText(text);
            } else {
                label->setText(text);
                mnemonicLabels.push_back(label);
            }
            widget = label;
            break;
        }
        case DialogItemKind::Edit: {
            auto* edit = new QLineEdit(text, dialog);
            edit->setFrame(item.border);
            widget = edit;
            break;
        }
        case DialogItemKind::AutoRadioButton: {
            auto* radio = new QRadioButton(text, dialog);
            radio->setAutoExclusive(false);
            if (item.groupStart || radioGroup == nullptr) {
                radioGroup = new QButtonGroup(dialog);
                radioGroup->setExclusive(true);
                impl->radioGroups.emplace_back(radioGroup);
            }
            radioGroup->addButton(radio);
            widget = radio;
            break;
        }
        case DialogItemKind::GroupBox: {
            widget = new CDialogGroupBox(text, dialog);
            frames.push_back(widget);
            break;
        }
        case DialogItemKind::Icon:
        case DialogItemKind::Bitmap: {
            auto* picture = new QLabel(dialog);
            QRect box = ItemRect(item);
            picture->setPixmap(item.kind == DialogItemKind::Icon
                                   ? IconPicture(item.imageResource, box.size())
                                   : BitmapPicture(item.imageResource));
            picture->setAlignment(item.centerImage ? Qt::AlignCenter
                                                   : Qt::AlignLeft | Qt::AlignTop);
            widget = picture;
            break;
        }
        }
        // A radio button that does not start a new group stays in the current one; any other
        // control that starts a group ends it.
        if (item.kind != DialogItemKind::AutoRadioButton && item.groupStart)
            radioGroup = nullptr;
        widget->setGeometry(ItemRect(item));
        if (auto* label = qobject_cast<QLabel*>(widget))
            ShowWhole(label, item.centerImage);
        bool focusable = item.kind != DialogItemKind::Static &&
                         item.kind != DialogItemKind::GroupBox &&
                         item.kind != DialogItemKind::Icon && item.kind != DialogItemKind::Bitmap;
        if (focusable) {
            widget->setFocusPolicy(item.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            int id = item.id;
            QPointer<QDialog> guard(dialog);
            QObject::connect(button, &QAbstractButton::clicked, dialog, [guard, id] {
                if (auto* self = dynamic_cast<CDialog*>(CWnd::Impl::OwnerOf(guard.data())))
                    self->OnControlClicked(id);
            });
        }
        widget->setProperty("quorvane_control_id", item.id);
        impl->controls.push_back({item.id, std::make_unique<CDialogControl>(this, widget)});
    }
    // Mnemonics of static texts hand the focus to the control that follows them.
    for (QLabel* label : mnemonicLabels) {
        QWidget* next = nullptr;
        bool after = false;
        for (const CDialogImpl::Control& c : impl->controls) {
            QWidget* w = c.wnd->GetImpl()->widget.data();
            if (w == label) {
                after = true;
                continue;
            }
            if (after && w->focusPolicy() != Qt::NoFocus) {
                next = w;
                break;
            }
        }
        if (next) {
            label->setTextFormat(Qt::AutoText);
            label->setBuddy(next);
        } else {
            label->setText(WithoutMnemonic(label->text()));
        }
    }
    // Group frames lie under the controls they surround.
    for (QWidget* frame : frames)
        frame->lower();

    AttachImpl(std::move(implOwned));
    m_result = IDCANCEL;

    if (OnInitDialog()) {
        for (const CDialogImpl::Control& c : impl->controls) {
            QWidget* w = c.wnd->GetImpl()->widget.data();
            if (w && w->focusPolicy() == Qt::StrongFocus && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    if (!impl->ended) {
        if (ModalTestHook()) {
            QTimer::singleShot(0, dialog, [this] {
                if (ModalTestHook())
                    ModalTestHook()(*this);
                // A test that leaves the dialog open must not block the program.
                if (IsOpen())
                    EndDialog(IDCANCEL);
            });
        }
        dialog->exec();
    }
    int result = m_result;
    AttachImpl(nullptr);
    return result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    m_result = result;
    CDialogImpl* impl = DialogImpl(this);
    if (impl == nullptr)
        return;
    impl->ended = true;
    if (impl->Dialog())
        impl->Dialog()->done(result);
}

void CDialog::OnControlClicked(int id) {
    if (HasCommandHandler(static_cast<UINT>(id)))
        OnCmdMsg(static_cast<UINT>(id), nullptr);
    else if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
        if (saveAndValidate && dx.m_pendingNotANumber)
            DDX_ReportNotANumber(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

CWnd* CDialog::GetDlgItem(int id) const {
    CDialogImpl* impl = DialogImpl(this);
    return impl ? impl->Find(id) : nullptr;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    CDialogImpl* impl = DialogImpl(this);
    if (impl == nullptr)
        return;
    // Exclusive groups refuse to clear their checked button: they let go while this runs.
    for (const QPointer<QButtonGroup>& group : impl->radioGroups) {
        if (group)
            group->setExclusive(false);
    }
    for (int id = firstId; id <= lastId; ++id) {
        if (auto* radio = qobject_cast<QRadioButton*>(impl->WidgetOf(id)))
            radio->setChecked(id == checkId);
    }
    for (const QPointer<QButtonGroup>& group : impl->radioGroups) {
        if (group)
            group->setExclusive(true);
    }
}

UINT CDialog::IsDlgButtonChecked(int id) const {
    CDialogImpl* impl = DialogImpl(this);
    auto* button = impl ? qobject_cast<QAbstractButton*>(impl->WidgetOf(id)) : nullptr;
    return button && button->isChecked() ? 1u : 0u;
}

void CDialog::SetDlgItemText(int id, const std::string& text) {
    if (CWnd* control = GetDlgItem(id))
        control->SetWindowText(text);
}

std::string CDialog::GetDlgItemText(int id) const {
    CWnd* control = GetDlgItem(id);
    return control ? control->GetWindowText() : std::string();
}

int CDialog::GetFocusedControlId() const {
    CDialogImpl* impl = DialogImpl(this);
    if (impl == nullptr || impl->Dialog() == nullptr)
        return 0;
    QWidget* focus = impl->Dialog()->focusWidget();
    for (const CDialogImpl::Control& c : impl->controls) {
        if (c.wnd->GetImpl() && c.wnd->GetImpl()->widget == focus)
            return c.id;
    }
    return 0;
}

CRect CDialog::GetControlRect(int id) const {
    CDialogImpl* impl = DialogImpl(this);
    QWidget* w = impl ? impl->WidgetOf(id) : nullptr;
    if (w == nullptr)
        return {};
    QRect g = w->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CDialog::ClickButton(int id) {
    CDialogImpl* impl = DialogImpl(this);
    if (auto* button = impl ? qobject_cast<QAbstractButton*>(impl->WidgetOf(id)) : nullptr)
        button->click();
}

void CDialog::PressKey(UINT virtualKey) {
    CDialogImpl* impl = DialogImpl(this);
    if (impl == nullptr || impl->Dialog() == nullptr)
        return;
    QWidget* target = impl->Dialog()->focusWidget();
    if (target == nullptr)
        target = impl->Dialog();
    int key = CKeyMapping::QtKeyFromVirtualKey(virtualKey);
    QString text;
    if (virtualKey == 0x0D)
        text = QStringLiteral("\r");
    else if (virtualKey == 0x1B)
        text = QString(QChar(0x1B));
    else if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == ' ')
        text = QString(QChar(static_cast<char16_t>(virtualKey)));
    else if (virtualKey >= 'A' && virtualKey <= 'Z')
        text = QString(QChar(static_cast<char16_t>(virtualKey - 'A' + 'a')));
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(guard.data(), &release);
    }
}

bool CDialog::IsOpen() const {
    CDialogImpl* impl = DialogImpl(this);
    return impl != nullptr && !impl->ended && impl->Dialog() != nullptr &&
           impl->Dialog()->isVisible();
}
