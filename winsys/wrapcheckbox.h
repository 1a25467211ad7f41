// A check box whose caption wraps onto several lines within its width, as the
// "Extended Range" box needs in its narrow column.
#pragma once

#include <QCheckBox>

class WrapCheckBox : public QCheckBox {
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect textRect() const;
};
