// The floor of the start-up benchmark: a bare Qt main window of the program's
// size with a menu bar, linked against Qt Widgets only. Started by
// bench_pellora, never by hand: "bench_floor run" closes the window once it
// is painted and reports the peak over the whole run.
#include "bench_firstpaint.h"

#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"&Settings", "&Presets", "P&rint Screen", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title));
    auto* client = new QWidget(&window);
    client->setFixedSize(562, 450);
    window.setCentralWidget(client);
    if (argc > 1 && QByteArray(argv[1]) == "run") {
        CloseAfterPaint closer(&window);
        window.show();
        const int status = app.exec();
        PrintRunPeak();
        return status;
    }
    FirstPaint watch("QMainWindow");
    window.show();
    return app.exec();
}
