/*
 * Holds the command line's texts in each interface language and returns one of them as a QString.
 * Each row of the constant table pairs a CliMessage with its six translations. CliMessageText
 * picks the row by the message's enum value and the column by the language's, so rows and columns
 * must both keep the order of their enums. Texts that hold %1 come back with the marker still in
 * place, and the caller fills it.
 */
#include "i18n/climessages.h"

namespace {

// One row of the table: the message the row translates, next to its texts in every language.
struct CliMessageRow {
    // Kept so that the lookup can check that the row it found by position is the message it was
    // asked for.
    CliMessage message;
    // Indexed by the Language enum value; a column out of that order would print every message in
    // the wrong language.
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// clang-format off
constexpr CliMessageRow Rows[CliMessageCount] = {
    {CliMessage::Usage, {u8"Usage:", u8"Utilisation :", u8"Uso:", u8"Uso:", u8"Aufruf:", u8"Utilização:"}},
    {CliMessage::Options, {u8"Options:", u8"Options :", u8"Opciones:", u8"Opzioni:", u8"Optionen:", u8"Opções:"}},
    {CliMessage::Description, {u8"Without a file, opens the main window; with a site file, opens the site in the site window as well.", u8"Sans fichier, ouvre la fenêtre principale ; avec un fichier de site, ouvre aussi le site dans la fenêtre du site.", u8"Sin archivo, abre la ventana principal; con un archivo de sitio, abre además el sitio en la ventana del sitio.", u8"Senza file, apre la finestra principale; con un file di sito, apre anche il sito nella finestra del sito.", u8"Ohne Datei öffnet es das Hauptfenster; mit einer Standortdatei öffnet es zusätzlich den Standort im Standortfenster.", u8"Sem ficheiro, abre a janela principal; com um ficheiro de local, abre também o local na janela do local."}},
    {CliMessage::OptionExport, {u8"Writes the camera schedule of the site to OUT.csv as CSV, then ends. Needs no display.", u8"Écrit le tableau des caméras du site dans OUT.csv au format CSV, puis s'arrête. Sans affichage.", u8"Escribe la tabla de cámaras del sitio en OUT.csv en formato CSV y termina. No necesita pantalla.", u8"Scrive la tabella delle telecamere del sito in OUT.csv in formato CSV, poi termina. Non richiede uno schermo.", u8"Schreibt die Kameraliste des Standorts als CSV nach OUT.csv und endet. Braucht keine Anzeige.", u8"Escreve a tabela de câmaras do local em OUT.csv em formato CSV e termina. Não precisa de ecrã."}},
    {CliMessage::OptionHelp, {u8"Shows this help, then ends.", u8"Affiche cette aide, puis s'arrête.", u8"Muestra esta ayuda y termina.", u8"Mostra questa guida, poi termina.", u8"Zeigt diese Hilfe und endet.", u8"Mostra esta ajuda e termina."}},
    {CliMessage::OptionVersion, {u8"Shows the version, then ends.", u8"Affiche la version, puis s'arrête.", u8"Muestra la versión y termina.", u8"Mostra la versione, poi termina.", u8"Zeigt die Version und endet.", u8"Mostra a versão e termina."}},
    {CliMessage::QtOptions, {u8"Qt's own options, such as -platform or -style, apply to the window.", u8"Les options propres à Qt, comme -platform ou -style, s'appliquent à la fenêtre.", u8"Las opciones propias de Qt, como -platform o -style, se aplican a la ventana.", u8"Le opzioni proprie di Qt, come -platform o -style, valgono per la finestra.", u8"Die Optionen von Qt selbst, etwa -platform oder -style, gelten für das Fenster.", u8"As opções próprias do Qt, como -platform ou -style, aplicam-se à janela."}},
    {CliMessage::ExitStatus, {u8"Exit status: 0 on success; 2 when the arguments are wrong or a file cannot be read or written.", u8"Code de sortie : 0 en cas de succès ; 2 si les arguments sont erronés ou si un fichier ne peut être lu ou écrit.", u8"Estado de salida: 0 si todo va bien; 2 si los argumentos son incorrectos o un archivo no se puede leer o escribir.", u8"Codice di uscita: 0 se tutto va bene; 2 se gli argomenti sono errati o un file non si può leggere o scrivere.", u8"Rückgabewert: 0 bei Erfolg; 2, wenn die Argumente falsch sind oder eine Datei nicht gelesen oder geschrieben werden kann.", u8"Código de saída: 0 em caso de sucesso; 2 se os argumentos estiverem errados ou um ficheiro não puder ser lido ou escrito."}},
    {CliMessage::UnknownOption, {u8"Unknown option: %1", u8"Option inconnue : %1", u8"Opción desconocida: %1", u8"Opzione sconosciuta: %1", u8"Unbekannte Option: %1", u8"Opção desconhecida: %1"}},
    {CliMessage::MissingValue, {u8"The option %1 needs a value.", u8"L'option %1 attend une valeur.", u8"La opción %1 necesita un valor.", u8"L'opzione %1 richiede un valore.", u8"Die Option %1 braucht einen Wert.", u8"A opção %1 precisa de um valor."}},
    {CliMessage::UnexpectedValue, {u8"The option %1 takes no value.", u8"L'option %1 n'accepte pas de valeur.", u8"La opción %1 no admite ningún valor.", u8"L'opzione %1 non accetta valori.", u8"Die Option %1 nimmt keinen Wert an.", u8"A opção %1 não aceita valores."}},
    {CliMessage::ExportArguments, {u8"--export-csv takes two files: the site to read and the CSV file to write.", u8"--export-csv attend deux fichiers : le site à lire et le fichier CSV à écrire.", u8"--export-csv necesita dos archivos: el sitio que leer y el archivo CSV que escribir.", u8"--export-csv richiede due file: il sito da leggere e il file CSV da scrivere.", u8"--export-csv braucht zwei Dateien: den zu lesenden Standort und die zu schreibende CSV-Datei.", u8"--export-csv precisa de dois ficheiros: o local a ler e o ficheiro CSV a escrever."}},
    {CliMessage::OneSite, {u8"Only one site file can be opened at a time.", u8"Un seul fichier de site peut être ouvert à la fois.", u8"Solo se puede abrir un archivo de sitio a la vez.", u8"Si può aprire un solo file di sito alla volta.", u8"Es kann nur eine Standortdatei auf einmal geöffnet werden.", u8"Só se pode abrir um ficheiro de local de cada vez."}},
    {CliMessage::SameFile, {u8"The CSV file would replace the site file %1.", u8"Le fichier CSV remplacerait le fichier de site %1.", u8"El archivo CSV reemplazaría el archivo de sitio %1.", u8"Il file CSV sostituirebbe il file di sito %1.", u8"Die CSV-Datei würde die Standortdatei %1 ersetzen.", u8"O ficheiro CSV substituiria o ficheiro de local %1."}},
    {CliMessage::SeeHelp, {u8"See pellora --help.", u8"Voir pellora --help.", u8"Véase pellora --help.", u8"Vedere pellora --help.", u8"Siehe pellora --help.", u8"Ver pellora --help."}},
};
// clang-format on

} // namespace

// Returns the stored text unchanged; it neither fills %1 nor adds line breaks.
QString CliMessageText(CliMessage message, Language language) {
    // There is no bounds check: message must be a real enumerator, not Count or an integer cast to
    // the enum.
    const auto& row = Rows[static_cast<int>(message)];
    // Q_ASSERT runs only in debug builds, so a row out of order stops the program there and goes
    // unnoticed in a release build.
    Q_ASSERT(row.message == message);
    // The cast views the char8_t literal as the const char UTF-8 bytes that fromUtf8 reads up to
    // the terminating NUL.
    return QString::fromUtf8(reinterpret_cast<const char*>(row.text[static_cast<int>(language)]));
}
