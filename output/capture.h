// A picture of the main window as the user sees it, frame and title bar
// included, and its way to the system clipboard.
#pragma once

#include <QImage>

class QWidget;

// Draws the window itself (not the screen), so the picture is right even
// when another window covers it or has the focus.
QImage RenderWindowPicture(QWidget* window);

// Replaces the clipboard with the window's picture; other programs can paste
// it as PNG or BMP.
void CopyWindowToClipboard(QWidget* window);
