/*
 * Builds a picture of a window that looks framed: the widget's own rendering sits below a title
 * bar drawn by the current style in its active look, on a border filled with a darkened highlight
 * colour. The clipboard function copies that same picture.
 */
#include "output/capture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

namespace {
constexpr int BorderWidth = 4;
}

QImage RenderWindowPicture(QWidget* window) {
    const QPixmap client = window->grab();
    const qreal dpr = client.devicePixelRatio();
    const QSize clientSize = client.size() / dpr;

    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.text = window->windowTitle();
    bar.icon = window->windowIcon();
    bar.state = QStyle::State_Active | QStyle::State_Enabled | QStyle::State_Window;
    // Styles read the active look from the state flags folded into titleBarState.
    bar.titleBarState = Qt::WindowNoState | QStyle::State_Active;
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu | QStyle::SC_TitleBarMinButton |
                      QStyle::SC_TitleBarCloseButton;
    bar.palette.setCurrentColorGroup(QPalette::Active);
    const int titleHeight = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window);

    // This is the logical size, with a border on the left, right and bottom and none above the
    // title bar. Example: a 400×300 client with a 30-pixel title bar gives 408×334, stored as
    // 816×668 pixels at ratio 2 so the grab is not scaled down.
    const QSize size(clientSize.width() + 2 * BorderWidth, clientSize.height() + titleHeight + BorderWidth);
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(window->palette().color(QPalette::Active, QPalette::Highlight).darker(130));

    QPainter p(&image);
    bar.rect = QRect(BorderWidth, 0, clientSize.width(), titleHeight);
    window->style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &p, window);
    p.drawPixmap(QPoint(BorderWidth, titleHeight), client);
    p.end();
    return image;
}

void CopyWindowToClipboard(QWidget* window) {
    QGuiApplication::clipboard()->setImage(RenderWindowPicture(window));
}
