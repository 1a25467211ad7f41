// The help viewer's own captions and messages. The viewer speaks the
// language of the help file it shows: Italian for the Italian help file,
// English for every other.
#pragma once

#include <cstdint>
#include <QString>

// The help files by code, as HelpLanguage holds it; any other code has none.
namespace HelpLanguage {
inline constexpr std::int16_t English = 1;
inline constexpr std::int16_t Italian = 2;
} // namespace HelpLanguage

enum class HelpText {
    WindowTitle,
    ContentsTab,
    IndexTab,
    FilterPlaceholder,
    Back,
    Forward,
    Home,
    ContentsName,   // what a screen reader calls the contents tree
    IndexName,      // ... the index list
    FilterName,     // ... the index's keyword box
    PageName,       // ... the page shown
    NoFileChosen,   // no help file for the language in force
    FileMissing,    // %1: the file
    FileUnreadable, // %1: the file
    TopicMissing,   // %1: the topic, %2: the file
    LinkRefused,    // %1: the link
    ListsTruncated, // %1: the deepest level kept
    PageTooLarge,
    Loading, // while the reader is awaited
};
inline constexpr int HelpTextCount = 19;

// helpLanguage is the help file's code; any but the Italian speaks English.
QString HelpCaption(HelpText text, std::int16_t helpLanguage);
