/*
 * Supplies the wording of the site file's read and write diagnostics in every interface language,
 * keyed by SiteMessage and Language. Most rows are fragments rather than full sentences: places
 * such as a camera, field, wall or corner, faults, and type names. These fit the slots of At, "%1:
 * %2.", and of WrongType, "must be %1". A constexpr table keeps one row per message in enum order.
 * SiteMessageText reads it by position, asserts that the row matches, and decodes the chosen UTF-8
 * literal into a QString for the caller to fill with QString::arg.
 */
#include "i18n/sitemessages.h"

namespace {

// Holds a message with its texts. The stored message exists only for the debug check that a row's
// position and its enum value agree.
struct SiteMessageRow {
    // Equals this row's index read as an enum: At is row 0, Camera row 1, CameraNamed row 2, and
    // the last row is UnknownChoice. A new message goes into the enum and the table at the same
    // position, so the two orders stay identical.
    SiteMessage message;
    // In the English and Romance columns the fragments begin in lower case so they read inside
    // At's sentence, while German keeps its capitalised nouns, as in "Kamera %1". Names are quoted
    // with each language's own marks: “…” in English, « … » in French, „…“ in German and «…» in
    // the others, so an argument needs no quotes of its own. TypeBoolean keeps true and false
    // untranslated in every column, since those are the JSON tokens a file must contain.
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// French puts a no-break space before a colon and inside its quotes.
// clang-format off
constexpr SiteMessageRow Rows[SiteMessageCount] = {
    {SiteMessage::At, {u8"%1: %2.", u8"%1 : %2.", u8"%1: %2.", u8"%1: %2.", u8"%1: %2.", u8"%1: %2."}},
    {SiteMessage::Camera, {u8"camera %1", u8"caméra %1", u8"cámara %1", u8"telecamera %1", u8"Kamera %1", u8"câmara %1"}},
    {SiteMessage::CameraNamed, {u8"camera %1 “%2”", u8"caméra %1 « %2 »", u8"cámara %1 «%2»", u8"telecamera %1 «%2»", u8"Kamera %1 „%2“", u8"câmara %1 «%2»"}},
    {SiteMessage::Field, {u8"field “%1”", u8"champ « %1 »", u8"campo «%1»", u8"campo «%1»", u8"Feld „%1“", u8"campo «%1»"}},
    {SiteMessage::Wall, {u8"wall %1", u8"mur %1", u8"muro %1", u8"muro %1", u8"Wand %1", u8"parede %1"}},
    {SiteMessage::Point, {u8"corner %1", u8"sommet %1", u8"vértice %1", u8"vertice %1", u8"Eckpunkt %1", u8"vértice %1"}},
    {SiteMessage::Unreadable, {u8"cannot be read (%1)", u8"lecture impossible (%1)", u8"no se puede leer (%1)", u8"impossibile leggere (%1)", u8"kann nicht gelesen werden (%1)", u8"não é possível ler (%1)"}},
    {SiteMessage::TooLarge, {u8"the file is larger than %1 MB, the most a site file may hold", u8"le fichier dépasse %1 Mo, le maximum pour un fichier de site", u8"el archivo supera los %1 MB, el máximo de un archivo de sitio", u8"il file supera %1 MB, il massimo per un file di sito", u8"die Datei ist größer als %1 MB, das Höchstmaß einer Standortdatei", u8"o ficheiro excede %1 MB, o máximo de um ficheiro de local"}},
    {SiteMessage::NotJson, {u8"not readable as JSON (%1, line %2)", u8"illisible en JSON (%1, ligne %2)", u8"no se puede leer como JSON (%1, línea %2)", u8"non leggibile come JSON (%1, riga %2)", u8"nicht als JSON lesbar (%1, Zeile %2)", u8"não legível como JSON (%1, linha %2)"}},
    {SiteMessage::NotSite, {u8"not a site file (its “format” is not “pellora-site”)", u8"pas un fichier de site (son « format » n'est pas « pellora-site »)", u8"no es un archivo de sitio (su «format» no es «pellora-site»)", u8"non è un file di sito (il suo «format» non è «pellora-site»)", u8"keine Standortdatei (ihr „format“ ist nicht „pellora-site“)", u8"não é um ficheiro de local (o seu «format» não é «pellora-site»)"}},
    {SiteMessage::NewerVersion, {u8"written for a newer version of the program (file version %1; this one reads up to %2)", u8"écrit pour une version plus récente du programme (version de fichier %1 ; celle-ci lit jusqu'à %2)", u8"escrito para una versión más reciente del programa (versión de archivo %1; esta lee hasta la %2)", u8"scritto per una versione più recente del programma (versione del file %1; questa legge fino alla %2)", u8"für eine neuere Version des Programms geschrieben (Dateiversion %1; diese liest bis %2)", u8"escrito para uma versão mais recente do programa (versão de ficheiro %1; esta lê até à %2)"}},
    {SiteMessage::TooManyCameras, {u8"%1 cameras, more than the %2 a site may hold", u8"%1 caméras, plus que les %2 qu'un site peut contenir", u8"%1 cámaras, más de las %2 que admite un sitio", u8"%1 telecamere, più delle %2 ammesse in un sito", u8"%1 Kameras, mehr als die %2, die ein Standort fassen kann", u8"%1 câmaras, mais do que as %2 que um local admite"}},
    {SiteMessage::MissingField, {u8"missing", u8"absent", u8"falta", u8"mancante", u8"fehlt", u8"em falta"}},
    {SiteMessage::WrongType, {u8"must be %1", u8"doit être %1", u8"debe ser %1", u8"deve essere %1", u8"muss %1 sein", u8"deve ser %1"}},
    {SiteMessage::UnknownResolution, {u8"unknown resolution “%1”", u8"résolution inconnue « %1 »", u8"resolución desconocida «%1»", u8"risoluzione sconosciuta «%1»", u8"unbekannte Auflösung „%1“", u8"resolução desconhecida «%1»"}},
    {SiteMessage::UnknownFormat, {u8"unknown sensor format “%1”", u8"format de capteur inconnu « %1 »", u8"formato de sensor desconocido «%1»", u8"formato del sensore sconosciuto «%1»", u8"unbekanntes Sensorformat „%1“", u8"formato de sensor desconhecido «%1»"}},
    {SiteMessage::UnknownLevel, {u8"unknown level “%1”", u8"niveau inconnu « %1 »", u8"nivel desconocido «%1»", u8"livello sconosciuto «%1»", u8"unbekannte Stufe „%1“", u8"nível desconhecido «%1»"}},
    {SiteMessage::NotFinite, {u8"not a finite number", u8"pas un nombre fini", u8"no es un número finito", u8"non è un numero finito", u8"keine endliche Zahl", u8"não é um número finito"}},
    {SiteMessage::OutOfRange, {u8"%1 lies outside %2 to %3", u8"%1 est hors de l'intervalle %2 à %3", u8"%1 queda fuera del intervalo de %2 a %3", u8"%1 è fuori dall'intervallo da %2 a %3", u8"%1 liegt außerhalb von %2 bis %3", u8"%1 está fora do intervalo de %2 a %3"}},
    {SiteMessage::SightOutOfRange, {u8"the line of sight to the target, %1 m, lies outside %2 to %3 m", u8"la ligne de visée jusqu'à la cible, %1 m, est hors de l'intervalle %2 à %3 m", u8"la línea de visión al objetivo, %1 m, queda fuera del intervalo de %2 a %3 m", u8"la linea di vista verso il bersaglio, %1 m, è fuori dall'intervallo da %2 a %3 m", u8"die Sichtlinie zum Ziel, %1 m, liegt außerhalb von %2 bis %3 m", u8"a linha de visão até ao alvo, %1 m, está fora do intervalo de %2 a %3 m"}},
    {SiteMessage::NameTooLong, {u8"%1 characters long, more than %2", u8"longueur de %1 caractères, plus de %2", u8"%1 caracteres de largo, más de %2", u8"lungo %1 caratteri, più di %2", u8"%1 Zeichen lang, mehr als %2", u8"%1 caracteres de comprimento, mais de %2"}},
    {SiteMessage::NameBlank, {u8"empty; every camera needs a name", u8"vide ; chaque caméra doit avoir un nom", u8"vacío; cada cámara necesita un nombre", u8"vuoto; ogni telecamera deve avere un nome", u8"leer; jede Kamera braucht einen Namen", u8"vazio; cada câmara precisa de um nome"}},
    {SiteMessage::Mounting, {u8"a mounting the pixel density window refuses", u8"un montage que la fenêtre de densité de pixels refuse", u8"un montaje que la ventana de densidad de píxeles rechaza", u8"un montaggio che la finestra di densità di pixel rifiuta", u8"eine Montage, die das Pixeldichte-Fenster ablehnt", u8"uma montagem que a janela de densidade de píxeis recusa"}},
    {SiteMessage::Unwritable, {u8"cannot be written (%1)", u8"écriture impossible (%1)", u8"no se puede escribir (%1)", u8"impossibile scrivere (%1)", u8"kann nicht geschrieben werden (%1)", u8"não é possível escrever (%1)"}},
    {SiteMessage::TypeNumber, {u8"a number", u8"un nombre", u8"un número", u8"un numero", u8"eine Zahl", u8"um número"}},
    {SiteMessage::TypeInteger, {u8"a whole number", u8"un nombre entier", u8"un número entero", u8"un numero intero", u8"eine ganze Zahl", u8"um número inteiro"}},
    {SiteMessage::TypeString, {u8"text in quotes", u8"un texte entre guillemets", u8"un texto entre comillas", u8"un testo tra virgolette", u8"ein Text in Anführungszeichen", u8"um texto entre aspas"}},
    {SiteMessage::TypeBoolean, {u8"true or false", u8"true ou false", u8"true o false", u8"true o false", u8"true oder false", u8"true ou false"}},
    {SiteMessage::TypeArray, {u8"a list [ … ]", u8"une liste [ … ]", u8"una lista [ … ]", u8"un elenco [ … ]", u8"eine Liste [ … ]", u8"uma lista [ … ]"}},
    {SiteMessage::TypeObject, {u8"an object { … }", u8"un objet { … }", u8"un objeto { … }", u8"un oggetto { … }", u8"ein Objekt { … }", u8"um objeto { … }"}},
    {SiteMessage::TypeRange, {u8"a list of two numbers [from, to]", u8"une liste de deux nombres [de, à]", u8"una lista de dos números [desde, hasta]", u8"un elenco di due numeri [da, a]", u8"eine Liste aus zwei Zahlen [von, bis]", u8"uma lista de dois números [de, até]"}},
    {SiteMessage::UnknownLevelSet, {u8"unknown level set “%1”", u8"jeu de niveaux inconnu « %1 »", u8"juego de niveles desconocido «%1»", u8"set di livelli sconosciuto «%1»", u8"unbekannter Stufensatz „%1“", u8"conjunto de níveis desconhecido «%1»"}},
    {SiteMessage::LevelSetName, {u8"the level set needs a name of its own, not a built-in set's", u8"le jeu de niveaux doit avoir un nom à lui, autre que celui d'un jeu fourni", u8"el juego de niveles necesita un nombre propio, distinto del de un juego incluido", u8"il set di livelli deve avere un nome proprio, diverso da quello di un set incluso", u8"der Stufensatz braucht einen eigenen Namen, nicht den eines mitgelieferten", u8"o conjunto de níveis precisa de um nome próprio, diferente do de um conjunto incluído"}},
    {SiteMessage::LevelSetLevelCount, {u8"a level set has from 1 to %1 levels", u8"un jeu de niveaux compte de 1 à %1 niveaux", u8"un juego de niveles tiene de 1 a %1 niveles", u8"un set di livelli ha da 1 a %1 livelli", u8"ein Stufensatz hat 1 bis %1 Stufen", u8"um conjunto de níveis tem de 1 a %1 níveis"}},
    {SiteMessage::LevelSetLevelName, {u8"level %1 needs a name, different from the others", u8"le niveau %1 doit avoir un nom, différent des autres", u8"el nivel %1 necesita un nombre distinto de los demás", u8"il livello %1 deve avere un nome diverso dagli altri", u8"Stufe %1 braucht einen Namen, der sich von den anderen unterscheidet", u8"o nível %1 precisa de um nome diferente dos outros"}},
    {SiteMessage::LevelSetDensity, {u8"level %1 needs a density above zero, different from the others", u8"le niveau %1 doit avoir une densité supérieure à zéro, différente des autres", u8"el nivel %1 necesita una densidad mayor que cero y distinta de las demás", u8"il livello %1 deve avere una densità maggiore di zero e diversa dalle altre", u8"Stufe %1 braucht eine Dichte über null, die sich von den anderen unterscheidet", u8"o nível %1 precisa de uma densidade acima de zero, diferente das outras"}},
    {SiteMessage::PathBlank, {u8"empty; the plan needs the name of its drawing's file", u8"vide ; le plan doit nommer le fichier de son dessin", u8"vacío; el plano necesita el nombre del archivo de su dibujo", u8"vuoto; la planimetria deve indicare il file del suo disegno", u8"leer; der Plan braucht den Namen der Datei seiner Zeichnung", u8"vazio; a planta precisa do nome do ficheiro do seu desenho"}},
    {SiteMessage::TypePoint, {u8"a point of two numbers [x, y]", u8"un point de deux nombres [x, y]", u8"un punto de dos números [x, y]", u8"un punto di due numeri [x, y]", u8"ein Punkt aus zwei Zahlen [x, y]", u8"um ponto de dois números [x, y]"}},
    {SiteMessage::TooManyWalls, {u8"%1 walls, more than the %2 a site may hold", u8"%1 murs, plus que les %2 qu'un site peut contenir", u8"%1 muros, más de los %2 que admite un sitio", u8"%1 muri, più dei %2 ammessi in un sito", u8"%1 Wände, mehr als die %2, die ein Standort fassen kann", u8"%1 paredes, mais do que as %2 que um local admite"}},
    {SiteMessage::WallTooLong, {u8"%1 corners, more than the %2 a wall may have", u8"%1 sommets, plus que les %2 qu'un mur peut avoir", u8"%1 vértices, más de los %2 que admite un muro", u8"%1 vertici, più dei %2 ammessi in un muro", u8"%1 Eckpunkte, mehr als die %2, die eine Wand haben kann", u8"%1 vértices, mais do que os %2 que uma parede admite"}},
    {SiteMessage::TooManyWallPoints, {u8"%1 corners in all walls, more than the %2 a site may hold", u8"%1 sommets dans l'ensemble des murs, plus que les %2 qu'un site peut contenir", u8"%1 vértices en todos los muros, más de los %2 que admite un sitio", u8"%1 vertici in tutti i muri, più dei %2 ammessi in un sito", u8"%1 Eckpunkte in allen Wänden, mehr als die %2, die ein Standort fassen kann", u8"%1 vértices em todas as paredes, mais do que os %2 que um local admite"}},
    {SiteMessage::WallTooShort, {u8"a wall needs at least 2 corners; this one has %1", u8"un mur demande au moins 2 sommets ; celui-ci en a %1", u8"un muro necesita al menos 2 vértices; este tiene %1", u8"un muro richiede almeno 2 vertici; questo ne ha %1", u8"eine Wand braucht mindestens 2 Eckpunkte; diese hat %1", u8"uma parede precisa de pelo menos 2 vértices; esta tem %1"}},
    {SiteMessage::UnknownChoice, {u8"unknown value “%1”; one of %2", u8"valeur inconnue « %1 » ; l'une de %2", u8"valor desconocido «%1»; uno de %2", u8"valore sconosciuto «%1»; uno tra %2", u8"unbekannter Wert „%1“; einer von %2", u8"valor desconhecido «%1»; um de %2"}},
};
// clang-format on

} // namespace

// A worked composition in English: At.arg(Camera.arg(3)).arg(MissingField) gives "camera 3:
// missing.". Likewise WrongType.arg(TypeInteger) gives "must be a whole number", and OutOfRange
// with .arg(120).arg(0).arg(90) gives "120 lies outside 0 to 90". Each piece is a separate call to
// this function, all in the same language.
QString SiteMessageText(SiteMessage message, Language language) {
    // A lookup by position. The message must come before SiteMessage::Count and the language
    // before LanguageCount for the index to land inside the table.
    const auto& row = Rows[static_cast<int>(message)];
    // Fires in builds with Q_ASSERT enabled when the rows and the enum drift apart. A message
    // added to the enum without a row leaves a zero-initialised row whose message reads as the
    // enum's zero value, so the check fails for that message.
    Q_ASSERT(row.message == message);
    // A chained .arg fills the lowest-numbered placeholder first, so every column keeps %1 for the
    // first value even where the wording moves it. NewerVersion, for instance, holds the file
    // version as %1 and the highest readable version as %2 in all six. fromUtf8 decodes the u8
    // literal, seen as char through the cast, into a new QString, which turns accented letters,
    // the ellipsis in TypeArray and the quote marks into single characters.
    return QString::fromUtf8(reinterpret_cast<const char*>(row.text[static_cast<int>(language)]));
}
