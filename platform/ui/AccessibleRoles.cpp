#include "platform/ui/AccessibleRoles.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <deque>
#include <utility>

namespace {

const char* const kRoleProperty = "quorvane_accessible_role";
const char* const kChildClickProperty = "quorvane_accessible_child_click";
const char* const kQuietTextProperty = "quorvane_accessible_quiet_text";
const char* const kToggleProperty = "quorvane_accessible_toggle";
const char* const kUndrawnOnProperty = "quorvane_accessible_undrawn_on";
const char* const kUnavailableProperty = "quorvane_accessible_unavailable";

// The role of a switch or tool button. Qt 6.4 has no role of its own for a toggle button: its
// bridge gives the desktop a push button for QAccessible::Button whatever its state, and a
// screen reader says nothing of a push button's checked state. A check box is told on
// ("marcada") or off.
constexpr QAccessible::Role kToggleRole = QAccessible::CheckBox;

QString WithoutAmpersands(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A button as screen readers know it, whose action is a real click: a radio button, a check box
// with its checked state, or a button. A toolbar button is a plain command (a push button) or a
// switch or tool (a toggle, on or off) as AfxSetAccessibleToggle last said, whatever it draws;
// and it may be unavailable while it still takes the focus (AfxSetAccessibleUnavailable).
class ClickableButton : public QAccessibleWidget {
public:
    explicit ClickableButton(QAbstractButton* button) : QAccessibleWidget(button) {}

    // Asked every time: a button's kind may change after it is made.
    QAccessible::Role role() const override {
        if (qobject_cast<const QRadioButton*>(Button()))
            return QAccessible::RadioButton;
        if (IsToolbarButton())
            return IsToggle() ? kToggleRole : QAccessible::Button;
        return Button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton* b = Button();
        if (IsToolbarButton() ? IsToggle() : b->isCheckable()) {
            s.checkable = true;
            // A button's own check is read as it changes (a click checks it before the
            // rules run); a tool drawn never pressed adds the state it is told in.
            s.checked =
                b->isChecked() || (IsToolbarButton() && b->property(kUndrawnOnProperty).toBool());
        }
        if (b->isDown())
            s.pressed = true;
        if (Button()->property(kUnavailableProperty).toBool())
            s.disabled = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutAmpersands(Button()->text());
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        const bool toggle = IsToolbarButton() ? IsToggle() : Button()->isCheckable();
        return {toggle ? toggleAction() : pressAction()};
    }

    void doAction(const QString& name) override {
        if (name != toggleAction() && name != pressAction())
            return QAccessibleWidget::doAction(name);
        QPointer<QAbstractButton> button(Button());
        if (!button->isEnabled() || button->property(kUnavailableProperty).toBool())
            return;
        QTimer::singleShot(0, button, [button] {
            if (button && button->isEnabled() && !AfxIsAccessibleUnavailable(button))
                button->click();
        });
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
    bool IsToolbarButton() const { return Button()->property(kToggleProperty).isValid(); }
    bool IsToggle() const { return Button()->property(kToggleProperty).toBool(); }
};

// A label read by its text, as the toolkit reads it, but whose accessible name is set once and
// never changed: the toolkit tells of a new text only for a label without a name of its own.
class QuietLabel : public QAccessibleWidget {
public:
    explicit QuietLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return WithoutAmpersands(static_cast<const QLabel*>(widget())->text());
        if (t == QAccessible::Description)
            return {};
        return QAccessibleWidget::text(t);
    }
};

// One announced message: a notification without children whose name is the message, placed
// inside the object that anchors it (the status bar), as a reader walking up from it finds.
class Announcement : public QAccessibleInterface {
public:
    Announcement(QWidget* anchor, QString message)
        : m_anchor(anchor), m_message(std::move(message)) {}

    bool isValid() const override { return !m_anchor.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_anchor ? m_anchor->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_anchor ? QAccessible::queryAccessibleInterface(m_anchor) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? m_message : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!m_anchor)
            return {};
        return QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

private:
    QPointer<QWidget> m_anchor;
    QString m_message;
};

// Consulted before the toolkit's own factories, once for each class of an object from the most
// derived on.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    QVariant role = object->property(kRoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    if (object->property(kQuietTextProperty).isValid() &&
        className == QLatin1String(object->metaObject()->className()))
        if (auto* label = qobject_cast<QLabel*>(object))
            return new QuietLabel(label);
    // Only the exact classes: a push button keeps the toolkit's answer (it clicks already and
    // tells which button is the default one), a toolbar's extension button is left alone.
    auto* button = qobject_cast<QAbstractButton*>(object);
    const bool clickable =
        button != nullptr && object->parent() != nullptr &&
        object->parent()->property(kChildClickProperty).isValid() &&
        className == QLatin1String(object->metaObject()->className()) &&
        (className == QLatin1String("QToolButton") || className == QLatin1String("QRadioButton") ||
         className == QLatin1String("QCheckBox"));
    return clickable ? new ClickableButton(button) : nullptr;
}

void InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace

void AfxSetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    InstallFactory();
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

void AfxMakeChildButtonsAccessibleClick(QWidget* parent) {
    InstallFactory();
    parent->setProperty(kChildClickProperty, true);
}

void AfxMakeLabelTextQuiet(QLabel* label) {
    InstallFactory();
    // Any name of its own keeps the label from telling of a new text; the reader is given the
    // text all the same.
    label->setAccessibleName(QStringLiteral("texto"));
    label->setProperty(kQuietTextProperty, true);
    // The toolkit makes a widget's accessible object for any event about it, from its
    // construction on: one made before is dropped, so that the next question makes the quiet one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void AfxAnnounceAccessible(QWidget* widget, const QString& message) {
    if (widget == nullptr || !QAccessible::isActive())
        return;
    QWidget* anchor = widget->window()->findChild<QStatusBar*>();
    if (anchor == nullptr)
        anchor = widget;
    // The messages stay readable for a while after they are told; the oldest go.
    static std::deque<QAccessible::Id> told;
    constexpr std::size_t kKept = 64;
    const QAccessible::Id id =
        QAccessible::registerAccessibleInterface(new Announcement(anchor, message));
    told.push_back(id);
    QAccessibleEvent shown(QAccessible::accessibleInterface(id), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    while (told.size() > kKept) {
        QAccessible::deleteAccessibleInterface(told.front());
        told.pop_front();
    }
}

void AfxSetAccessibleToggle(QAbstractButton* button, bool toggle, bool on, bool drawn) {
    const bool undrawnOn = toggle && on && !drawn;
    const bool wasUndrawnOn = button->property(kUndrawnOnProperty).toBool();
    button->setProperty(kToggleProperty, toggle);
    button->setProperty(kUndrawnOnProperty, undrawnOn);
    // The button tells the readers itself when its check changes; the state of a tool drawn
    // never pressed is told here.
    if (!QAccessible::isActive() || wasUndrawnOn == undrawnOn)
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

void AfxSetAccessibleUnavailable(QWidget* widget, bool unavailable) {
    if (widget->property(kUnavailableProperty).toBool() == unavailable)
        return;
    widget->setProperty(kUnavailableProperty, unavailable);
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

bool AfxIsAccessibleUnavailable(const QWidget* widget) {
    return widget->property(kUnavailableProperty).toBool();
}
