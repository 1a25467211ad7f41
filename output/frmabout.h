// The About box: product name and version, credits, links to the maker. It is
// shown without an owner but keeps the main window disabled while open, and
// every way of closing it gives the main window back.
#pragma once

#include "winsys/maker.h"

#include <QDialog>

class QLabel;
class QPushButton;
class UrlLabel;

// The number itself comes from the build, in winsys/maker.h.
namespace AppVersion {
inline constexpr char Prefix[] = "Pellora Version ";
} // namespace AppVersion

class FrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit FrmAbout(QWidget* mainWindow);

    // Loads the box if it is not loaded, and shows it without waiting.
    void showBox();
    // Closes the box at the end of the program.
    void unload();

    void Form_Load();
    void OKButton_Click();

protected:
    void done(int result) override;

private:
    QWidget* mainWindow_;
    bool loaded_ = false;
    QPushButton* OKButton = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    UrlLabel* URLLblFeedback = nullptr;
    UrlLabel* URLWebsite = nullptr;
};
