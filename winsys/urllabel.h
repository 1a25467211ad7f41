// A hyperlink label: shows a text or a picture, takes a pointing-hand pointer
// and opens its target (web page or e-mail) in the user's own program.
#pragma once

#include <QLabel>
#include <QUrl>

class UrlLabel : public QLabel {
    Q_OBJECT

public:
    explicit UrlLabel(QWidget* parent = nullptr);

    void setTarget(const QUrl& target) { target_ = target; }
    QUrl target() const { return target_; }

    // Opens the target; false when no program took it.
    bool open() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl target_;
};

// The white pointing hand shown over links.
QCursor PointingHandCursor();
