// Opening the program's help: which file belongs to a help language, and
// showing it at its table of contents or its index in the help window.
#pragma once

#include "i18n/helpcaptions.h"

#include <cstdint>
#include <QString>

class HelpWindow;

// The help file beside the program for a help language code; empty for a
// code without a help file.
QString HelpFilePath(std::int16_t code);

void ShowHelpContents(std::int16_t code);
void ShowHelpIndex(std::int16_t code);
// The help file at one of its topics ("site.htm"), for a window's own help.
void ShowHelpTopic(std::int16_t code, const QString& local);

// The window the two functions above use; it holds the file, page and any
// message on show.
HelpWindow* HelpViewer();
