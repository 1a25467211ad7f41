// The program's entry: the two windows are made, the main window loaded and
// shown through its opening display; then the event loop runs the program.
#pragma once

#include "core/lensstate.h"

#include <memory>
#include <QString>

class FrmMain;
class FrmAbout;

struct Program {
    LensState state;
    std::unique_ptr<FrmMain> MainWindow;
    std::unique_ptr<FrmAbout> AboutWindow;
    // The site named on the command line, as an absolute path; empty: none.
    QString siteToOpen;

    Program();
    ~Program();
};

// Creates and loads the windows and runs the opening display; returns with
// the main window enabled.
void Main(Program& program);

// The end of a session as the end of a run: the session manager's request
// to save (at logout) stores the settings, and SIGTERM ends the program as a
// close of the main window does, which stores them and ends the event loop.
void EndWithSession(FrmMain& main);

// The whole process: the arguments, then either what runs without a window
// (cli/commandline.h) or the application object, Main and the event loop.
// Returns the exit status.
int RunPellora(int argc, char** argv);
