/*
 * Supplies the tool windows' captions, messages and level names in the six interface languages
 * from one fixed table, and turns captions into plain text for accessible names. ToolCaptionText
 * finds a row by the caption's enum value and a column by the language's value, so the rows must
 * follow the ToolCaption order and each row's texts the Language order. LevelName and LevelText
 * build on that lookup: the first maps a density level through a fixed list of six captions, and
 * the second translates the level names of built-in level sets while leaving other names as
 * written. ToolLanguage chooses the column from a language name, and AccessibleText removes the
 * access-key markers and the trailing colon that many captions carry. Texts holding %1 to %4 come
 * back with those placeholders still in them.
 */
#include "i18n/toolcaptions.h"

namespace {

// One row of the table: the caption it stands for, kept so that the lookup can check that the row
// sits at its own enum position, and the caption's text in each language.
struct ToolCaptionRow {
    // Must equal the row's position in Rows, because ToolCaptionText reaches a row by indexing,
    // not by searching, and only checks this field afterwards.
    ToolCaption caption;
    // The u8 literals keep each text in UTF-8 whatever the source or execution character set is;
    // ToolCaptionText passes them to QString::fromUtf8 as char bytes.
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// clang-format off
constexpr ToolCaptionRow Rows[ToolCaptionCount] = {
    {ToolCaption::MnuTools, {u8"&Tools", u8"&Outils", u8"&Herramientas", u8"S&trumenti", u8"&Werkzeuge", u8"&Ferramentas"}},
    {ToolCaption::MnuDensity, {u8"&Pixel density…", u8"&Densité de pixels…", u8"&Densidad de píxeles…", u8"&Densità di pixel…", u8"&Pixeldichte…", u8"&Densidade de píxeis…"}},
    {ToolCaption::FrmDensity, {u8"Pixel density", u8"Densité de pixels", u8"Densidad de píxeles", u8"Densità di pixel", u8"Pixeldichte", u8"Densidade de píxeis"}},
    {ToolCaption::FraCamera, {u8"Camera and lens", u8"Caméra et objectif", u8"Cámara y óptica", u8"Telecamera e obiettivo", u8"Kamera und Objektiv", u8"Câmara e objetiva"}},
    {ToolCaption::LblResolution, {u8"&Resolution:", u8"&Résolution :", u8"&Resolución:", u8"&Risoluzione:", u8"&Auflösung:", u8"&Resolução:"}},
    {ToolCaption::LblFormat, {u8"Sensor f&ormat:", u8"Forma&t du capteur :", u8"&Formato del sensor:", u8"Formato del sens&ore:", u8"Sensor&format:", u8"Forma&to do sensor:"}},
    {ToolCaption::LblSensorSize, {u8"%1 × %2 mm, %3 on %4", u8"%1 × %2 mm, %3 sur %4", u8"%1 × %2 mm, %3 en %4", u8"%1 × %2 mm, %3 su %4", u8"%1 × %2 mm, %3 auf %4", u8"%1 × %2 mm, %3 em %4"}},
    {ToolCaption::AccSensorSize, {u8"Sensor size", u8"Taille du capteur", u8"Tamaño del sensor", u8"Dimensioni del sensore", u8"Sensorgröße", u8"Tamanho do sensor"}},
    {ToolCaption::LblDensityFocal, {u8"Focal &length (mm):", u8"Fo&cale (mm) :", u8"Distancia fo&cal (mm):", u8"Lunghezza fo&cale (mm):", u8"Brenn&weite (mm):", u8"Distância fo&cal (mm):"}},
    {ToolCaption::LblDensityDistance, {u8"&Distance, line of sight (%1):", u8"&Distance, ligne de visée (%1) :", u8"&Distancia, línea de visión (%1):", u8"&Distanza, linea di vista (%1):", u8"&Entfernung, Sichtlinie (%1):", u8"&Distância, linha de visão (%1):"}},
    {ToolCaption::ChkFollow, {u8"Follow the main window", u8"Suivre la fenêtre principale", u8"Seguir la ventana principal", u8"Segui la finestra principale", u8"Hauptfenster folgen", u8"Seguir a janela principal"}},
    {ToolCaption::FraResults, {u8"At the target", u8"À la cible", u8"En el objetivo", u8"Sul bersaglio", u8"Am Ziel", u8"No alvo"}},
    {ToolCaption::LblPixelDensity, {u8"Pixel density:", u8"Densité de pixels :", u8"Densidad de píxeles:", u8"Densità di pixel:", u8"Pixeldichte:", u8"Densidade de píxeis:"}},
    {ToolCaption::LblLevelCaption, {u8"Level met:", u8"Niveau atteint :", u8"Nivel alcanzado:", u8"Livello raggiunto:", u8"Erreichte Stufe:", u8"Nível atingido:"}},
    {ToolCaption::LblFovWidth, {u8"Field of view width:", u8"Largeur du champ :", u8"Anchura del campo:", u8"Larghezza del campo:", u8"Bildfeldbreite:", u8"Largura do campo:"}},
    {ToolCaption::AccLevels, {u8"Levels with the farthest distance, the lens each needs here and the stretch of ground where each is met", u8"Niveaux avec la distance maximale, la focale requise ici et la portion du sol où chacun est atteint", u8"Niveles con la distancia máxima, la focal necesaria aquí y el tramo del suelo donde se alcanza cada uno", u8"Livelli con la distanza massima, la focale necessaria qui e il tratto di terreno in cui ciascuno è raggiunto", u8"Stufen mit größter Entfernung, hier nötiger Brennweite und dem Bodenabschnitt, in dem jede erreicht wird", u8"Níveis com a distância máxima, a focal necessária aqui e o troço do solo onde cada um é atingido"}},
    {ToolCaption::ColLevel, {u8"Level", u8"Niveau", u8"Nivel", u8"Livello", u8"Stufe", u8"Nível"}},
    {ToolCaption::ColDensity, {u8"Density", u8"Densité", u8"Densidad", u8"Densità", u8"Dichte", u8"Densidade"}},
    {ToolCaption::ColFarthest, {u8"Met up to\n(line of sight)", u8"Atteint jusqu'à\n(ligne de visée)", u8"Alcanzado hasta\n(línea de visión)", u8"Raggiunto fino a\n(linea di vista)", u8"Erreicht bis\n(Sichtlinie)", u8"Atingido até\n(linha de visão)"}},
    {ToolCaption::ColFocalNeeded, {u8"Lens needed here", u8"Focale requise ici", u8"Focal necesaria aquí", u8"Focale necessaria qui", u8"Nötige Brennweite hier", u8"Focal necessária aqui"}},
    {ToolCaption::LevelMonitor, {u8"Monitor", u8"Surveiller", u8"Monitorizar", u8"Monitorare", u8"Überwachen", u8"Monitorizar"}},
    {ToolCaption::LevelDetect, {u8"Detect", u8"Détecter", u8"Detectar", u8"Rilevare", u8"Detektieren", u8"Detetar"}},
    {ToolCaption::LevelObserve, {u8"Observe", u8"Observer", u8"Observar", u8"Osservare", u8"Beobachten", u8"Observar"}},
    {ToolCaption::LevelRecognise, {u8"Recognise", u8"Reconnaître", u8"Reconocer", u8"Riconoscere", u8"Erkennen", u8"Reconhecer"}},
    {ToolCaption::LevelIdentify, {u8"Identify", u8"Identifier", u8"Identificar", u8"Identificare", u8"Identifizieren", u8"Identificar"}},
    {ToolCaption::LevelInspect, {u8"Inspect", u8"Inspecter", u8"Inspeccionar", u8"Ispezionare", u8"Inspizieren", u8"Inspecionar"}},
    {ToolCaption::BelowLevel, {u8"below %1", u8"sous %1", u8"por debajo de %1", u8"sotto %1", u8"unter %1", u8"abaixo de %1"}},
    {ToolCaption::MsgFocalMissing, {u8"Type the focal length in millimetres.", u8"Saisissez la focale en millimètres.", u8"Escriba la distancia focal en milímetros.", u8"Scrivere la lunghezza focale in millimetri.", u8"Geben Sie die Brennweite in Millimetern ein.", u8"Escreva a distância focal em milímetros."}},
    {ToolCaption::MsgFocalNotPositive, {u8"The focal length must be above 0 mm.", u8"La focale doit dépasser 0 mm.", u8"La distancia focal debe ser mayor que 0 mm.", u8"La lunghezza focale deve superare 0 mm.", u8"Die Brennweite muss über 0 mm liegen.", u8"A distância focal deve ser maior que 0 mm."}},
    {ToolCaption::MsgFocalTooLarge, {u8"The focal length must be at most %1.", u8"La focale ne doit pas dépasser %1.", u8"La distancia focal no debe superar %1.", u8"La lunghezza focale non deve superare %1.", u8"Die Brennweite darf höchstens %1 betragen.", u8"A distância focal não deve passar de %1."}},
    {ToolCaption::MsgDistanceMissing, {u8"Type the distance to the target in %1.", u8"Saisissez la distance de la cible en %1.", u8"Escriba la distancia al objetivo en %1.", u8"Scrivere la distanza dal bersaglio in %1.", u8"Geben Sie die Entfernung zum Ziel in %1 ein.", u8"Escreva a distância ao alvo em %1."}},
    {ToolCaption::MsgDistanceTooSmall, {u8"The distance must be at least %1.", u8"La distance doit valoir au moins %1.", u8"La distancia debe ser de al menos %1.", u8"La distanza deve essere almeno %1.", u8"Die Entfernung muss mindestens %1 betragen.", u8"A distância deve ser de pelo menos %1."}},
    {ToolCaption::MsgDistanceTooLarge, {u8"The distance must be at most %1.", u8"La distance ne doit pas dépasser %1.", u8"La distancia no debe superar %1.", u8"La distanza non deve superare %1.", u8"Die Entfernung darf höchstens %1 betragen.", u8"A distância não deve passar de %1."}},
    {ToolCaption::FraMounting, {u8"Mounting", u8"Montage", u8"Montaje", u8"Montaggio", u8"Montage", u8"Montagem"}},
    {ToolCaption::LblCameraHeight, {u8"&Camera height (%1):", u8"Hauteur de la ca&méra (%1) :", u8"Altura de la cá&mara (%1):", u8"Altezza della &telecamera (%1):", u8"&Kamerahöhe (%1):", u8"Altura da câ&mara (%1):"}},
    {ToolCaption::LblTargetHeight, {u8"&Target height (%1):", u8"Hauteur de la ci&ble (%1) :", u8"Altura del o&bjetivo (%1):", u8"Altezza del &bersaglio (%1):", u8"&Zielhöhe (%1):", u8"Altura do a&lvo (%1):"}},
    {ToolCaption::ChkAim, {u8"Aim at the target", u8"Viser la cible", u8"Apuntar al objetivo", u8"Puntare sul bersaglio", u8"Auf das Ziel ausrichten", u8"Apontar ao alvo"}},
    {ToolCaption::LblTilt, {u8"T&ilt (°):", u8"&Inclinaison (°) :", u8"&Inclinación (°):", u8"&Inclinazione (°):", u8"&Neigung (°):", u8"&Inclinação (°):"}},
    {ToolCaption::LblVerticalAngle, {u8"Vertical angle:", u8"Angle vertical :", u8"Ángulo vertical:", u8"Angolo verticale:", u8"Vertikaler Winkel:", u8"Ângulo vertical:"}},
    {ToolCaption::LblGroundDistance, {u8"Distance along the ground:", u8"Distance au sol :", u8"Distancia en el suelo:", u8"Distanza a terra:", u8"Abstand am Boden:", u8"Distância no solo:"}},
    {ToolCaption::LblBlindZoneCaption, {u8"Blind zone, along the ground:", u8"Zone aveugle, au sol :", u8"Zona ciega, en el suelo:", u8"Zona cieca, a terra:", u8"Toter Bereich am Boden:", u8"Zona cega, no solo:"}},
    {ToolCaption::LblFarEdgeCaption, {u8"Far edge, along the ground:", u8"Bord lointain, au sol :", u8"Borde lejano, en el suelo:", u8"Bordo lontano, a terra:", u8"Ferne Grenze am Boden:", u8"Limite distante, no solo:"}},
    {ToolCaption::LblTargetViewCaption, {u8"Target:", u8"Cible :", u8"Objetivo:", u8"Bersaglio:", u8"Ziel:", u8"Alvo:"}},
    {ToolCaption::HorizonInView, {u8"horizon in view", u8"horizon visible", u8"horizonte a la vista", u8"orizzonte in vista", u8"Horizont im Bild", u8"horizonte à vista"}},
    {ToolCaption::TargetInView, {u8"in view", u8"dans le champ", u8"en el campo", u8"nel campo", u8"im Bild", u8"no campo"}},
    {ToolCaption::TargetOutOfView, {u8"out of view", u8"hors du champ", u8"fuera del campo", u8"fuori campo", u8"außerhalb des Bildes", u8"fora do campo"}},
    {ToolCaption::ColZone, {u8"Along the ground", u8"Au sol", u8"En el suelo", u8"A terra", u8"Am Boden", u8"No solo"}},
    {ToolCaption::ZoneNever, {u8"never met", u8"jamais atteint", u8"nunca alcanzado", u8"mai raggiunto", u8"nie erreicht", u8"nunca atingido"}},
    {ToolCaption::ZoneToFarEdge, {u8"%1 (far edge)", u8"%1 (bord lointain)", u8"%1 (borde lejano)", u8"%1 (bordo lontano)", u8"%1 (ferne Grenze)", u8"%1 (limite distante)"}},
    {ToolCaption::FraSideView, {u8"Side view", u8"Vue de côté", u8"Vista lateral", u8"Vista laterale", u8"Seitenansicht", u8"Vista lateral"}},
    {ToolCaption::AccSideView, {u8"Side view of the camera and the ground it covers", u8"Vue de côté de la caméra et du sol qu'elle couvre", u8"Vista lateral de la cámara y del suelo que cubre", u8"Vista laterale della telecamera e del terreno che copre", u8"Seitenansicht der Kamera und des erfassten Bodens", u8"Vista lateral da câmara e do solo que cobre"}},
    {ToolCaption::BtnCopySideView, {u8"Copy pict&ure", u8"Copier l'ima&ge", u8"Co&piar imagen", u8"Copia imma&gine", u8"Bild k&opieren", u8"Copiar ima&gem"}},
    {ToolCaption::MsgCameraHeight, {u8"Type the camera height in %1, from 0 to %2.", u8"Saisissez la hauteur de la caméra en %1, de 0 à %2.", u8"Escriba la altura de la cámara en %1, de 0 a %2.", u8"Scrivere l'altezza della telecamera in %1, da 0 a %2.", u8"Geben Sie die Kamerahöhe in %1 ein, von 0 bis %2.", u8"Escreva a altura da câmara em %1, de 0 a %2."}},
    {ToolCaption::MsgTargetHeight, {u8"Type the target height in %1, from 0 to %2.", u8"Saisissez la hauteur de la cible en %1, de 0 à %2.", u8"Escriba la altura del objetivo en %1, de 0 a %2.", u8"Scrivere l'altezza del bersaglio in %1, da 0 a %2.", u8"Geben Sie die Zielhöhe in %1 ein, von 0 bis %2.", u8"Escreva a altura do alvo em %1, de 0 a %2."}},
    {ToolCaption::MsgTilt, {u8"Type a tilt from %1 to %2° (downwards is positive).", u8"Saisissez une inclinaison de %1 à %2° (positive vers le bas).", u8"Escriba una inclinación de %1 a %2° (positiva hacia abajo).", u8"Scrivere un'inclinazione da %1 a %2° (positiva verso il basso).", u8"Geben Sie eine Neigung von %1 bis %2° ein (nach unten positiv).", u8"Escreva uma inclinação de %1 a %2° (positiva para baixo)."}},
    {ToolCaption::MsgTargetTooClose, {u8"The distance must be at least the height between the camera and the target.", u8"La distance doit valoir au moins l'écart de hauteur entre la caméra et la cible.", u8"La distancia debe ser al menos la diferencia de altura entre la cámara y el objetivo.", u8"La distanza deve essere almeno il dislivello tra la telecamera e il bersaglio.", u8"Die Entfernung muss mindestens den Höhenunterschied zwischen Kamera und Ziel betragen.", u8"A distância deve ser pelo menos a diferença de altura entre a câmara e o alvo."}},
    {ToolCaption::LblDepthCaption, {u8"Depth along the axis:", u8"Profondeur sur l'axe :", u8"Profundidad sobre el eje:", u8"Profondità lungo l'asse:", u8"Tiefe entlang der Achse:", u8"Profundidade ao longo do eixo:"}},
    {ToolCaption::DepthFromSight, {u8"%1 (line of sight)", u8"%1 (ligne de visée)", u8"%1 (línea de visión)", u8"%1 (linea di vista)", u8"%1 (Sichtlinie)", u8"%1 (linha de visão)"}},
    {ToolCaption::ZoneUpTo, {u8"up to %1", u8"jusqu'à %1", u8"hasta %1", u8"fino a %1", u8"bis %1", u8"até %1"}},
    {ToolCaption::AnyDistance, {u8"any distance", u8"toute distance", u8"cualquier distancia", u8"qualsiasi distanza", u8"jede Entfernung", u8"qualquer distância"}},
    {ToolCaption::PlaneOutOfView, {u8"plane out of view", u8"plan hors du champ", u8"plano fuera del campo", u8"piano fuori campo", u8"Ebene außerhalb des Bildes", u8"plano fora do campo"}},
    {ToolCaption::MsgFocalTooSmall, {u8"The focal length must be at least %1.", u8"La focale doit valoir au moins %1.", u8"La distancia focal debe ser de al menos %1.", u8"La lunghezza focale deve essere almeno %1.", u8"Die Brennweite muss mindestens %1 betragen.", u8"A distância focal deve ser de pelo menos %1."}},
    {ToolCaption::MsgTargetBehind, {u8"The target lies behind the camera: tilt the camera towards it.", u8"La cible est derrière la caméra : inclinez la caméra vers elle.", u8"El objetivo queda detrás de la cámara: incline la cámara hacia él.", u8"Il bersaglio è dietro la telecamera: inclinare la telecamera verso di esso.", u8"Das Ziel liegt hinter der Kamera: Neigen Sie die Kamera zum Ziel.", u8"O alvo fica atrás da câmara: incline a câmara na direção dele."}},
    {ToolCaption::BlindZoneMark, {u8"Blind zone", u8"Zone aveugle", u8"Zona ciega", u8"Zona cieca", u8"Toter Bereich", u8"Zona cega"}},
    {ToolCaption::LblHeightsStretched, {u8"heights ×%1", u8"hauteurs ×%1", u8"alturas ×%1", u8"altezze ×%1", u8"Höhen ×%1", u8"alturas ×%1"}},
    {ToolCaption::LevelOverview, {u8"Overview", u8"Vue d'ensemble", u8"Vista general", u8"Panoramica", u8"Übersicht", u8"Visão geral"}},
    {ToolCaption::LevelOutline, {u8"Outline", u8"Silhouette", u8"Silueta", u8"Sagoma", u8"Umriss", u8"Contorno"}},
    {ToolCaption::LevelDiscern, {u8"Discern", u8"Discerner", u8"Discernir", u8"Discernere", u8"Unterscheiden", u8"Discernir"}},
    {ToolCaption::LevelPerceive, {u8"Perceive", u8"Percevoir", u8"Percibir", u8"Percepire", u8"Wahrnehmen", u8"Perceber"}},
    {ToolCaption::LevelCharacterise, {u8"Characterise", u8"Caractériser", u8"Caracterizar", u8"Caratterizzare", u8"Charakterisieren", u8"Caracterizar"}},
    {ToolCaption::LevelValidate, {u8"Validate", u8"Valider", u8"Validar", u8"Convalidare", u8"Validieren", u8"Validar"}},
    {ToolCaption::LevelScrutinise, {u8"Scrutinise", u8"Scruter", u8"Escrutar", u8"Scrutare", u8"Genau prüfen", u8"Escrutinar"}},
    {ToolCaption::LblLevelSet, {u8"Le&vel set:", u8"&Jeu de niveaux :", u8"&Juego de niveles:", u8"&Set di livelli:", u8"&Stufensatz:", u8"Con&junto de níveis:"}},
    {ToolCaption::MnuToolSettings, {u8"&Settings", u8"P&aramètres", u8"Confi&guración", u8"Imposta&zioni", u8"E&instellungen", u8"Defi&nições"}},
    {ToolCaption::MnuLevelSets, {u8"&Level sets…", u8"&Jeux de niveaux…", u8"&Juegos de niveles…", u8"&Set di livelli…", u8"&Stufensätze…", u8"&Conjuntos de níveis…"}},
    {ToolCaption::LblDataSheetHfov, {u8"Data-sheet hori&zontal angle (°):", u8"Ang&le de la fiche technique (°) :", u8"Ángulo de la &hoja de datos (°):", u8"Angolo da sc&heda tecnica (°):", u8"Öffnun&gswinkel laut Datenblatt (°):", u8"Ângulo da fic&ha técnica (°):"}},
    {ToolCaption::LblFocalInUse, {u8"; figures use %1 mm", u8" ; calculs sur %1 mm", u8"; cifras con %1 mm", u8"; calcoli su %1 mm", u8"; gerechnet mit %1 mm", u8"; cálculos com %1 mm"}},
    {ToolCaption::MsgDataSheetHfov, {u8"The data-sheet angle must lie from %1 to %2, or be left empty.", u8"L'angle de la fiche technique doit être compris entre %1 et %2, ou laissé vide.", u8"El ángulo de la hoja de datos debe estar entre %1 y %2, o dejarse vacío.", u8"L'angolo da scheda tecnica deve essere compreso tra %1 e %2, o lasciato vuoto.", u8"Der Öffnungswinkel laut Datenblatt muss zwischen %1 und %2 liegen oder leer bleiben.", u8"O ângulo da ficha técnica deve estar entre %1 e %2, ou ficar vazio."}},
};
// clang-format on

constexpr ToolCaption LevelCaptions[Density::LevelCount] = {
    ToolCaption::LevelMonitor,   ToolCaption::LevelDetect,   ToolCaption::LevelObserve,
    ToolCaption::LevelRecognise, ToolCaption::LevelIdentify, ToolCaption::LevelInspect,
};

// The built-in sets' levels by the English names the sets give them.
struct BuiltInLevel {
    // A level name as a built-in set stores it. LevelText compares it with the name returned by
    // LevelSets::currentName, using QString equality with QLatin1String, so the match is exact and
    // case-sensitive.
    const char* key;
    // The caption whose translation is shown in place of that stored name.
    ToolCaption caption;
};
// The lookup list that LevelText searches from the start. It holds thirteen distinct keys, so at
// most one can match, and their order only changes how many comparisons a name costs. The first
// six use the same captions that LevelCaptions gives the Density levels.
constexpr BuiltInLevel BuiltInLevels[] = {
    {"Monitor", ToolCaption::LevelMonitor},           {"Detect", ToolCaption::LevelDetect},
    {"Observe", ToolCaption::LevelObserve},           {"Recognise", ToolCaption::LevelRecognise},
    {"Identify", ToolCaption::LevelIdentify},         {"Inspect", ToolCaption::LevelInspect},
    {"Overview", ToolCaption::LevelOverview},         {"Outline", ToolCaption::LevelOutline},
    {"Discern", ToolCaption::LevelDiscern},           {"Perceive", ToolCaption::LevelPerceive},
    {"Characterise", ToolCaption::LevelCharacterise}, {"Validate", ToolCaption::LevelValidate},
    {"Scrutinise", ToolCaption::LevelScrutinise},
};

} // namespace

// Returns a caption's text in one language. Both enums index arrays directly, with no range check,
// so caption must be below ToolCaptionCount and language must be a valid column. Example: for
// ToolCaption::ColLevel, text[1] of that row is "Niveau", and text[4] is "Stufe".
QString ToolCaptionText(ToolCaption caption, Language language) {
    const auto& row = Rows[static_cast<int>(caption)];
    // Catches a row placed out of enum order, which would otherwise return another caption's text
    // without any sign. Q_ASSERT has no effect when QT_NO_DEBUG is defined, so release builds rely
    // on the table being in the right order.
    Q_ASSERT(row.caption == caption);
    // The cast hands the char8_t literal to fromUtf8 as const char* without changing any bytes;
    // the length comes from the literal's terminating null.
    return QString::fromUtf8(reinterpret_cast<const char*>(row.text[static_cast<int>(language)]));
}

// Maps a language name, as held in currentLanguage, to a table column. Any name for which
// FindLanguage gives no value falls back to English, so the tools always get a column they can
// index.
Language ToolLanguage(const QString& currentLanguage) {
    return FindLanguage(currentLanguage).value_or(Language::English);
}

// Returns the translated name of one of the fixed density levels. LevelCaptions is indexed by the
// level's enum value and lists Monitor, Detect, Observe, Recognise, Identify and Inspect in that
// order, so a level whose value is 3 gets the Recognise caption, for example "Reconnaître" in
// text[1].
QString LevelName(Density::Level level, Language language) {
    return ToolCaptionText(LevelCaptions[static_cast<int>(level)], language);
}

// Gives the name to show for the level at index in set. An index outside the set's levels, which
// includes every index when the set has none, yields an empty QString. For a built-in set, the
// stored name first passes through LevelSets::currentName, and a match in BuiltInLevels returns
// the translated caption. Example: a stored "Identify" becomes the Identify caption, which is
// "Identifizieren" in text[4]. Names in sets that are not built in are returned exactly as stored.
QString LevelText(const LevelSets::LevelSet& set, int index, Language language) {
    // Testing the index while it is still an int keeps a negative value from being cast to a huge
    // size_t before the bounds check.
    if (index < 0 || index >= static_cast<int>(set.levels.size())) return QString();
    const QString& name = set.levels[static_cast<std::size_t>(index)].name;
    // Only sets that LevelSets::isBuiltIn accepts, judged by the set's name, are looked up in
    // BuiltInLevels; every other set keeps its own wording in all languages.
    if (LevelSets::isBuiltIn(set.name)) {
        // A set written out before one of its levels was renamed may still give the former name.
        const QString now = LevelSets::currentName(set.name, name);
        // A linear scan of the thirteen keys, which returns at the first exact match.
        for (const BuiltInLevel& level : BuiltInLevels)
            if (now == QLatin1String(level.key)) return ToolCaptionText(level.caption, language);
    }
    // When nothing matches, the stored name is returned, not the result of currentName, so an
    // unrecognised name is shown exactly as the file gives it.
    return name;
}

// Turns a menu or label caption into text for an accessible name. A lone "&" is dropped and the
// character after it is kept, "&&" becomes a single "&", and trailing colons and spaces are cut.
// Example: "Fo&cale (mm) :" comes out of the loop as "Focale (mm) :", and the while loop then
// chops ":" and " " to leave "Focale (mm)".
QString AccessibleText(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" is a literal ampersand; a lone "&" marks the access key.
        if (caption[i] == QLatin1Char('&') && ++i == caption.size()) break;
        // Copies one character per pass. Any character other than "&" passes through unchanged,
        // including the %1 placeholders, which are kept for the caller.
        text += caption[i];
    }
    // Removes one character per pass in any mix, so endings such as " :" and ": " both go, and
    // "Level met:" becomes "Level met". A caption made only of colons and spaces ends up empty.
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}
