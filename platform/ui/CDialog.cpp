#include "platform/ui/CDialog.h"

#include "platform/ui/AccessibleRoles.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogControl.h"
#include "platform/ui/CDialogGroupBox.h"
#include "platform/ui/CDialogImpl.h"
#include "platform/ui/CDialogWidget.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ResourceCatalogue.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <climits>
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

// The name a static text gives the control it labels: without mnemonic, blanks and colon.
QString LabelName(const DialogItem& label) {
    QString text = QString::fromStdString(label.text);
    if (!label.noPrefix)
        text = WithoutMnemonic(text);
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// What a screen reader needs beyond the controls' own texts. An edit field is named by the
// static text on its row that lies closest to its left (and that text points to it); a radio
// button inside a group frame is described by the frame's title.
void DescribeControls(const DialogResource& resource, CDialogImpl* impl) {
    const std::vector<DialogItem>& items = resource.items;
    auto widgetAt = [impl](size_t index) { return impl->controls[index].wnd->GetImpl()->widget; };
    for (size_t i = 0; i < items.size() && i < impl->controls.size(); ++i) {
        const QRect box = ItemRect(items[i]);
        if (items[i].kind == DialogItemKind::Edit) {
            size_t label = items.size();
            int closest = INT_MAX;
            for (size_t j = 0; j < items.size(); ++j) {
                const QRect text = ItemRect(items[j]);
                if (items[j].kind != DialogItemKind::Static || text.right() >= box.left() ||
                    text.bottom() < box.top() || text.top() > box.bottom())
                    continue;
                if (box.left() - text.right() < closest) {
                    closest = box.left() - text.right();
                    label = j;
                }
            }
            if (label == items.size())
                continue;
            widgetAt(i)->setAccessibleName(LabelName(items[label]));
            auto* labelWidget = qobject_cast<QLabel*>(widgetAt(label).data());
            if (labelWidget && labelWidget->buddy() == nullptr)
                labelWidget->setBuddy(widgetAt(i));
        } else if (items[i].kind == DialogItemKind::AutoRadioButton) {
            for (const DialogItem& frame : items) {
                if (frame.kind == DialogItemKind::GroupBox && ItemRect(frame).contains(box)) {
                    widgetAt(i)->setAccessibleDescription(LabelName(frame));
                    break;
                }
            }
        }
    }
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
    // A screen reader's action on a radio button selects it as a click does, handler included.
    AfxMakeChildButtonsAccessibleClick(dialog);
    dialog->setWindowTitle(QString::fromStdString(resource.caption));
    dialog->setFont(DialogFont(resource));
    dialog->SetDialogSize(QSize(DialogToPixelsX(resource.cx), DialogToPixelsY(resource.cy)));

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
            // A trailing colon is for the eye: a screen reader would say it as a word of its
            // own.
            const QString shown = item.noPrefix ? text : WithoutMnemonic(text);
            if (const QString name = LabelName(item); name != shown.trimmed())
                label->setAccessibleName(name);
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
    DescribeControls(resource, impl);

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
    if (!impl->ended)
        dialog->exec();
    int result = m_result;
    AttachImpl(nullptr);
    return result;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (QWidget* w = control && control->GetImpl() ? control->GetImpl()->widget.data() : nullptr)
        w->setFocus(Qt::TabFocusReason);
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

void CDialog::SetAccessiblePicture(int id, const CRect& clientRect, const std::string& name,
                                   const std::string& description) {
    CDialogImpl* impl = DialogImpl(this);
    if (impl == nullptr || impl->Dialog() == nullptr)
        return;
    QPointer<QWidget>& picture = impl->pictures[id];
    if (!picture) {
        // Paints nothing and takes no input: the dialog's own painting shows through.
        picture = new QWidget(impl->Dialog());
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setFocusPolicy(Qt::NoFocus);
        AfxSetAccessibleRole(picture, QAccessible::Graphic);
        picture->show();
    }
    CRect r = clientRect;
    r.NormalizeRect();
    picture->setGeometry(r.left, r.top, r.Width(), r.Height());
    picture->setAccessibleName(QString::fromStdString(name));
    picture->setAccessibleDescription(QString::fromStdString(description));
}
