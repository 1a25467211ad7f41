/*
 * Knows the six interface languages by name, the help-file code each one uses, and every window
 * caption and spoken text in each of them, and applies a chosen language to the main window. Every
 * lookup indexes a constant table by enum value. The order of the spoken-text table is proved at
 * compile time; the order of the caption table is not checked here. ApplyLanguage turns the stored
 * language name into a Language and records that language's help-file code in the state. It then
 * gives each caption to the CaptionSink, marks the language checked part way through, and finally
 * tells the sink that the language was applied.
 */
#include "i18n/languages.h"

namespace {

// name is the exact spelling that FindLanguage matches against LensState::CurrentLanguage;
// helpLanguage is a HelpLanguage code.
struct LanguageInfo {
    Language language;
    const char* name;
    std::int16_t helpLanguage;
};

// Help file 2 is the Italian one.
constexpr LanguageInfo Languages[LanguageCount] = {
    {Language::English, "English", 1}, {Language::Francais, "Francais", 1},
    {Language::Espanol, "Espanol", 1}, {Language::Italiano, "Italiano", 2},
    {Language::Deutsch, "Deutsch", 1}, {Language::Portuguese, "Portuguese", 1},
};

// A caption in each interface language, with columns in Language order. CaptionText picks the row
// by the caption's enum value, so rows must follow the Caption order.
struct CaptionRow {
    Caption caption;
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// clang-format off
constexpr CaptionRow Captions[CaptionCount] = {
    {Caption::MnuSettings, {u8"Settings", u8"Réglages", u8"Menu", u8"Impostazioni", u8"Einstellungen", u8"Menu"}},
    {Caption::MnuPresets, {u8"Presets", u8"Prépositions", u8"Presets", u8"Pre-impostazioni", u8"Voreinstellungen", u8"Presets"}},
    {Caption::MnuHelp, {u8"Help", u8"Aide", u8"Ayuda", u8"Aiuto", u8"Hilfe", u8"Ajuda"}},
    {Caption::MnuPrintScreen, {u8"PrintScreen", u8"Impression d'écran", u8"Imprimir Pantalla", u8"Stampa Schermo", u8"Druckbildschirm", u8"Impressao de Monitor"}},
    {Caption::MnuMetric, {u8"Metric", u8"Métrique", u8"Metrica", u8"Metrico", u8"Metrisch", u8"Metrica"}},
    {Caption::MnuImperial, {u8"Imperial", u8"Impérial", u8"Imperial", u8"Imperiale", u8"Imperial", u8"Imperial"}},
    {Caption::MnuMonitoring, {u8"Monitor", u8"Surveillance", u8"Monitorizar", u8"Monitoraggio", u8"Überwachung", u8"Monitorizaçao"}},
    {Caption::MnuDetection, {u8"Detect", u8"Détection", u8"Deteccion", u8"Rivelamento", u8"Detektion", u8"Detecçao"}},
    {Caption::MnuObserve, {u8"Observe", u8"Observation", u8"Observación", u8"Osservazione", u8"Beobachtung", u8"Observação"}},
    {Caption::MnuRecognition, {u8"Recognise", u8"Reconnaissance", u8"Reconocimiento", u8"Riconoscimento", u8"Wiedererkennung", u8"Reconhecimento"}},
    {Caption::MnuIdentification, {u8"Identify", u8"Identification", u8"Identificacion", u8"Identificazione", u8"Identifizierung", u8"Identificaçao"}},
    {Caption::MnuContents, {u8"Contents", u8"Contenus", u8"Contenido", u8"Contenuto", u8"Inhalt", u8"Contexto"}},
    {Caption::MnuIndex, {u8"Index", u8"Index", u8"Indice", u8"Indice", u8"Index", u8"Anexo"}},
    {Caption::MnuAbout, {u8"About", u8"A propos", u8"Acerca de", u8"Informazioni", u8"über", u8"Sobre o que"}},
    {Caption::FraObject, {u8"Target Object", u8"Objet cible", u8"Objeto Designado", u8"Obiettivo Oggetto", u8"Zielobjekt", u8"Objecto designado"}},
    {Caption::OptMan, {u8"Man", u8"Homme", u8"Hombre", u8"Uomo", u8"Mann", u8"Homem"}},
    {Caption::OptCar, {u8"Car", u8"Voiture", u8"Coche", u8"Automobile", u8"Auto", u8"Carro"}},
    {Caption::OptBuild, {u8"Building", u8"Immeuble", u8"Edificio", u8"Edificio", u8"Gebäude", u8"Edificio"}},
    {Caption::LblLenFocal, {u8"", u8"", u8"Distancia", u8"Lunghezza", u8"", u8""}},
    {Caption::FraLens, {u8"Lens Focal Length", u8"Distance focale", u8"Focal de Optica", u8"Focale Obiettivo", u8"Objektiv-Brennweite", u8"Distancia Focal"}},
    {Caption::LblDistance, {u8"Object Distance", u8"Distance à l'objet", u8"Distancia al Objeto", u8"Distanza Oggetto", u8"Objekt-Entfernung", u8"Distancia do Objecto"}},
    {Caption::LblHeight, {u8"Height", u8"Hauteur", u8"Altura", u8"Altezza", u8"Höhe", u8"Altura"}},
    {Caption::LblWidth, {u8"Width", u8"Largeur", u8"Anchura", u8"Larghezza", u8"Breite", u8"Largura"}},
    {Caption::LblZoom, {u8"Zoom", u8"Zoom", u8"Zoom", u8"Zoom", u8"Zoom", u8"Zoom"}},
    {Caption::FraAOV, {u8"Angle of View", u8"Angle de vue", u8"Angulo de Vision", u8"Angolo di visuale", u8"Blickwinkel", u8"Angulo de Visao"}},
    {Caption::CmdReset, {u8"Reset", u8"Remise à zero", u8"Reset", u8"Reset", u8"Grundeinstellung", u8"Reset"}},
    {Caption::ChkXRange, {u8"Extended Range", u8"Gamme étendue", u8"Rango Extendido", u8"Gamma Estesa", u8"Erweiterte Entfernung", u8"Faixa Estendida"}},
    {Caption::LblOOR, {u8"Out of Range", u8"Hors de la plage", u8"Fuera de rango", u8"Fuori dell'intervallo", u8"Außerhalb Range", u8"Fora do Intervalo"}},
    {Caption::LblPreview, {u8"", u8"", u8"", u8"Anteprima", u8"", u8""}},
    {Caption::MnuCopyToClipboard, {u8"Send to Clipboard", u8"Vers le presse-papiers", u8"Copiar al portapapeles", u8"Copia negli appunti", u8"In die Zwischenablage", u8"Para a Área de Transferência"}},
    {Caption::MnuPrinter, {u8"Send to Printer", u8"Envoyer à l'imprimante", u8"Enviar a la impresora", u8"Inviato alla stampante", u8"Zum Drucker schicken", u8"Enviar para a Impressora "}},
    {Caption::LblAd, {u8"In association with Maradex", u8"en liaison avec maradex", u8"en asociación con Maradex", u8"in associazione con maradex", u8"in Assoziation mit maradex", u8"em associação com maradex"}},
};
// clang-format on

struct SpokenRow {
    // Kept so SpokenRowsInOrder can check that each row sits at its own enumerator's position.
    Spoken spoken;
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// clang-format off
constexpr SpokenRow SpokenTexts[SpokenCount] = {
    {Spoken::ImgUp, {u8"Move up", u8"Déplacer vers le haut", u8"Mover arriba", u8"Sposta in alto", u8"Nach oben verschieben", u8"Mover para cima"}},
    {Spoken::ImgDown, {u8"Move down", u8"Déplacer vers le bas", u8"Mover abajo", u8"Sposta in basso", u8"Nach unten verschieben", u8"Mover para baixo"}},
    {Spoken::ImgLeft, {u8"Move left", u8"Déplacer vers la gauche", u8"Mover a la izquierda", u8"Sposta a sinistra", u8"Nach links verschieben", u8"Mover para a esquerda"}},
    {Spoken::ImgRight, {u8"Move right", u8"Déplacer vers la droite", u8"Mover a la derecha", u8"Sposta a destra", u8"Nach rechts verschieben", u8"Mover para a direita"}},
    {Spoken::ImgZoomIn, {u8"Zoom in", u8"Agrandir", u8"Ampliar", u8"Ingrandisci", u8"Vergrößern", u8"Ampliar"}},
    {Spoken::ImgZoomOut, {u8"Zoom out", u8"Réduire", u8"Reducir", u8"Riduci", u8"Verkleinern", u8"Reduzir"}},
    {Spoken::TxtFl, {u8"Lens focal length", u8"Distance focale de l'objectif", u8"Distancia focal del objetivo", u8"Lunghezza focale dell'obiettivo", u8"Brennweite des Objektivs", u8"Distância focal da objetiva"}},
    {Spoken::TxtHav, {u8"Horizontal angle of view", u8"Angle de vue horizontal", u8"Ángulo de visión horizontal", u8"Angolo di campo orizzontale", u8"Horizontaler Bildwinkel", u8"Ângulo de visão horizontal"}},
    {Spoken::TxtVav, {u8"Vertical angle of view", u8"Angle de vue vertical", u8"Ángulo de visión vertical", u8"Angolo di campo verticale", u8"Vertikaler Bildwinkel", u8"Ângulo de visão vertical"}},
    {Spoken::TxtDistance, {u8"Object distance", u8"Distance à l'objet", u8"Distancia al objeto", u8"Distanza dell'oggetto", u8"Entfernung zum Objekt", u8"Distância ao objeto"}},
    {Spoken::TxtObW, {u8"Width of the field of view", u8"Largeur du champ de vision", u8"Anchura del campo de visión", u8"Larghezza del campo visivo", u8"Breite des Sichtfelds", u8"Largura do campo de visão"}},
    {Spoken::TxtObH, {u8"Height of the field of view", u8"Hauteur du champ de vision", u8"Altura del campo de visión", u8"Altezza del campo visivo", u8"Höhe des Sichtfelds", u8"Altura do campo de visão"}},
    {Spoken::HsbDistance, {u8"Object distance scale", u8"Réglage de la distance à l'objet", u8"Control de la distancia al objeto", u8"Regolazione della distanza dell'oggetto", u8"Regler der Objekt-Entfernung", u8"Controlo da distância ao objeto"}},
    {Spoken::Multiplier, {u8"Distance multiplier %1", u8"Multiplicateur de distance %1", u8"Multiplicador de distancia %1", u8"Moltiplicatore di distanza %1", u8"Entfernungsfaktor %1", u8"Multiplicador de distância %1"}},
    {Spoken::Preview, {u8"Monitor preview: %1, %2 % of the screen height", u8"Aperçu du moniteur : %1, %2 % de la hauteur de l'écran", u8"Vista previa del monitor: %1, %2 % de la altura de la pantalla", u8"Anteprima del monitor: %1, %2 % dell'altezza dello schermo", u8"Monitorvorschau: %1, %2 % der Bildschirmhöhe", u8"Pré-visualização do monitor: %1, %2 % da altura do ecrã"}},
    {Spoken::PreviewPerson, {u8"person", u8"personne", u8"persona", u8"persona", u8"Person", u8"pessoa"}},
    {Spoken::PreviewCar, {u8"car", u8"voiture", u8"coche", u8"automobile", u8"Auto", u8"carro"}},
    {Spoken::PreviewBuilding, {u8"building", u8"immeuble", u8"edificio", u8"edificio", u8"Gebäude", u8"edifício"}},
    {Spoken::WebSite, {u8"Web site of %1", u8"Site web de %1", u8"Sitio web de %1", u8"Sito web di %1", u8"Website von %1", u8"Sítio web de %1"}},
};
// clang-format on

constexpr bool SpokenRowsInOrder() {
    // Evaluated at compile time: if any row is out of place, the static_assert below stops the
    // build.
    for (int i = 0; i < SpokenCount; ++i)
        if (SpokenTexts[i].spoken != static_cast<Spoken>(i)) return false;
    return true;
}
static_assert(SpokenRowsInOrder(), "SpokenTexts rows must follow the order of Spoken");

// The clipboard, printer and advert captions are written after the check
// mark; everything before it first.
constexpr int CaptionsBeforeCheckMark = static_cast<int>(Caption::MnuCopyToClipboard);

} // namespace

// The names are plain ASCII, so decoding them as Latin-1 leaves them unchanged.
QString LanguageName(Language language) {
    return QString::fromLatin1(Languages[static_cast<int>(language)].name);
}

// An exact, case-sensitive match: "Italiano" finds Language::Italiano, while "italiano" and
// "Italian" find nothing.
std::optional<Language> FindLanguage(const QString& name) {
    for (const auto& info : Languages)
        if (name == QLatin1String(info.name)) return info.language;
    return std::nullopt;
}

// Italiano gives 2 and every other language gives 1, matching HelpLanguage::Italian and
// HelpLanguage::English.
std::int16_t HelpLanguageOf(Language language) {
    return Languages[static_cast<int>(language)].helpLanguage;
}

// Like the other lookups, this has no bounds check and relies on the caption rows being in Caption
// order.
QString CaptionText(Caption caption, Language language) {
    const auto* text = Captions[static_cast<int>(caption)].text[static_cast<int>(language)];
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// The same lookup as CaptionText, but over the spoken table, whose order the static_assert holds.
QString SpokenText(Spoken spoken, Language language) {
    const auto* text = SpokenTexts[static_cast<int>(spoken)].text[static_cast<int>(language)];
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

void ApplyLanguage(LensState& state, CaptionSink& window) {
    // An unknown name returns at once, so HelpLanguage, every caption and the check marks keep
    // their earlier values.
    const std::optional<Language> match = FindLanguage(state.CurrentLanguage);
    if (!match) return;

    // For example, "Italiano" sets 2 here, and every other known name sets 1.
    state.HelpLanguage = HelpLanguageOf(*match);
    // The loop passes each row's own caption field, so the captions it sets do not depend on the
    // row order. Where the split falls does depend on it, because CaptionsBeforeCheckMark is an
    // enum value used as a row count.
    for (int i = 0; i < CaptionsBeforeCheckMark; ++i)
        window.setCaption(Captions[i].caption, CaptionText(Captions[i].caption, *match));
    // Only the new language is marked true; nothing here unchecks the one chosen before.
    window.setLanguageChecked(*match, true);
    for (int i = CaptionsBeforeCheckMark; i < CaptionCount; ++i)
        window.setCaption(Captions[i].caption, CaptionText(Captions[i].caption, *match));
    // Comes last, after every caption is set and the check mark is placed.
    window.languageApplied(*match);
}
