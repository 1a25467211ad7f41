#include "output/printing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {
constexpr double ScreenDpi = 96.0;
}

void PrintClipboardPicture(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    if (dialog.exec() != QDialog::Accepted) return;

    const int copies = printer.copyCount();
    for (int copy = 1; copy <= copies; ++copy) {
        // The spooler would repeat the page itself for a count above one; each
        // copy is its own job instead.
        printer.setCopyCount(1);
        printer.setPageOrientation(QPageLayout::Landscape);
        // The painter's origin stays at the top-left of the printable area:
        // most printers cannot print the outer few millimetres of the paper,
        // which would cut off the title bar.
        printer.setFullPage(false);
        const QImage picture = QGuiApplication::clipboard()->image();
        if (picture.isNull()) return;

        QPainter painter;
        if (!painter.begin(&printer)) return;
        // Without this Qt may store the picture as JPEG.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        const double scale = printer.resolution() / ScreenDpi;
        const QSizeF onScreen = QSizeF(picture.size()) / picture.devicePixelRatio();
        painter.drawImage(QRectF(QPointF(0, 0), onScreen * scale), picture); // the printable area's corner
        if (!painter.end()) return;
    }
}
