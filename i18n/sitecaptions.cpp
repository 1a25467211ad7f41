/*
 * Supplies the captions of the site window in every interface language, looked up by SiteCaption
 * and Language: its menus, schedule columns, camera panel labels, prompts, buttons and file
 * filters. One constexpr table holds a row per caption in enum order, each row with one UTF-8
 * literal per language. SiteCaptionText finds the row by position, checks it in debug builds and
 * decodes the chosen literal into a QString. Callers fill texts that carry %1 or %2 with
 * QString::arg. An ampersand marks the letter Qt uses as the keyboard accelerator.
 */
#include "i18n/sitecaptions.h"

namespace {

// Ties a caption to its texts, so that a row shifted out of enum order shows up in the assertion
// instead of putting the wrong caption on screen. The lookup reads a row by its position, never by
// this field. The table is constexpr and so is constant-initialised, which means it is ready
// before any dynamic static initializer could call the lookup.
struct SiteCaptionRow {
    // Must match the enum value equal to this row's index. The table starts with MnuSite at 0,
    // FrmSite at 1 and Untitled at 2, and ends with SplitterTitle. A caption added to the enum
    // just before Count therefore needs its row after the SplitterTitle row, so that both orders
    // stay the same.
    SiteCaption caption;
    // The Language value, as an int, indexes the columns. The ampersand may sit on a different
    // letter in each column: MnuSiteOpen is "&Open…" in English but "Ö&ffnen…" in German, whose
    // accelerator is F. Unit slots such as the (%1) of ColCameraHeight appear in every column, so
    // one arg call suits every language. MsgRecoveryUnreadable and MsgRecoveryUnwritable contain a
    // \n, so the returned text holds a line break between the problem and what follows it.
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// clang-format off
constexpr SiteCaptionRow Rows[SiteCaptionCount] = {
    {SiteCaption::MnuSite, {u8"&Site plan…", u8"&Plan du site…", u8"&Plano del sitio…", u8"&Planimetria del sito…", u8"&Anlagenplan…", u8"&Planta do local…"}},
    {SiteCaption::FrmSite, {u8"Site plan", u8"Plan du site", u8"Plano del sitio", u8"Planimetria del sito", u8"Anlagenplan", u8"Planta do local"}},
    {SiteCaption::Untitled, {u8"Untitled site", u8"Site sans titre", u8"Sitio sin título", u8"Sito senza titolo", u8"Unbenannte Anlage", u8"Local sem título"}},
    {SiteCaption::MnuSiteFile, {u8"&File", u8"&Fichier", u8"&Archivo", u8"&File", u8"&Datei", u8"&Ficheiro"}},
    {SiteCaption::MnuSiteNew, {u8"&New", u8"&Nouveau", u8"&Nuevo", u8"&Nuovo", u8"&Neu", u8"&Novo"}},
    {SiteCaption::MnuSiteOpen, {u8"&Open…", u8"&Ouvrir…", u8"&Abrir…", u8"&Apri…", u8"Ö&ffnen…", u8"&Abrir…"}},
    {SiteCaption::MnuSiteRecent, {u8"Open &Recent", u8"Ouvrir un fichier &récent", u8"Abrir &reciente", u8"Apri &recenti", u8"&Zuletzt geöffnet", u8"Abrir &recente"}},
    {SiteCaption::MnuSiteSave, {u8"&Save", u8"&Enregistrer", u8"&Guardar", u8"&Salva", u8"&Speichern", u8"&Guardar"}},
    {SiteCaption::MnuSiteSaveAs, {u8"Save &As…", u8"Enregistrer &sous…", u8"Guardar &como…", u8"Salva &con nome…", u8"Speichern &unter…", u8"Guardar &como…"}},
    {SiteCaption::MnuSiteExportCsv, {u8"&Export CSV…", u8"E&xporter en CSV…", u8"E&xportar CSV…", u8"Esporta CS&V…", u8"Als CSV e&xportieren…", u8"E&xportar CSV…"}},
    {SiteCaption::MnuSiteClose, {u8"&Close", u8"&Fermer", u8"C&errar", u8"C&hiudi", u8"S&chließen", u8"&Fechar"}},
    {SiteCaption::MnuSiteEdit, {u8"&Edit", u8"É&dition", u8"&Editar", u8"&Modifica", u8"&Bearbeiten", u8"&Editar"}},
    {SiteCaption::MnuSiteUndo, {u8"&Undo", u8"&Annuler", u8"&Deshacer", u8"&Annulla", u8"&Rückgängig", u8"&Anular"}},
    {SiteCaption::MnuSiteRedo, {u8"&Redo", u8"&Rétablir", u8"&Rehacer", u8"&Ripeti", u8"&Wiederholen", u8"&Refazer"}},
    {SiteCaption::MnuSiteAddCamera, {u8"&Add camera", u8"Ajouter une &caméra", u8"&Añadir cámara", u8"Aggiungi &telecamera", u8"Kamera &hinzufügen", u8"Adicionar &câmara"}},
    {SiteCaption::MnuSiteDuplicate, {u8"&Duplicate", u8"D&upliquer", u8"D&uplicar", u8"D&uplica", u8"D&uplizieren", u8"D&uplicar"}},
    {SiteCaption::MnuSiteDelete, {u8"De&lete", u8"&Supprimer", u8"&Eliminar", u8"&Elimina", u8"&Löschen", u8"&Eliminar"}},
    {SiteCaption::RecentNone, {u8"(none)", u8"(aucun)", u8"(ninguno)", u8"(nessuno)", u8"(keine)", u8"(nenhum)"}},
    {SiteCaption::ColName, {u8"Name", u8"Nom", u8"Nombre", u8"Nome", u8"Name", u8"Nome"}},
    {SiteCaption::ColResolution, {u8"Resolution", u8"Résolution", u8"Resolución", u8"Risoluzione", u8"Auflösung", u8"Resolução"}},
    {SiteCaption::ColFormat, {u8"Format", u8"Format", u8"Formato", u8"Formato", u8"Format", u8"Formato"}},
    {SiteCaption::ColFocal, {u8"Focal length (mm)", u8"Focale (mm)", u8"Focal (mm)", u8"Focale (mm)", u8"Brennweite (mm)", u8"Focal (mm)"}},
    {SiteCaption::ColLensRange, {u8"Varifocal fitted", u8"Varifocale montée", u8"Varifocal montada", u8"Varifocale montato", u8"Verbautes Vario", u8"Varifocal montada"}},
    {SiteCaption::ColCameraHeight, {u8"Camera height (%1)", u8"Hauteur caméra (%1)", u8"Altura cámara (%1)", u8"Altezza telecamera (%1)", u8"Kamerahöhe (%1)", u8"Altura da câmara (%1)"}},
    {SiteCaption::ColTargetHeight, {u8"Target height (%1)", u8"Hauteur cible (%1)", u8"Altura objetivo (%1)", u8"Altezza bersaglio (%1)", u8"Zielhöhe (%1)", u8"Altura do alvo (%1)"}},
    {SiteCaption::ColAim, {u8"Aimed", u8"Visée", u8"Apuntada", u8"Puntata", u8"Ausgerichtet", u8"Apontada"}},
    {SiteCaption::ColTilt, {u8"Tilt typed (°)", u8"Inclinaison saisie (°)", u8"Inclinación escrita (°)", u8"Inclinazione digitata (°)", u8"Eingegebene Neigung (°)", u8"Inclinação escrita (°)"}},
    {SiteCaption::ColTargetGround, {u8"Target along the ground (%1)", u8"Cible au sol (%1)", u8"Objetivo sobre el suelo (%1)", u8"Bersaglio sul terreno (%1)", u8"Ziel am Boden (%1)", u8"Alvo ao longo do solo (%1)"}},
    {SiteCaption::ColPan, {u8"Pan (°)", u8"Orientation (°)", u8"Giro (°)", u8"Rotazione (°)", u8"Schwenk (°)", u8"Rotação (°)"}},
    {SiteCaption::ColX, {u8"x (%1)", u8"x (%1)", u8"x (%1)", u8"x (%1)", u8"x (%1)", u8"x (%1)"}},
    {SiteCaption::ColY, {u8"y (%1)", u8"y (%1)", u8"y (%1)", u8"y (%1)", u8"y (%1)", u8"y (%1)"}},
    {SiteCaption::ColRequired, {u8"Required level", u8"Niveau requis", u8"Nivel requerido", u8"Livello richiesto", u8"Geforderte Stufe", u8"Nível exigido"}},
    {SiteCaption::ColHfov, {u8"Horizontal angle (°)", u8"Angle horizontal (°)", u8"Ángulo horizontal (°)", u8"Angolo orizzontale (°)", u8"Horizontaler Winkel (°)", u8"Ângulo horizontal (°)"}},
    {SiteCaption::ColVfov, {u8"Vertical angle (°)", u8"Angle vertical (°)", u8"Ángulo vertical (°)", u8"Angolo verticale (°)", u8"Vertikaler Winkel (°)", u8"Ângulo vertical (°)"}},
    {SiteCaption::ColSight, {u8"Line of sight (%1)", u8"Ligne de visée (%1)", u8"Línea de visión (%1)", u8"Linea di vista (%1)", u8"Sichtlinie (%1)", u8"Linha de visão (%1)"}},
    {SiteCaption::ColTiltInUse, {u8"Tilt in use (°)", u8"Inclinaison utilisée (°)", u8"Inclinación usada (°)", u8"Inclinazione in uso (°)", u8"Verwendete Neigung (°)", u8"Inclinação usada (°)"}},
    {SiteCaption::ColDensity, {u8"Density (%1)", u8"Densité (%1)", u8"Densidad (%1)", u8"Densità (%1)", u8"Dichte (%1)", u8"Densidade (%1)"}},
    {SiteCaption::ColLevel, {u8"Level met", u8"Niveau atteint", u8"Nivel alcanzado", u8"Livello raggiunto", u8"Erreichte Stufe", u8"Nível atingido"}},
    {SiteCaption::ColRequiredMet, {u8"Required met", u8"Exigence atteinte", u8"Requisito cumplido", u8"Requisito raggiunto", u8"Forderung erfüllt", u8"Exigência cumprida"}},
    {SiteCaption::ColFocalNeeded, {u8"Lens needed (mm)", u8"Focale requise (mm)", u8"Focal necesaria (mm)", u8"Focale necessaria (mm)", u8"Nötige Brennweite (mm)", u8"Focal necessária (mm)"}},
    {SiteCaption::ColBlindZone, {u8"Blind zone (%1)", u8"Zone aveugle (%1)", u8"Zona ciega (%1)", u8"Zona cieca (%1)", u8"Toter Bereich (%1)", u8"Zona cega (%1)"}},
    {SiteCaption::ColFarEdge, {u8"Far edge (%1)", u8"Bord éloigné (%1)", u8"Borde lejano (%1)", u8"Bordo lontano (%1)", u8"Ferner Rand (%1)", u8"Limite distante (%1)"}},
    {SiteCaption::ColLevelTo, {u8"%1 up to (%2)", u8"%1 jusqu'à (%2)", u8"%1 hasta (%2)", u8"%1 fino a (%2)", u8"%1 bis (%2)", u8"%1 até (%2)"}},
    {SiteCaption::ColIdentifyStretch, {u8"%1 along the ground (%2)", u8"%1 au sol (%2)", u8"%1 sobre el suelo (%2)", u8"%1 sul terreno (%2)", u8"%1 am Boden (%2)", u8"%1 ao longo do solo (%2)"}},
    {SiteCaption::ColStockLens, {u8"Stock lens", u8"Objectif du stock", u8"Óptica de catálogo", u8"Obiettivo a catalogo", u8"Lagerobjektiv", u8"Objetiva de catálogo"}},
    {SiteCaption::ColNotes, {u8"Remarks", u8"Remarques", u8"Notas", u8"Dettagli", u8"Notizen", u8"Observações"}},
    {SiteCaption::Yes, {u8"Yes", u8"Oui", u8"Sí", u8"Sì", u8"Ja", u8"Sim"}},
    {SiteCaption::No, {u8"No", u8"Non", u8"No", u8"No", u8"Nein", u8"Não"}},
    {SiteCaption::NoChoice, {u8"None", u8"Aucun", u8"Ninguno", u8"Nessuno", u8"Keine", u8"Nenhum"}},
    {SiteCaption::Stretch, {u8"%1 to %2", u8"%1 à %2", u8"%1 a %2", u8"da %1 a %2", u8"%1 bis %2", u8"%1 a %2"}},
    {SiteCaption::StockLens, {u8"%1 mm fixed; %2 varifocal", u8"%1 mm fixe ; varifocale %2", u8"%1 mm fija; varifocal %2", u8"%1 mm fisso; varifocale %2", u8"%1 mm fest; Vario %2", u8"%1 mm fixa; varifocal %2"}},
    {SiteCaption::StockNone, {u8"none in stock", u8"aucun en stock", u8"ninguna en catálogo", u8"nessuno a catalogo", u8"keines auf Lager", u8"nenhuma em catálogo"}},
    {SiteCaption::OutsideRange, {u8"%1 lies outside the fitted %2", u8"%1 hors de la varifocale montée %2", u8"%1 fuera de la varifocal montada %2", u8"%1 fuori dal varifocale montato %2", u8"%1 liegt außerhalb des verbauten Vario %2", u8"%1 fora da varifocal montada %2"}},
    {SiteCaption::FraSiteCamera, {u8"Camera", u8"Caméra", u8"Cámara", u8"Telecamera", u8"Kamera", u8"Câmara"}},
    {SiteCaption::LblCameraName, {u8"Na&me:", u8"&Nom :", u8"&Nombre:", u8"&Nome:", u8"Na&me:", u8"N&ome:"}},
    {SiteCaption::LblCameraNotes, {u8"Remar&ks:", u8"Remarq&ues :", u8"No&tas:", u8"&Dettagli:", u8"No&tizen:", u8"O&bservações:"}},
    {SiteCaption::LblLensRange, {u8"Varifocal fitte&d:", u8"&Varifocale montée :", u8"&Varifocal montada:", u8"&Varifocale montato:", u8"&Verbautes Vario:", u8"&Varifocal montada:"}},
    {SiteCaption::LblRequiredLevel, {u8"Re&quired level:", u8"Niveau re&quis :", u8"Nivel re&querido:", u8"Livello richi&esto:", u8"Geforderte St&ufe:", u8"Nível exigi&do:"}},
    {SiteCaption::FraPlacement, {u8"On the plan", u8"Sur le plan", u8"En el plano", u8"Sulla planimetria", u8"Im Plan", u8"Na planta"}},
    {SiteCaption::LblTargetGround, {u8"Target along the &ground (%1):", u8"Cible au &sol (%1) :", u8"Objetivo sobre el &suelo (%1):", u8"Bersaglio s&ul terreno (%1):", u8"Zie&l am Boden (%1):", u8"Alvo ao longo do &solo (%1):"}},
    {SiteCaption::LblPan, {u8"Pa&n (°):", u8"&Orientation (°) :", u8"Gir&o (°):", u8"Rot&azione (°):", u8"Sc&hwenk (°):", u8"Rot&ação (°):"}},
    {SiteCaption::LblPosX, {u8"&x (%1):", u8"&x (%1) :", u8"&x (%1):", u8"&x (%1):", u8"&x (%1):", u8"&x (%1):"}},
    {SiteCaption::LblPosY, {u8"&y (%1):", u8"&y (%1) :", u8"&y (%1):", u8"&y (%1):", u8"&y (%1):", u8"&y (%1):"}},
    {SiteCaption::MsgNameEmpty, {u8"Give the camera a name.", u8"Donnez un nom à la caméra.", u8"Dé un nombre a la cámara.", u8"Dai un nome alla telecamera.", u8"Geben Sie der Kamera einen Namen.", u8"Dê um nome à câmara."}},
    {SiteCaption::MsgOutOfRange, {u8"%1 must lie between %2 and %3.", u8"%1 doit être compris entre %2 et %3.", u8"%1 debe estar entre %2 y %3.", u8"%1 deve essere tra %2 e %3.", u8"%1 muss zwischen %2 und %3 liegen.", u8"%1 tem de estar entre %2 e %3."}},
    {SiteCaption::MsgMissing, {u8"Type a number for %1.", u8"Saisissez un nombre pour %1.", u8"Escriba un número para %1.", u8"Digitare un numero per %1.", u8"Geben Sie eine Zahl für %1 ein.", u8"Escreva um número para %1."}},
    {SiteCaption::AskSave, {u8"Save the changes to “%1” before closing?", u8"Enregistrer les modifications de « %1 » avant de fermer ?", u8"¿Guardar los cambios de «%1» antes de cerrar?", u8"Salvare le modifiche a «%1» prima di chiudere?", u8"Änderungen an „%1“ vor dem Schließen speichern?", u8"Guardar as alterações a «%1» antes de fechar?"}},
    {SiteCaption::BtnSave, {u8"&Save", u8"&Enregistrer", u8"&Guardar", u8"&Salva", u8"&Speichern", u8"&Guardar"}},
    {SiteCaption::BtnDiscard, {u8"&Don't save", u8"&Ne pas enregistrer", u8"&No guardar", u8"&Non salvare", u8"&Nicht speichern", u8"&Não guardar"}},
    {SiteCaption::BtnCancel, {u8"Cancel", u8"Annuler", u8"Cancelar", u8"Annulla", u8"Abbrechen", u8"Cancelar"}},
    {SiteCaption::AskRecover, {u8"Pellora ended without saving the site “%1”. Recover the changes?", u8"Pellora s'est arrêté sans enregistrer le site « %1 ». Récupérer les modifications ?", u8"Pellora se cerró sin guardar el sitio «%1». ¿Recuperar los cambios?", u8"Pellora si è chiuso senza salvare il sito «%1». Recuperare le modifiche?", u8"Pellora wurde beendet, ohne die Anlage „%1“ zu speichern. Änderungen wiederherstellen?", u8"O Pellora terminou sem guardar o local «%1». Recuperar as alterações?"}},
    {SiteCaption::BtnRecover, {u8"&Recover", u8"&Récupérer", u8"&Recuperar", u8"&Recupera", u8"&Wiederherstellen", u8"&Recuperar"}},
    {SiteCaption::FilterSite, {u8"Pellora sites (*.pellora)", u8"Sites Pellora (*.pellora)", u8"Sitios de Pellora (*.pellora)", u8"Siti Pellora (*.pellora)", u8"Pellora-Anlagen (*.pellora)", u8"Locais Pellora (*.pellora)"}},
    {SiteCaption::FilterCsv, {u8"CSV files (*.csv)", u8"Fichiers CSV (*.csv)", u8"Archivos CSV (*.csv)", u8"File CSV (*.csv)", u8"CSV-Dateien (*.csv)", u8"Ficheiros CSV (*.csv)"}},
    {SiteCaption::MsgCsvFailed, {u8"Could not write “%1”: %2", u8"Impossible d'écrire « %1 » : %2", u8"No se pudo escribir «%1»: %2", u8"Impossibile scrivere «%1»: %2", u8"„%1“ konnte nicht geschrieben werden: %2", u8"Não foi possível escrever «%1»: %2"}},
    {SiteCaption::MsgRecoveryUnreadable, {u8"Work recovered from the last run could not be read: %1\nIt has been kept as “%2”.", u8"Le travail récupéré de la dernière session n'a pas pu être lu : %1\nIl a été conservé sous « %2 ».", u8"No se pudo leer el trabajo recuperado de la última sesión: %1\nSe ha guardado como «%2».", u8"Impossibile leggere il lavoro recuperato dall'ultima sessione: %1\nÈ stato conservato come «%2».", u8"Die aus der letzten Sitzung gerettete Arbeit konnte nicht gelesen werden: %1\nSie wurde als „%2“ aufbewahrt.", u8"Não foi possível ler o trabalho recuperado da última sessão: %1\nFoi guardado como «%2»."}},
    {SiteCaption::MsgRecoveryUnwritable, {u8"Unsaved changes could not be written to the recovery file “%1”: %2\nSave the site to keep them.", u8"Les modifications non enregistrées n'ont pas pu être écrites dans le fichier de récupération « %1 » : %2\nEnregistrez le site pour les conserver.", u8"No se pudieron escribir los cambios sin guardar en el archivo de recuperación «%1»: %2\nGuarde el sitio para conservarlos.", u8"Impossibile scrivere le modifiche non salvate nel file di recupero «%1»: %2\nSalvate il sito per conservarle.", u8"Ungespeicherte Änderungen konnten nicht in die Wiederherstellungsdatei „%1“ geschrieben werden: %2\nSpeichern Sie den Standort, um sie zu behalten.", u8"Não foi possível escrever as alterações não guardadas no ficheiro de recuperação «%1»: %2\nGuarde o local para as conservar."}},
    {SiteCaption::BtnAddToSite, {u8"&Add to site", u8"Ajouter au &site", u8"Añadir al &sitio", u8"&Aggiungi al sito", u8"Zur Anlage &hinzufügen", u8"Adicionar a&o local"}},
    {SiteCaption::AccCameras, {u8"Camera schedule", u8"Liste des caméras", u8"Lista de cámaras", u8"Elenco delle telecamere", u8"Kameraliste", u8"Lista de câmaras"}},
    {SiteCaption::AccCameraPanel, {u8"Selected camera", u8"Caméra sélectionnée", u8"Cámara seleccionada", u8"Telecamera selezionata", u8"Ausgewählte Kamera", u8"Câmara selecionada"}},
    {SiteCaption::DefaultCameraName, {u8"Camera", u8"Caméra", u8"Cámara", u8"Telecamera", u8"Kamera", u8"Câmara"}},
    {SiteCaption::UndoChange, {u8"Change %1", u8"Modifier %1", u8"Cambiar %1", u8"Modifica %1", u8"%1 ändern", u8"Alterar %1"}},
    {SiteCaption::SplitterTitle, {u8"Schedule", u8"Liste", u8"Lista", u8"Elenco", u8"Liste", u8"Lista"}},
};
// clang-format on

} // namespace

// The caption must come before SiteCaption::Count and the language must be one of the
// LanguageCount columns, because neither is checked before indexing. Identical texts are kept as
// separate rows, such as MnuSiteSave and BtnSave, which are both "&Save" in English, so rewording
// one leaves the other as it is. For example, ColCameraHeight in English returns "Camera height
// (%1)", and .arg("m") gives "Camera height (m)".
QString SiteCaptionText(SiteCaption caption, Language language) {
    // The enum value itself is the index, so the lookup takes constant time whatever the caption.
    // A caption with no matching row would read past the rows that hold text, which is why every
    // new enum entry needs a row at the same position.
    const auto& row = Rows[static_cast<int>(caption)];
    // Q_ASSERT disappears in builds that define QT_NO_DEBUG, so release builds rely on the table's
    // order being right. The check fires when a row is missing, duplicated or swapped, because the
    // stored caption at that index then differs from the one requested. A missing trailing row is
    // zero-initialised, so its caption reads as the enum's zero value.
    Q_ASSERT(row.caption == caption);
    // Placeholders are numbered, not positional, so a translation may move them. UndoChange is
    // "Change %1" in English and "%1 ändern" in German, and the same .arg(name) fills both.
    // Stretch in Italian, "da %1 a %2", adds a word before %1, and .arg(a).arg(b) still puts a
    // where %1 stands. fromUtf8 decodes the literal, read through a char view of its char8_t
    // bytes, into a fresh QString.
    return QString::fromUtf8(reinterpret_cast<const char*>(row.text[static_cast<int>(language)]));
}
