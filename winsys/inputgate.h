// Disabling a whole window the way the program means it: the window and its
// menus keep their normal look and keep painting, but take no mouse or
// keyboard input (as under a modal dialog). Qt's own setEnabled(false) would
// grey every control, which reads as broken during the opening display.
#pragma once

class QWidget;

void SetWindowInputEnabled(QWidget* window, bool enabled);
bool IsWindowInputEnabled(const QWidget* window);

// A tool window that takes input only while its owner does, so that what
// shuts the owner (the About box) shuts the tool window too.
void ShareOwnerInputGate(QWidget* window, QWidget* owner);
