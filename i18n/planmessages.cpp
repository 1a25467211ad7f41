/*
 * Holds the messages about reading a plan's drawing in six languages and returns them by enum
 * value, through a UTF-8 table indexed the same way as the caption tables. At is a two-marker
 * pattern that ends in a full stop. The other texts begin in lower case and end without a full
 * stop, so any of them fits as At's %2. TooLarge takes the pixel size and the limits as %1 to %4,
 * and TooLargePdf also takes the resolution as %5.
 */
#include "i18n/planmessages.h"

namespace {

// A table row: the message it is for, used only by the order check in PlanMessageText, and its six
// texts.
struct PlanMessageRow {
    // Must equal the enum value whose number is this row's index in Rows, or the assertion in
    // PlanMessageText fails.
    PlanMessage message;
    // UTF-8 texts indexed by Language. The markers are filled by QString::arg according to their
    // numbers, not their positions in the text, so the German TooLargePdf can place %5 before %1.
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// French puts a no-break space before a colon.
// clang-format off
constexpr PlanMessageRow Rows[PlanMessageCount] = {
    {PlanMessage::At, {u8"%1: %2.", u8"%1 : %2.", u8"%1: %2.", u8"%1: %2.", u8"%1: %2.", u8"%1: %2."}},
    {PlanMessage::Missing, {u8"the plan's drawing is not there", u8"le dessin du plan est introuvable", u8"el dibujo del plano no está", u8"il disegno della planimetria non si trova", u8"die Zeichnung des Plans ist nicht vorhanden", u8"o desenho da planta não foi encontrado"}},
    {PlanMessage::Unreadable, {u8"cannot be read as a drawing: the file is damaged or not what its name says", u8"illisible comme dessin : le fichier est endommagé ou n'est pas ce que son nom indique", u8"no se puede leer como dibujo: el archivo está dañado o no es lo que dice su nombre", u8"impossibile leggerlo come disegno: il file è danneggiato o non è ciò che dice il nome", u8"kann nicht als Zeichnung gelesen werden: die Datei ist beschädigt oder nicht, was ihr Name sagt", u8"não é possível lê-lo como desenho: o ficheiro está danificado ou não é o que o nome indica"}},
    {PlanMessage::Unsupported, {u8"not a drawing this program opens; it opens PNG, JPEG, SVG and PDF files", u8"pas un dessin que ce programme ouvre ; il ouvre les fichiers PNG, JPEG, SVG et PDF", u8"no es un dibujo que este programa abra; abre archivos PNG, JPEG, SVG y PDF", u8"non è un disegno che questo programma apre; apre file PNG, JPEG, SVG e PDF", u8"keine Zeichnung, die dieses Programm öffnet; es öffnet PNG-, JPEG-, SVG- und PDF-Dateien", u8"não é um desenho que este programa abra; abre ficheiros PNG, JPEG, SVG e PDF"}},
    {PlanMessage::TooLarge, {u8"the drawing is %1 × %2 pixels, larger than this program opens (at most %3 pixels a side and %4 MB of pixels)", u8"le dessin fait %1 × %2 pixels, plus que ce programme n'ouvre (au plus %3 pixels de côté et %4 Mo de pixels)", u8"el dibujo tiene %1 × %2 píxeles, más de lo que abre este programa (como máximo %3 píxeles por lado y %4 MB de píxeles)", u8"il disegno misura %1 × %2 pixel, più di quanto questo programma apra (al massimo %3 pixel per lato e %4 MB di pixel)", u8"die Zeichnung hat %1 × %2 Pixel, mehr als dieses Programm öffnet (höchstens %3 Pixel je Seite und %4 MB an Pixeln)", u8"o desenho tem %1 × %2 píxeis, mais do que este programa abre (no máximo %3 píxeis por lado e %4 MB de píxeis)"}},
    {PlanMessage::TooLargePdf, {u8"the page is %1 × %2 pixels at %5 dpi, larger than this program opens (at most %3 pixels a side and %4 MB of pixels); choose a lower resolution", u8"la page fait %1 × %2 pixels à %5 ppp, plus que ce programme n'ouvre (au plus %3 pixels de côté et %4 Mo de pixels) ; choisissez une résolution plus basse", u8"la página tiene %1 × %2 píxeles a %5 ppp, más de lo que abre este programa (como máximo %3 píxeles por lado y %4 MB de píxeles); elija una resolución menor", u8"la pagina misura %1 × %2 pixel a %5 dpi, più di quanto questo programma apra (al massimo %3 pixel per lato e %4 MB di pixel); scegliere una risoluzione più bassa", u8"die Seite hat bei %5 dpi %1 × %2 Pixel, mehr als dieses Programm öffnet (höchstens %3 Pixel je Seite und %4 MB an Pixeln); wählen Sie eine geringere Auflösung", u8"a página tem %1 × %2 píxeis a %5 ppp, mais do que este programa abre (no máximo %3 píxeis por lado e %4 MB de píxeis); escolha uma resolução menor"}},
    {PlanMessage::SvgFileTooLarge, {u8"the SVG file is larger than %1 MB, the most this program opens", u8"le fichier SVG dépasse %1 Mo, le maximum que ce programme ouvre", u8"el archivo SVG supera los %1 MB, el máximo que abre este programa", u8"il file SVG supera %1 MB, il massimo che questo programma apre", u8"die SVG-Datei ist größer als %1 MB, das Höchstmaß, das dieses Programm öffnet", u8"o ficheiro SVG excede %1 MB, o máximo que este programa abre"}},
    {PlanMessage::NotPdf, {u8"not a PDF this program can read: the file is damaged or locked by a password", u8"pas un PDF que ce programme sait lire : le fichier est endommagé ou protégé par un mot de passe", u8"no es un PDF que este programa pueda leer: el archivo está dañado o protegido con contraseña", u8"non è un PDF che questo programma sappia leggere: il file è danneggiato o protetto da password", u8"kein PDF, das dieses Programm lesen kann: die Datei ist beschädigt oder durch ein Kennwort gesperrt", u8"não é um PDF que este programa consiga ler: o ficheiro está danificado ou protegido por palavra-passe"}},
    {PlanMessage::NoSuchPage, {u8"the PDF has no page %1; it has %2", u8"le PDF n'a pas de page %1 ; il en a %2", u8"el PDF no tiene página %1; tiene %2", u8"il PDF non ha la pagina %1; ne ha %2", u8"das PDF hat keine Seite %1; es hat %2", u8"o PDF não tem página %1; tem %2"}},
    {PlanMessage::PdfReaderFailed, {u8"the PDF reader stopped before it had read the page (the file may be damaged or too demanding)", u8"le lecteur de PDF s'est arrêté avant d'avoir lu la page (le fichier est peut-être endommagé ou trop exigeant)", u8"el lector de PDF se detuvo antes de leer la página (puede que el archivo esté dañado o sea demasiado exigente)", u8"il lettore PDF si è fermato prima di aver letto la pagina (il file potrebbe essere danneggiato o troppo impegnativo)", u8"der PDF-Leser hielt an, bevor er die Seite gelesen hatte (die Datei ist vielleicht beschädigt oder zu aufwendig)", u8"o leitor de PDF parou antes de ler a página (o ficheiro pode estar danificado ou ser demasiado exigente)"}},
};
// clang-format on

} // namespace

// Returns a new QString. message and language are used as raw indices and must lie inside the
// table.
QString PlanMessageText(PlanMessage message, Language language) {
    // Direct indexing by the enum value, with no search.
    const auto& row = Rows[static_cast<int>(message)];
    // In a debug build, stops when the rows and the enum are out of step. Without debug checks,
    // the text of whichever row sits at that index is returned.
    Q_ASSERT(row.message == message);
    // The cast from char8_t only retypes the pointer for fromUtf8, which decodes the UTF-8 bytes,
    // so signs such as × and accented letters come through unchanged.
    return QString::fromUtf8(reinterpret_cast<const char*>(row.text[static_cast<int>(language)]));
}
