/*
 * Gives Qt's accessibility layer its own descriptions of PictureBox and UrlLabel. A factory
 * matches the class name Qt reports and wraps the widget in a subclass that adjusts its role or
 * its name. InstallAccessibleRoles registers that factory at most once per process.
 */
#include "winsys/accessibility.h"

#include "winsys/picturebox.h"
#include "winsys/urllabel.h"

#include <QAccessibleWidget>

namespace {

class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}
    // Asked every time: a box becomes a button only once a handler is
    // connected, which may be after a screen reader first looked at it.
    QAccessible::Role role() const override {
        return static_cast<PictureBox*>(widget())->isButton() ? QAccessible::Button : QAccessible::Graphic;
    }
};

class UrlLabelAccessible : public QAccessibleWidget {
public:
    explicit UrlLabelAccessible(UrlLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}
    // When the label has no accessible name of its own, its visible text is reported as the Name.
    // Every other text kind, and a name that is set, come from the base class unchanged.
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        return static_cast<UrlLabel*>(widget())->text();
    }
};

QAccessibleInterface* describe(const QString& className, QObject* object) {
    if (className == QLatin1String("PictureBox"))
        return new PictureBoxAccessible(static_cast<PictureBox*>(object));
    if (className == QLatin1String("UrlLabel")) return new UrlLabelAccessible(static_cast<UrlLabel*>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleRoles() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(describe);
}
