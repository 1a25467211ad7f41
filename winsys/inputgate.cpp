#include "winsys/inputgate.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

constexpr char GateName[] = "pelloraInputGate";

class InputGate : public QObject {
public:
    explicit InputGate(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QLatin1String(GateName));
        qApp->installEventFilter(this);
    }

    bool open = true;
    QPointer<QWidget> front;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (open || !target->isWidgetType()) return false;
        const bool input = isInput(event->type());
        if (!input && event->type() != QEvent::WindowActivate) return false;
        if (!withinGatedWindow(static_cast<QWidget*>(target))) return false;
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::MouseButtonPress)
            bringFrontForward();
        if (!input) return false;
        event->ignore(); // a refused close must read as refused
        return true;
    }

private:
    // The window itself, one of its controls or one of its menus; a window
    // of its own on the way up (a dialog it owns) is outside the gate.
    bool withinGatedWindow(const QWidget* widget) const {
        for (auto* w = widget; w; w = w->parentWidget()) {
            if (w == window_) return true;
            if (w->isWindow() && w->windowType() != Qt::Popup) return false;
        }
        return false;
    }

public:
    void bringFrontForward() {
        // A modal dialog already takes the activation itself.
        if (!front || !front->isVisible() || QApplication::activeModalWidget()) return;
        // Later, not while the window system is still activating this window.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (open || !front || !front->isVisible()) return;
                front->raise();
                front->activateWindow();
            },
            Qt::QueuedConnection);
    }

    static bool isInput(QEvent::Type type) {
        switch (type) {
        // A release always passes: it ends what a press began while the
        // window still took input (a held picture button's loop).
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::Enter:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* window_;
};

InputGate* gateOf(const QWidget* window) {
    return window->findChild<InputGate*>(QLatin1String(GateName), Qt::FindDirectChildrenOnly);
}

// Refuses input to a window while its owner's gate is shut.
class OwnerGate : public QObject {
public:
    OwnerGate(QWidget* window, QWidget* owner) : QObject(window), window_(window), owner_(owner) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        const bool input = InputGate::isInput(event->type());
        if ((!input && event->type() != QEvent::WindowActivate) || !target->isWidgetType()) return false;
        if (static_cast<QWidget*>(target)->window() != window_ || IsWindowInputEnabled(owner_)) return false;
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::MouseButtonPress)
            if (InputGate* gate = gateOf(owner_)) gate->bringFrontForward();
        if (!input) return false;
        event->ignore();
        return true;
    }

private:
    QWidget* window_;
    QPointer<QWidget> owner_;
};

} // namespace

void SetWindowInputEnabled(QWidget* window, bool enabled, QWidget* front) {
    InputGate* gate = gateOf(window);
    if (!gate) gate = new InputGate(window);
    gate->open = enabled;
    gate->front = enabled ? nullptr : front;
}

bool IsWindowInputEnabled(const QWidget* window) {
    const InputGate* gate = window ? gateOf(window) : nullptr;
    return !gate || gate->open;
}

void ShareOwnerInputGate(QWidget* window, QWidget* owner) {
    new OwnerGate(window, owner);
}
