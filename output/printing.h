// Printing the window's picture from the clipboard: one job of one page per
// copy the user asks for, landscape, at the picture's size on screen, in the
// top-left corner of the page's printable area.
#pragma once

class QWidget;

// Shows the print dialog over parent. Cancelling, a missing printer, a
// printer error or an empty clipboard end it silently.
void PrintClipboardPicture(QWidget* parent);
