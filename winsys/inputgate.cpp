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

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (open || !isInput(event->type()) || !target->isWidgetType()) return false;
        for (auto* w = static_cast<QWidget*>(target); w; w = w->parentWidget()) {
            if (w == window_) {  // the window itself, a control or one of its menus
                event->ignore(); // a refused close must read as refused
                return true;
            }
        }
        return false;
    }

public:
    static bool isInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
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

// Refuses input to a window while its owner's gate is shut.
class OwnerGate : public QObject {
public:
    OwnerGate(QWidget* window, QWidget* owner) : QObject(window), window_(window), owner_(owner) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!InputGate::isInput(event->type()) || !target->isWidgetType()) return false;
        if (static_cast<QWidget*>(target)->window() != window_ || IsWindowInputEnabled(owner_)) return false;
        event->ignore();
        return true;
    }

private:
    QWidget* window_;
    QPointer<QWidget> owner_;
};

InputGate* gateOf(const QWidget* window) {
    return window->findChild<InputGate*>(QLatin1String(GateName), Qt::FindDirectChildrenOnly);
}

} // namespace

void SetWindowInputEnabled(QWidget* window, bool enabled) {
    InputGate* gate = gateOf(window);
    if (!gate) gate = new InputGate(window);
    gate->open = enabled;
}

bool IsWindowInputEnabled(const QWidget* window) {
    const InputGate* gate = window ? gateOf(window) : nullptr;
    return !gate || gate->open;
}

void ShareOwnerInputGate(QWidget* window, QWidget* owner) {
    new OwnerGate(window, owner);
}
