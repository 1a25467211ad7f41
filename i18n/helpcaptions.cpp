/*
 * Gives the help viewer its captions in English or Italian. The constant table holds each HelpText
 * with both of its texts, in enum order. HelpCaption picks the row by the text's enum value and
 * the column by whether the help file's code is HelpLanguage::Italian.
 */
#include "i18n/helpcaptions.h"

namespace {
// Has two text columns rather than one per interface language, because the viewer speaks only the
// two languages of the help files.
struct HelpRow {
    // Names the row for the reader only; HelpCaption finds rows by position and never compares
    // this field, so rows must stay in HelpText order.
    HelpText text;
    const char8_t* english;
    const char8_t* italian;
};

// clang-format off
constexpr HelpRow Rows[HelpTextCount] = {
    {HelpText::WindowTitle, u8"Help", u8"Aiuto"},
    {HelpText::ContentsTab, u8"Contents", u8"Sommario"},
    {HelpText::IndexTab, u8"Index", u8"Indice"},
    {HelpText::FilterPlaceholder, u8"Type a keyword to find", u8"Digitare una parola chiave da cercare"},
    {HelpText::Back, u8"Back", u8"Indietro"},
    {HelpText::Forward, u8"Forward", u8"Avanti"},
    {HelpText::Home, u8"Home", u8"Pagina iniziale"},
    {HelpText::ContentsName, u8"Help contents", u8"Sommario della guida"},
    {HelpText::IndexName, u8"Help index", u8"Indice della guida"},
    {HelpText::FilterName, u8"Index keyword", u8"Parola chiave dell'indice"},
    {HelpText::PageName, u8"Help page", u8"Pagina della guida"},
    {HelpText::NoFileChosen, u8"No help file is chosen for the current language.",
        u8"Nessun file della guida è scelto per la lingua attuale."},
    {HelpText::FileMissing, u8"The help file \"%1\" could not be found.",
        u8"Impossibile trovare il file della guida \"%1\"."},
    {HelpText::FileUnreadable, u8"The help file \"%1\" could not be read. It may be damaged; installing the program again should restore it.",
        u8"Impossibile leggere il file della guida \"%1\". Potrebbe essere danneggiato; reinstallare il programma dovrebbe ripristinarlo."},
    {HelpText::TopicMissing, u8"The topic \"%1\" is not in the help file \"%2\".",
        u8"L'argomento \"%1\" non è presente nel file della guida \"%2\"."},
    {HelpText::LinkRefused, u8"The link \"%1\" was not followed: the help opens only its own pages, web pages and e-mail.",
        u8"Il collegamento \"%1\" non è stato seguito: la guida apre solo le proprie pagine, pagine web e posta elettronica."},
    {HelpText::ListsTruncated, u8"Some entries of the contents or index were left out: they are nested deeper than %1 levels or too many.",
        u8"Alcune voci del sommario o dell'indice sono state omesse: sono annidate oltre %1 livelli o sono troppe."},
    {HelpText::PageTooLarge, u8"Part of this page was left out: it is larger than the help viewer shows.",
        u8"Parte di questa pagina è stata omessa: è più grande di quanto la guida mostri."},
    {HelpText::Loading, u8"Loading…", u8"Caricamento…"},
};
// clang-format on

QString fromUtf8(const char8_t* text) {
    // Views the char8_t literal as the UTF-8 bytes that QString::fromUtf8 reads up to the NUL.
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}
} // namespace

// For example, HelpText::Back with code 1 gives "Back", and with code 2 gives "Indietro".
QString HelpCaption(HelpText text, std::int16_t helpLanguage) {
    // There is no bounds check, so text must be a real enumerator below HelpTextCount.
    const HelpRow& row = Rows[static_cast<int>(text)];
    // Any code other than 2 gets English, including 0 and codes that have no help file.
    return fromUtf8(helpLanguage == HelpLanguage::Italian ? row.italian : row.english);
}
