#include "platform/ui/AccessibleRoles.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kRoleProperty = "quorvane_accessible_role";
const char* const kChildClickProperty = "quorvane_accessible_child_click";

QString WithoutAmpersands(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A button as screen readers know it (push button, check box or radio button, with its checked
// state), whose action is a real click.
class ClickableButton : public QAccessibleWidget {
public:
    explicit ClickableButton(QAbstractButton* button) : QAccessibleWidget(button) {}

    // Asked every time: a tool button becomes checkable after it is made.
    QAccessible::Role role() const override {
        if (qobject_cast<const QRadioButton*>(Button()))
            return QAccessible::RadioButton;
        return Button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton* b = Button();
        if (b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        if (b->isDown())
            s.pressed = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutAmpersands(Button()->text());
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return {Button()->isCheckable() ? toggleAction() : pressAction()};
    }

    void doAction(const QString& name) override {
        if (name != toggleAction() && name != pressAction())
            return QAccessibleWidget::doAction(name);
        QPointer<QAbstractButton> button(Button());
        if (!button->isEnabled())
            return;
        QTimer::singleShot(0, button, [button] {
            if (button && button->isEnabled())
                button->click();
        });
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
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
