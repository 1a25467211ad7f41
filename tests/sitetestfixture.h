// Shared set-up for the site window's tests: the main window with its tool
// windows, the site window opened from its menu, and answers to its dialogs.
#pragma once

#include "uitestfixture.h"

#include "site/sitemodel.h"
#include "sitewindow/frmsite.h"
#include "ui/toolwindows.h"

#include <functional>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct SiteWindow : TestWindow {
    ToolWindows* tools;
    FrmSite* site = nullptr;

    SiteWindow() : tools(new ToolWindows(*main)) { action(*this, "MnuEnglish")->trigger(); }
    FrmSite* openSite() {
        action(*this, "MnuSite")->trigger();
        site = tools->site();
        if (!site) qFatal("the Tools menu opened no site window");
        return site;
    }
    SiteModel& model() const { return *site->model(); }
    QString cell(int row, int column) const { return model().index(row, column).data().toString(); }
    void menu(const char* name) const {
        auto* item = site->findChild<QAction*>(QLatin1String(name));
        if (!item) qFatal("no site menu item %s", name);
        item->trigger();
    }
};

template <typename T> T* in(QWidget* window, const char* name) {
    auto* found = window->findChild<T*>(QLatin1String(name));
    if (!found) qFatal("no control named %s", name);
    return found;
}

[[maybe_unused]] void type(QWidget* window, const char* box, const QString& text) {
    auto* edit = in<QLineEdit>(window, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Does what `answer` does to the next dialog, once it is up.
[[maybe_unused]] void answerNextDialogWith(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// Clicks the named button of the next dialog, once it is up.
[[maybe_unused]] void answerNextDialog(const char* button) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* b = modal->findChild<QPushButton*>(QLatin1String(button)))
            b->click();
        else
            modal->close();
        timer->deleteLater();
    });
    timer->start();
}

} // namespace
