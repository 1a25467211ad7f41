/*
 * Holds the captions of the site window's plan as UTF-8 text in six languages, one row per
 * PlanCaption, and PlanCaptionText reads them out by position. The row order must follow the enum,
 * and the text order must follow the Language enum, because both values are used directly as array
 * indices; an assertion guards the row order in debug builds. A letter after & is the keyboard
 * mnemonic that Qt underlines, and each language chooses its own letter. The file filters use Qt's
 * dialog form: a label, then patterns in parentheses, with several filters joined by ;;. Only the
 * label is translated, and the patterns stay the same in every column.
 */
#include "i18n/plancaptions.h"

namespace {

// One table row: the caption it belongs to, kept only so the lookup can check the order, and its
// six texts.
struct PlanCaptionRow {
    // Equals the row's index; for example MnuPlanImport sits at index 1, and LblPlanReading sits
    // at the last index, PlanCaptionCount - 1, which is 28.
    PlanCaption caption;
    // UTF-8 from u8 literals, null-terminated, indexed by Language from English at 0 to Portuguese
    // at 5. Some texts carry markers for QString::arg: UndoMoveCamera and LblPlanReading take %1,
    // and MsgScaleRange takes %1, %2 and %3.
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// clang-format off
constexpr PlanCaptionRow Rows[PlanCaptionCount] = {
    {PlanCaption::MnuPlan, {u8"&Plan", u8"&Plan", u8"P&lano", u8"&Pianta", u8"&Plan", u8"&Planta"}},
    {PlanCaption::MnuPlanImport, {u8"&Import plan…", u8"&Importer un plan…", u8"&Importar plano…", u8"&Importa pianta…", u8"Plan &importieren…", u8"&Importar planta…"}},
    {PlanCaption::MnuPlanScale, {u8"Set &scale", u8"Définir l'é&chelle", u8"Fijar &escala", u8"Imposta &scala", u8"&Maßstab festlegen", u8"Definir &escala"}},
    {PlanCaption::MnuPlanWall, {u8"Draw &wall", u8"Tracer un &mur", u8"Dibujar &muro", u8"Disegna &muro", u8"&Wand zeichnen", u8"Desenhar &parede"}},
    {PlanCaption::MnuPlanFit, {u8"&Fit plan", u8"&Ajuster le plan", u8"&Ajustar plano", u8"&Adatta pianta", u8"Plan &einpassen", u8"&Ajustar planta"}},
    {PlanCaption::MnuPlanRemove, {u8"&Remove plan", u8"&Retirer le plan", u8"&Quitar plano", u8"&Rimuovi pianta", u8"Plan ent&fernen", u8"&Remover planta"}},
    {PlanCaption::TlbPlan, {u8"Plan tools", u8"Outils du plan", u8"Herramientas del plano", u8"Strumenti della pianta", u8"Planwerkzeuge", u8"Ferramentas da planta"}},
    {PlanCaption::MnuSiteExportPlan, {u8"Export &plan…", u8"Exporter le &plan…", u8"Exportar &plano…", u8"Esporta &pianta…", u8"&Plan exportieren…", u8"Exportar &planta…"}},
    {PlanCaption::MnuSiteExportReport, {u8"Export repor&t…", u8"Exporter le rappor&t…", u8"Exportar &informe…", u8"Esporta rapp&orto…", u8"&Bericht exportieren…", u8"Exportar rela&tório…"}},
    {PlanCaption::MnuSitePrint, {u8"Pr&int…", u8"&Imprimer…", u8"I&mprimir…", u8"S&tampa…", u8"&Drucken…", u8"&Imprimir…"}},
    {PlanCaption::UndoMoveCamera, {u8"Move %1", u8"Déplacer %1", u8"Mover %1", u8"Sposta %1", u8"%1 verschieben", u8"Mover %1"}},
    {PlanCaption::UndoAimCamera, {u8"Aim %1", u8"Orienter %1", u8"Orientar %1", u8"Orienta %1", u8"%1 ausrichten", u8"Orientar %1"}},
    {PlanCaption::UndoMoveWall, {u8"Move wall", u8"Déplacer le mur", u8"Mover muro", u8"Sposta muro", u8"Wand verschieben", u8"Mover parede"}},
    {PlanCaption::UndoDeleteWall, {u8"Delete wall", u8"Supprimer le mur", u8"Eliminar muro", u8"Elimina muro", u8"Wand löschen", u8"Eliminar parede"}},
    {PlanCaption::PromptScale, {u8"Click two points a known distance apart. Shift holds the line at 0°, 45° or 90°; Esc cancels.", u8"Cliquez sur deux points dont vous connaissez la distance. Maj tient la ligne à 0°, 45° ou 90° ; Échap annule.", u8"Haga clic en dos puntos separados por una distancia conocida. Mayús mantiene la línea a 0°, 45° o 90°; Esc cancela.", u8"Fate clic su due punti a distanza nota. Maiusc tiene la linea a 0°, 45° o 90°; Esc annulla.", u8"Klicken Sie auf zwei Punkte mit bekanntem Abstand. Umschalt hält die Linie bei 0°, 45° oder 90°; Esc bricht ab.", u8"Clique em dois pontos a uma distância conhecida. Shift mantém a linha a 0°, 45° ou 90°; Esc cancela."}},
    {PlanCaption::PromptWall, {u8"Click the wall's corners; a double-click or Enter ends it, and the next click starts another. Shift holds 0°, 45° or 90°; Esc leaves the tool.", u8"Cliquez sur les angles du mur ; un double-clic ou Entrée le termine, le clic suivant en commence un autre. Maj tient 0°, 45° ou 90° ; Échap quitte l'outil.", u8"Haga clic en las esquinas del muro; un doble clic o Intro lo termina y el clic siguiente empieza otro. Mayús mantiene 0°, 45° o 90°; Esc sale de la herramienta.", u8"Fate clic sugli angoli del muro; un doppio clic o Invio lo termina e il clic seguente ne inizia un altro. Maiusc tiene 0°, 45° o 90°; Esc esce dallo strumento.", u8"Klicken Sie auf die Ecken der Wand; Doppelklick oder Eingabe beendet sie, der nächste Klick beginnt die nächste. Umschalt hält 0°, 45° oder 90°; Esc beendet das Werkzeug.", u8"Clique nos cantos da parede; um duplo clique ou Enter termina-a e o clique seguinte começa outra. Shift mantém 0°, 45° ou 90°; Esc sai da ferramenta."}},
    {PlanCaption::LblScaleLength, {u8"&Length between the points:", u8"&Longueur entre les points :", u8"&Longitud entre los puntos:", u8"&Lunghezza tra i punti:", u8"&Länge zwischen den Punkten:", u8"&Comprimento entre os pontos:"}},
    {PlanCaption::MsgScaleLength, {u8"Type a length greater than zero.", u8"Saisissez une longueur supérieure à zéro.", u8"Escriba una longitud mayor que cero.", u8"Digitate una lunghezza maggiore di zero.", u8"Geben Sie eine Länge größer als null ein.", u8"Escreva um comprimento maior do que zero."}},
    {PlanCaption::MsgScaleRange, {u8"Between the two points clicked, the length must lie between %1 and %2 %3.", u8"Entre les deux points cliqués, la longueur doit être comprise entre %1 et %2 %3.", u8"Entre los dos puntos pulsados, la longitud debe estar entre %1 y %2 %3.", u8"Tra i due punti cliccati, la lunghezza deve essere tra %1 e %2 %3.", u8"Zwischen den beiden angeklickten Punkten muss die Länge zwischen %1 und %2 %3 liegen.", u8"Entre os dois pontos clicados, o comprimento deve estar entre %1 e %2 %3."}},
    {PlanCaption::DlgPdfPage, {u8"PDF page", u8"Page du PDF", u8"Página del PDF", u8"Pagina del PDF", u8"PDF-Seite", u8"Página do PDF"}},
    {PlanCaption::LblPdfPage, {u8"&Page:", u8"&Page :", u8"&Página:", u8"&Pagina:", u8"&Seite:", u8"&Página:"}},
    {PlanCaption::LblPdfDpi, {u8"&Resolution (dpi):", u8"&Résolution (ppp) :", u8"&Resolución (ppp):", u8"&Risoluzione (dpi):", u8"&Auflösung (dpi):", u8"&Resolução (ppp):"}},
    {PlanCaption::FilterPlan, {u8"Plans (*.png *.jpg *.jpeg *.svg *.svgz *.pdf)", u8"Plans (*.png *.jpg *.jpeg *.svg *.svgz *.pdf)", u8"Planos (*.png *.jpg *.jpeg *.svg *.svgz *.pdf)", u8"Piante (*.png *.jpg *.jpeg *.svg *.svgz *.pdf)", u8"Pläne (*.png *.jpg *.jpeg *.svg *.svgz *.pdf)", u8"Plantas (*.png *.jpg *.jpeg *.svg *.svgz *.pdf)"}},
    {PlanCaption::FilterPlanExport, {u8"PNG images (*.png);;SVG drawings (*.svg)", u8"Images PNG (*.png);;Dessins SVG (*.svg)", u8"Imágenes PNG (*.png);;Dibujos SVG (*.svg)", u8"Immagini PNG (*.png);;Disegni SVG (*.svg)", u8"PNG-Bilder (*.png);;SVG-Zeichnungen (*.svg)", u8"Imagens PNG (*.png);;Desenhos SVG (*.svg)"}},
    {PlanCaption::FilterReport, {u8"PDF documents (*.pdf)", u8"Documents PDF (*.pdf)", u8"Documentos PDF (*.pdf)", u8"Documenti PDF (*.pdf)", u8"PDF-Dokumente (*.pdf)", u8"Documentos PDF (*.pdf)"}},
    {PlanCaption::LegendTitle, {u8"Coverage", u8"Couverture", u8"Cobertura", u8"Copertura", u8"Abdeckung", u8"Cobertura"}},
    {PlanCaption::AccPlan, {u8"Plan of the site", u8"Plan du site", u8"Plano del sitio", u8"Pianta del sito", u8"Plan der Anlage", u8"Planta do local"}},
    {PlanCaption::DlgPlanReading, {u8"Plan drawing", u8"Dessin du plan", u8"Dibujo del plano", u8"Disegno della pianta", u8"Zeichnung des Plans", u8"Desenho da planta"}},
    {PlanCaption::LblPlanReading, {u8"Reading the drawing %1…", u8"Lecture du dessin %1…", u8"Leyendo el dibujo %1…", u8"Lettura del disegno %1…", u8"Die Zeichnung %1 wird gelesen…", u8"A ler o desenho %1…"}},
};
// clang-format on

} // namespace

// Returns a new QString on each call. caption must be below PlanCaption::Count and language must
// be one of the six values, since neither is range-checked.
QString PlanCaptionText(PlanCaption caption, Language language) {
    // No search: the enum value picks the row directly, so MnuPlan reads row 0.
    const auto& row = Rows[static_cast<int>(caption)];
    // In a debug build, stops when a caption was inserted into the enum without a row at the same
    // place in Rows. Q_ASSERT compiles to nothing when QT_NO_DEBUG is defined, and a misplaced row
    // then returns another caption's text.
    Q_ASSERT(row.caption == caption);
    // The cast only changes the pointer type for fromUtf8, which decodes the bytes as UTF-8 up to
    // the terminating zero; that keeps characters such as °, …, é and ß intact.
    return QString::fromUtf8(reinterpret_cast<const char*>(row.text[static_cast<int>(language)]));
}
