/*
 * Turns a ReportCaption and a Language into the caption's text by indexing a fixed table, with one
 * row per caption and one UTF-8 literal per language. A caption's row sits at the index its enum
 * value converts to, so the table's order must match the enum's, and the lookup asserts this in
 * debug builds. Each call decodes the literal into a new QString, and callers fill any %1 or %2
 * with QString::arg afterwards. The table and its row type have internal linkage, so the other
 * caption and message tables can also be named Rows without a clash.
 */
#include "i18n/reportcaptions.h"

namespace {

// Pairs a caption with its texts. The stored caption is there only so the lookup can confirm that
// the row it found by position is the one asked for.
struct ReportCaptionRow {
    // Must equal the enum value whose index this row occupies: ReportTitle in row 0, CoverDate in
    // row 1, and so on up to LblSiteNorthHint in row 38, the last row before Count.
    ReportCaption caption;
    // Each pointer names a u8 literal with static storage, so the texts live for the whole run and
    // the table holds no copies of them. The Language value, converted to int, picks the column,
    // so the column order must follow that enum.
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// clang-format off
constexpr ReportCaptionRow Rows[ReportCaptionCount] = {
    {ReportCaption::ReportTitle, {u8"Site report", u8"Rapport du site", u8"Informe del sitio", u8"Rapporto del sito", u8"Anlagenbericht", u8"Relatório do local"}},
    {ReportCaption::CoverDate, {u8"Date: %1", u8"Date : %1", u8"Fecha: %1", u8"Data: %1", u8"Datum: %1", u8"Data: %1"}},
    {ReportCaption::CoverFile, {u8"File: %1", u8"Fichier : %1", u8"Archivo: %1", u8"File: %1", u8"Datei: %1", u8"Ficheiro: %1"}},
    {ReportCaption::CoverCameras, {u8"Cameras: %1", u8"Caméras : %1", u8"Cámaras: %1", u8"Telecamere: %1", u8"Kameras: %1", u8"Câmaras: %1"}},
    {ReportCaption::CoverLevelSet, {u8"Level set: %1", u8"Jeu de niveaux : %1", u8"Conjunto de niveles: %1", u8"Insieme di livelli: %1", u8"Stufensatz: %1", u8"Conjunto de níveis: %1"}},
    {ReportCaption::PlanTitle, {u8"Plan", u8"Plan", u8"Plano", u8"Planimetria", u8"Plan", u8"Planta"}},
    {ReportCaption::NoPlanGrid, {u8"No plan: the grid is %1 m", u8"Sans plan : la grille est de %1 m", u8"Sin plano: la cuadrícula es de %1 m", u8"Senza planimetria: la griglia è di %1 m", u8"Ohne Plan: das Raster beträgt %1 m", u8"Sem planta: a grelha é de %1 m"}},
    {ReportCaption::LegendTitle, {u8"Coverage", u8"Couverture", u8"Cobertura", u8"Copertura", u8"Abdeckung", u8"Cobertura"}},
    {ReportCaption::LegendBlindZone, {u8"Blind zone", u8"Zone aveugle", u8"Zona ciega", u8"Zona cieca", u8"Toter Bereich", u8"Zona cega"}},
    {ReportCaption::LegendWall, {u8"Wall", u8"Mur", u8"Muro", u8"Muro", u8"Wand", u8"Parede"}},
    {ReportCaption::LegendTotal, {u8"Covered in all", u8"Couvert en tout", u8"Cubierto en total", u8"Coperto in tutto", u8"Insgesamt abgedeckt", u8"Coberto no total"}},
    {ReportCaption::ScaleBar, {u8"Scale", u8"Échelle", u8"Escala", u8"Scala", u8"Maßstab", u8"Escala"}},
    {ReportCaption::ScheduleTitle, {u8"Camera schedule", u8"Liste des caméras", u8"Lista de cámaras", u8"Elenco delle telecamere", u8"Kameraliste", u8"Lista de câmaras"}},
    {ReportCaption::ScheduleContinued, {u8"Camera schedule (continued)", u8"Liste des caméras (suite)", u8"Lista de cámaras (continuación)", u8"Elenco delle telecamere (continua)", u8"Kameraliste (Fortsetzung)", u8"Lista de câmaras (continuação)"}},
    {ReportCaption::CameraTitle, {u8"Camera: %1", u8"Caméra : %1", u8"Cámara: %1", u8"Telecamera: %1", u8"Kamera: %1", u8"Câmara: %1"}},
    {ReportCaption::FiguresTitle, {u8"Figures", u8"Valeurs", u8"Valores", u8"Valori", u8"Werte", u8"Valores"}},
    {ReportCaption::SideViewTitle, {u8"Side view", u8"Vue de côté", u8"Vista lateral", u8"Vista laterale", u8"Seitenansicht", u8"Vista lateral"}},
    {ReportCaption::CameraRefused, {u8"The density window refuses this camera's mounting: no side view.", u8"La fenêtre de densité refuse le montage de cette caméra : pas de vue de côté.", u8"La ventana de densidad rechaza el montaje de esta cámara: sin vista lateral.", u8"La finestra della densità rifiuta il montaggio di questa telecamera: nessuna vista laterale.", u8"Das Dichtefenster lehnt die Montage dieser Kamera ab: keine Seitenansicht.", u8"A janela de densidade recusa a montagem desta câmara: sem vista lateral."}},
    {ReportCaption::PageNumber, {u8"Page %1 of %2", u8"Page %1 sur %2", u8"Página %1 de %2", u8"Pagina %1 di %2", u8"Seite %1 von %2", u8"Página %1 de %2"}},
    {ReportCaption::PrintTitle, {u8"Print site report", u8"Imprimer le rapport du site", u8"Imprimir el informe del sitio", u8"Stampa il rapporto del sito", u8"Anlagenbericht drucken", u8"Imprimir o relatório do local"}},
    {ReportCaption::FilterPng, {u8"PNG images (*.png)", u8"Images PNG (*.png)", u8"Imágenes PNG (*.png)", u8"Immagini PNG (*.png)", u8"PNG-Bilder (*.png)", u8"Imagens PNG (*.png)"}},
    {ReportCaption::FilterSvg, {u8"SVG drawings (*.svg)", u8"Dessins SVG (*.svg)", u8"Dibujos SVG (*.svg)", u8"Disegni SVG (*.svg)", u8"SVG-Zeichnungen (*.svg)", u8"Desenhos SVG (*.svg)"}},
    {ReportCaption::FilterPdf, {u8"PDF documents (*.pdf)", u8"Documents PDF (*.pdf)", u8"Documentos PDF (*.pdf)", u8"Documenti PDF (*.pdf)", u8"PDF-Dokumente (*.pdf)", u8"Documentos PDF (*.pdf)"}},
    {ReportCaption::MsgExportFailed, {u8"Could not write “%1”: %2", u8"Impossible d'écrire « %1 » : %2", u8"No se pudo escribir «%1»: %2", u8"Impossibile scrivere «%1»: %2", u8"„%1“ konnte nicht geschrieben werden: %2", u8"Não foi possível escrever «%1»: %2"}},
    {ReportCaption::CoverClient, {u8"Client: %1", u8"Client : %1", u8"Cliente: %1", u8"Cliente: %1", u8"Kunde: %1", u8"Cliente: %1"}},
    {ReportCaption::CoverAddress, {u8"Address: %1", u8"Adresse : %1", u8"Dirección: %1", u8"Indirizzo: %1", u8"Adresse: %1", u8"Morada: %1"}},
    {ReportCaption::CoverAuthor, {u8"Author: %1", u8"Auteur : %1", u8"Autor: %1", u8"Autore: %1", u8"Verfasser: %1", u8"Autor: %1"}},
    {ReportCaption::CoverRevision, {u8"Revision: %1", u8"Révision : %1", u8"Revisión: %1", u8"Revisione: %1", u8"Revision: %1", u8"Revisão: %1"}},
    {ReportCaption::ScaleRatio, {u8"1:%1 on %2", u8"1:%1 sur %2", u8"1:%1 en %2", u8"1:%1 su %2", u8"1:%1 auf %2", u8"1:%1 em %2"}},
    {ReportCaption::NorthMark, {u8"N", u8"N", u8"N", u8"N", u8"N", u8"N"}},
    {ReportCaption::PlanExtractTitle, {u8"On the plan", u8"Sur le plan", u8"En el plano", u8"Sulla planimetria", u8"Im Plan", u8"Na planta"}},
    {ReportCaption::MnuSiteDetails, {u8"Site &details…", u8"&Détails du site…", u8"&Datos del sitio…", u8"&Dettagli del sito…", u8"&Angaben zur Anlage…", u8"&Dados do local…"}},
    {ReportCaption::DlgSiteDetails, {u8"Site details", u8"Détails du site", u8"Datos del sitio", u8"Dettagli del sito", u8"Angaben zur Anlage", u8"Dados do local"}},
    {ReportCaption::LblSiteClient, {u8"C&lient:", u8"C&lient :", u8"C&liente:", u8"C&liente:", u8"&Kunde:", u8"C&liente:"}},
    {ReportCaption::LblSiteAddress, {u8"&Address:", u8"&Adresse :", u8"&Dirección:", u8"&Indirizzo:", u8"A&dresse:", u8"&Morada:"}},
    {ReportCaption::LblSiteAuthor, {u8"A&uthor:", u8"A&uteur :", u8"A&utor:", u8"A&utore:", u8"&Verfasser:", u8"A&utor:"}},
    {ReportCaption::LblSiteRevision, {u8"&Revision:", u8"&Révision :", u8"&Revisión:", u8"&Revisione:", u8"&Revision:", u8"&Revisão:"}},
    {ReportCaption::LblSiteNorth, {u8"&North (°):", u8"&Nord (°) :", u8"&Norte (°):", u8"&Nord (°):", u8"&Norden (°):", u8"&Norte (°):"}},
    {ReportCaption::LblSiteNorthHint, {u8"Counter-clockwise from the plan's x axis, which runs right; 90 is up the plan.", u8"Dans le sens antihoraire depuis l'axe x du plan, orienté vers la droite ; 90 est vers le haut du plan.", u8"En sentido antihorario desde el eje x del plano, que va hacia la derecha; 90 es hacia arriba del plano.", u8"In senso antiorario dall'asse x della planimetria, rivolto a destra; 90 è verso l'alto della planimetria.", u8"Gegen den Uhrzeigersinn ab der x-Achse des Plans, die nach rechts zeigt; 90 ist im Plan oben.", u8"No sentido anti-horário a partir do eixo x da planta, que aponta para a direita; 90 é para cima na planta."}},
};
// clang-format on

} // namespace

// The caption must come before Count and the language must be one of the LanguageCount columns,
// because both are used as array indexes as they stand. For example, PageNumber is enum value 18,
// so row 18 is read. If the German column is the one Language value 4 picks, the result is "Seite
// %1 von %2", and .arg(3).arg(7) then gives "Seite 3 von 7".
QString ReportCaptionText(ReportCaption caption, Language language) {
    // Binds by reference into the constexpr table and finds the row purely by position, with no
    // search, so every caption costs the same.
    const auto& row = Rows[static_cast<int>(caption)];
    // The table is declared with ReportCaptionCount rows. An extra initializer therefore fails to
    // compile, but a missing one leaves zero-initialised rows at the end whose caption converts
    // from 0 and reads as ReportTitle. An insertion out of order shifts every later row. In each
    // case the stored caption differs from the one requested and this check fires, but only in
    // builds where Q_ASSERT is compiled in.
    Q_ASSERT(row.caption == caption);
    // The cast only views the char8_t bytes as char. fromUtf8 then decodes them, so accented
    // letters and the typographic quotes in MsgExportFailed each come through as single
    // characters.
    return QString::fromUtf8(reinterpret_cast<const char*>(row.text[static_cast<int>(language)]));
}
