/*
 * Paints a check box by hand so its caption can wrap: the style's indicator goes at the left,
 * centred vertically, and the text is word-wrapped in the area to its right, which textRect gets
 * from the style's indicator width plus label spacing. hitButton makes the whole widget clickable,
 * caption included.
 */
#include "winsys/wrapcheckbox.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

QRect WrapCheckBox::textRect() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
    return rect().adjusted(indicator + spacing, 0, 0, 0);
}

void WrapCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    QStyleOptionButton indicator = opt;
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
    indicator.rect = QRect(0, (height() - h) / 2, w, h);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const QRect text = textRect();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, flags, this->text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the wrapped text as laid out, widened one pixel each side, not the
        // whole text area.
        focus.rect = p.boundingRect(text, flags, this->text()).adjusted(-1, 0, 1, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}
