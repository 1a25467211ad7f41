/*
 * Maps a help language code to its .chm file beside the program, then passes the path and the code
 * to the shared help window, which is created on first use.
 */
#include "output/htmlhelp.h"

#include "output/helpwindow.h"

#include <QCoreApplication>

QString HelpFilePath(std::int16_t code) {
    switch (code) {
    case HelpLanguage::English:
        return QCoreApplication::applicationDirPath() + QStringLiteral("/Help.chm");
    case HelpLanguage::Italian:
        return QCoreApplication::applicationDirPath() + QStringLiteral("/aiuto.chm");
    // Other codes get an empty path, which the window treats as no file chosen.
    default:
        return {};
    }
}

void ShowHelpContents(std::int16_t code) {
    HelpWindow::instance()->showContents(HelpFilePath(code), code);
}

void ShowHelpIndex(std::int16_t code) {
    HelpWindow::instance()->showIndex(HelpFilePath(code), code);
}

void ShowHelpTopic(std::int16_t code, const QString& local) {
    HelpWindow::instance()->showFileTopic(HelpFilePath(code), code, local);
}

HelpWindow* HelpViewer() {
    return HelpWindow::instance();
}
