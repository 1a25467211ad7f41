/*
 * Measures how much horizontal space a control's caption needs against what it has, then fits the
 * caption. It first widens the control within its parent and then lowers the point size in quarter
 * steps. The design geometry and font are stored as dynamic properties on the first call and
 * restored on each later one. Because of that, repeated calls never compound growth or shrinking.
 */
#include "winsys/captionfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

constexpr double SmallestPointSize = 6.5;
constexpr char DesignGeometry[] = "pelloraDesignGeometry";
constexpr char DesignFont[] = "pelloraDesignFont";

} // namespace

CaptionRoom MeasureCaption(const QWidget* widget) {
    const QFontMetrics fm(widget->font());
    if (widget->inherits("WrapCheckBox")) {
        // Wraps within its own height: the longest word must fit a line, and the lines the height.
        auto* box = static_cast<const QCheckBox*>(widget);
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        const int room = box->width() - indicator;
        const QRect need = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, box->text());
        // When the wrapped text is taller than the box, need is reported as room plus one, so the
        // caller treats it as not fitting even though each line fits the width.
        return {need.height() > box->height() ? room + 1 : need.width(), room};
    }
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap() || label->text().isEmpty()) return {};
        return {fm.horizontalAdvance(label->text()), label->contentsRect().width()};
    }
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = group->alignment();
        const QRect label =
            group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        // The label's left offset is counted twice: once before the title and once as an equal
        // margin after it.
        return {label.left() + fm.horizontalAdvance(group->title()) + label.left(), group->width()};
    }
    if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        return {fm.horizontalAdvance(button->text()) + 2 * margin, button->width()};
    }
    if (qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QCheckBox*>(widget))
        return {widget->sizeHint().width(), widget->width()};
    return {};
}

void FitCaption(QWidget* widget) {
    if (!widget->property(DesignGeometry).isValid()) {
        widget->setProperty(DesignGeometry, widget->geometry());
        widget->setProperty(DesignFont, widget->font());
    }
    const QRect design = widget->property(DesignGeometry).toRect();
    widget->setGeometry(design);
    widget->setFont(widget->property(DesignFont).value<QFont>());

    CaptionRoom fit = MeasureCaption(widget);
    if (fit.need <= fit.room) return;

    // Group boxes, push buttons and wrapping check boxes keep their width and go straight to a
    // smaller font.
    const bool canGrow = !qobject_cast<QGroupBox*>(widget) && !qobject_cast<QPushButton*>(widget) &&
                         !widget->inherits("WrapCheckBox");
    if (canGrow && widget->parentWidget()) {
        const int extra = fit.need - fit.room;
        const int limit = widget->parentWidget()->width();
        QRect grown = design;
        Qt::Alignment align = Qt::AlignLeft;
        if (auto* label = qobject_cast<QLabel*>(widget)) align = label->alignment();
        if (align & Qt::AlignHCenter)
            grown.adjust(-(extra + 1) / 2, 0, (extra + 1) / 2, 0);
        else if (align & Qt::AlignRight)
            grown.adjust(-extra, 0, 0, 0);
        else
            grown.adjust(0, 0, extra, 0);
        // Clipping to the parent's width can leave the caption still too wide, which is why it is
        // measured again.
        grown.setLeft(std::max(grown.left(), 0));
        grown.setRight(std::min(grown.right(), limit - 1));
        widget->setGeometry(grown);
        fit = MeasureCaption(widget);
    }
    QFont font = widget->font();
    // Stops at 6.5 points even if the caption is still too wide; from 8.25 points that is at most
    // seven quarter-point steps.
    while (fit.need > fit.room && font.pointSizeF() > SmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        widget->setFont(font);
        fit = MeasureCaption(widget);
    }
}
