// Disabling a whole window the way the program means it: the window and its
// menus keep their normal look and keep painting, but take no mouse or
// keyboard input (as under a modal dialog). Qt's own setEnabled(false) would
// grey every control, which reads as broken during the opening display.
//
// The gate blocks only the window's own controls and its menus (and the tool
// windows that share it), never a dialog or another window that the program
// opens, even one owned by the gated window (the print dialog): so whatever
// order the windows open in, each one the user can see can be used or closed.
#pragma once

class QWidget;

// front, when given, is the window that holds the input meanwhile (the About
// box): turning to the gated window raises and activates it instead, as a
// disabled owner window would, so it is never left hidden behind a window
// that refuses input.
void SetWindowInputEnabled(QWidget* window, bool enabled, QWidget* front = nullptr);
bool IsWindowInputEnabled(const QWidget* window);

// A tool window that takes input only while its owner does, so that what
// shuts the owner (the About box) shuts the tool window too; turning to it
// brings the owner's front window forward as well.
void ShareOwnerInputGate(QWidget* window, QWidget* owner);
