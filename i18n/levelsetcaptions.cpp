/*
 * Holds the level sets editor's captions and messages as UTF-8 text in six languages, one table
 * row per LevelSetCaption, and turns a fault found in a set into a sentence. LevelSetCaptionText
 * finds the row by the caption's enum value and the column by the language's enum value, so the
 * rows must follow the enum order and the texts must follow the Language order. LevelSetFaultText
 * chooses the message from the fault's kind. It fills the message's markers with the trimmed set
 * and level names, one-based level numbers and the limits from LevelSets, and it fetches each text
 * through LevelSetCaptionText.
 */
#include "i18n/levelsetcaptions.h"

namespace {

// One row of the table: the caption it is meant for and its six texts. Rows are found by position,
// not by searching for the caption, so the caption field serves only the order check in
// LevelSetCaptionText.
struct LevelSetCaptionRow {
    // Must equal the row's place in Rows; for example the row at index 2 holds
    // LevelSetCaption::BuiltIn and the last row, at LevelSetCaptionCount - 1, holds MsgSkipped.
    LevelSetCaption caption;
    // Indexed by the Language value, whose order from English at 0 to Portuguese at 5 matches the
    // columns; the u8 literals make each text UTF-8 and null-terminated.
    const char8_t* text[LanguageCount]; // English, Francais, Espanol, Italiano, Deutsch, Portuguese
};

// clang-format off
constexpr LevelSetCaptionRow Rows[LevelSetCaptionCount] = {
    {LevelSetCaption::DlgLevelSets, {u8"Level sets", u8"Jeux de niveaux", u8"Juegos de niveles", u8"Set di livelli", u8"Stufensätze", u8"Conjuntos de níveis"}},
    {LevelSetCaption::LblSets, {u8"&Sets:", u8"&Jeux :", u8"&Juegos:", u8"&Set:", u8"&Sätze:", u8"&Conjuntos:"}},
    {LevelSetCaption::BuiltIn, {u8"%1 (built-in)", u8"%1 (intégré)", u8"%1 (integrado)", u8"%1 (predefinito)", u8"%1 (eingebaut)", u8"%1 (incorporado)"}},
    {LevelSetCaption::BtnNewSet, {u8"Ne&w set", u8"Nou&veau jeu", u8"Nue&vo juego", u8"Nuo&vo set", u8"Neuer Sat&z", u8"No&vo conjunto"}},
    {LevelSetCaption::BtnDuplicateSet, {u8"D&uplicate", u8"D&upliquer", u8"D&uplicar", u8"D&uplica", u8"D&uplizieren", u8"D&uplicar"}},
    {LevelSetCaption::BtnDeleteSet, {u8"&Delete set", u8"&Supprimer le jeu", u8"&Eliminar juego", u8"&Elimina set", u8"Satz &löschen", u8"&Eliminar conjunto"}},
    {LevelSetCaption::LblSetName, {u8"Set &name:", u8"&Nom du jeu :", u8"&Nombre del juego:", u8"&Nome del set:", u8"&Name des Satzes:", u8"&Nome do conjunto:"}},
    {LevelSetCaption::BuiltInNote, {u8"A built-in set cannot be changed: duplicate it to make your own.", u8"Un jeu intégré ne peut pas être modifié : dupliquez-le pour créer le vôtre.", u8"Un juego integrado no se puede cambiar: duplíquelo para crear el suyo.", u8"Un set predefinito non si può modificare: duplicarlo per crearne uno proprio.", u8"Ein eingebauter Satz lässt sich nicht ändern: Duplizieren Sie ihn, um einen eigenen zu erstellen.", u8"Um conjunto incorporado não pode ser alterado: duplique-o para criar o seu."}},
    {LevelSetCaption::LimitsNote, {u8"Up to %1 sets of your own, each of 1 to %2 levels; on OK each set is sorted lowest density first.", u8"Jusqu'à %1 jeux personnels, de 1 à %2 niveaux chacun ; avec OK, chaque jeu est trié par densité croissante.", u8"Hasta %1 juegos propios, cada uno de 1 a %2 niveles; al aceptar, cada juego se ordena de menor a mayor densidad.", u8"Fino a %1 set propri, ciascuno da 1 a %2 livelli; con OK ogni set viene ordinato per densità crescente.", u8"Bis zu %1 eigene Sätze mit je 1 bis %2 Stufen; mit OK wird jeder Satz nach steigender Dichte sortiert.", u8"Até %1 conjuntos próprios, cada um com 1 a %2 níveis; com OK, cada conjunto é ordenado por densidade crescente."}},
    {LevelSetCaption::ColLevelName, {u8"Level name", u8"Nom du niveau", u8"Nombre del nivel", u8"Nome del livello", u8"Name der Stufe", u8"Nome do nível"}},
    {LevelSetCaption::ColLevelDensity, {u8"Density (px/m)", u8"Densité (px/m)", u8"Densidad (px/m)", u8"Densità (px/m)", u8"Dichte (px/m)", u8"Densidade (px/m)"}},
    {LevelSetCaption::ColLevelColour, {u8"Colour", u8"Couleur", u8"Color", u8"Colore", u8"Farbe", u8"Cor"}},
    {LevelSetCaption::AccLevelName, {u8"Level %1 name", u8"Nom du niveau %1", u8"Nombre del nivel %1", u8"Nome del livello %1", u8"Name der Stufe %1", u8"Nome do nível %1"}},
    {LevelSetCaption::AccLevelDensity, {u8"Level %1 density in pixels per metre", u8"Densité du niveau %1 en pixels par mètre", u8"Densidad del nivel %1 en píxeles por metro", u8"Densità del livello %1 in pixel per metro", u8"Dichte der Stufe %1 in Pixeln pro Meter", u8"Densidade do nível %1 em píxeis por metro"}},
    {LevelSetCaption::AccLevelColour, {u8"Level %1 colour, %2", u8"Couleur du niveau %1, %2", u8"Color del nivel %1, %2", u8"Colore del livello %1, %2", u8"Farbe der Stufe %1, %2", u8"Cor do nível %1, %2"}},
    {LevelSetCaption::BtnRemoveLevel, {u8"Remove", u8"Retirer", u8"Quitar", u8"Rimuovi", u8"Entfernen", u8"Remover"}},
    {LevelSetCaption::AccRemoveLevel, {u8"Remove level %1", u8"Retirer le niveau %1", u8"Quitar el nivel %1", u8"Rimuovi il livello %1", u8"Stufe %1 entfernen", u8"Remover o nível %1"}},
    {LevelSetCaption::BtnAddLevel, {u8"&Add level", u8"&Ajouter un niveau", u8"&Añadir nivel", u8"&Aggiungi livello", u8"Stufe &hinzufügen", u8"&Adicionar nível"}},
    {LevelSetCaption::ColourTitle, {u8"Colour of %1", u8"Couleur de %1", u8"Color de %1", u8"Colore di %1", u8"Farbe von %1", u8"Cor de %1"}},
    {LevelSetCaption::NewSetName, {u8"My levels", u8"Mes niveaux", u8"Mis niveles", u8"I miei livelli", u8"Meine Stufen", u8"Os meus níveis"}},
    {LevelSetCaption::CopyName, {u8"%1 (copy)", u8"%1 (copie)", u8"%1 (copia)", u8"%1 (copia)", u8"%1 (Kopie)", u8"%1 (cópia)"}},
    {LevelSetCaption::NewLevelName, {u8"Level %1", u8"Niveau %1", u8"Nivel %1", u8"Livello %1", u8"Stufe %1", u8"Nível %1"}},
    {LevelSetCaption::BtnOk, {u8"OK", u8"OK", u8"Aceptar", u8"OK", u8"OK", u8"OK"}},
    {LevelSetCaption::BtnCancel, {u8"Cancel", u8"Annuler", u8"Cancelar", u8"Annulla", u8"Abbrechen", u8"Cancelar"}},
    {LevelSetCaption::AccCheck, {u8"What stops the sets being kept", u8"Ce qui empêche de garder les jeux", u8"Lo que impide guardar los juegos", u8"Ciò che impedisce di tenere i set", u8"Was das Übernehmen der Sätze verhindert", u8"O que impede de guardar os conjuntos"}},
    {LevelSetCaption::MsgSetNameEmpty, {u8"Set %1 has no name.", u8"Le jeu n° %1 n'a pas de nom.", u8"El juego n.º %1 no tiene nombre.", u8"Il set n. %1 non ha un nome.", u8"Satz Nr. %1 hat keinen Namen.", u8"O conjunto n.º %1 não tem nome."}},
    {LevelSetCaption::MsgSetNameTooLong, {u8"“%1”: a set name has at most %2 characters.", u8"« %1 » : un nom de jeu compte au plus %2 caractères.", u8"«%1»: un nombre de juego tiene como máximo %2 caracteres.", u8"«%1»: il nome di un set ha al massimo %2 caratteri.", u8"„%1“: Ein Satzname hat höchstens %2 Zeichen.", u8"«%1»: um nome de conjunto tem no máximo %2 carateres."}},
    {LevelSetCaption::MsgSetNameBuiltIn, {u8"“%1” is the name of a built-in set; choose another.", u8"« %1 » est le nom d'un jeu intégré ; choisissez-en un autre.", u8"«%1» es el nombre de un juego integrado; elija otro.", u8"«%1» è il nome di un set predefinito; sceglierne un altro.", u8"„%1“ ist der Name eines eingebauten Satzes; wählen Sie einen anderen.", u8"«%1» é o nome de um conjunto incorporado; escolha outro."}},
    {LevelSetCaption::MsgSetNameTaken, {u8"Two sets are named “%1”; each set needs a name of its own.", u8"Deux jeux s'appellent « %1 » ; chaque jeu doit avoir son propre nom.", u8"Dos juegos se llaman «%1»; cada juego necesita su propio nombre.", u8"Due set si chiamano «%1»; ogni set deve avere un nome proprio.", u8"Zwei Sätze heißen „%1“; jeder Satz braucht einen eigenen Namen.", u8"Dois conjuntos chamam-se «%1»; cada conjunto precisa de um nome próprio."}},
    {LevelSetCaption::MsgNoLevels, {u8"“%1” has no levels.", u8"« %1 » n'a aucun niveau.", u8"«%1» no tiene niveles.", u8"«%1» non ha livelli.", u8"„%1“ hat keine Stufen.", u8"«%1» não tem níveis."}},
    {LevelSetCaption::MsgTooManyLevels, {u8"“%1” has more than %2 levels.", u8"« %1 » a plus de %2 niveaux.", u8"«%1» tiene más de %2 niveles.", u8"«%1» ha più di %2 livelli.", u8"„%1“ hat mehr als %2 Stufen.", u8"«%1» tem mais de %2 níveis."}},
    {LevelSetCaption::MsgLevelNameEmpty, {u8"“%1”, level %2: the level has no name.", u8"« %1 », niveau %2 : le niveau n'a pas de nom.", u8"«%1», nivel %2: el nivel no tiene nombre.", u8"«%1», livello %2: il livello non ha un nome.", u8"„%1“, Stufe %2: Die Stufe hat keinen Namen.", u8"«%1», nível %2: o nível não tem nome."}},
    {LevelSetCaption::MsgLevelNameTooLong, {u8"“%1”, level %2: a level name has at most %3 characters.", u8"« %1 », niveau %2 : un nom de niveau compte au plus %3 caractères.", u8"«%1», nivel %2: un nombre de nivel tiene como máximo %3 caracteres.", u8"«%1», livello %2: il nome di un livello ha al massimo %3 caratteri.", u8"„%1“, Stufe %2: Ein Stufenname hat höchstens %3 Zeichen.", u8"«%1», nível %2: um nome de nível tem no máximo %3 carateres."}},
    {LevelSetCaption::MsgLevelNameTaken, {u8"“%1”: two levels are named “%2”.", u8"« %1 » : deux niveaux s'appellent « %2 ».", u8"«%1»: dos niveles se llaman «%2».", u8"«%1»: due livelli si chiamano «%2».", u8"„%1“: Zwei Stufen heißen „%2“.", u8"«%1»: dois níveis chamam-se «%2»."}},
    {LevelSetCaption::MsgDensity, {u8"“%1”, level “%2”: the density must be a number above 0 and at most %3 px/m.", u8"« %1 », niveau « %2 » : la densité doit être un nombre supérieur à 0 et d'au plus %3 px/m.", u8"«%1», nivel «%2»: la densidad debe ser un número mayor que 0 y de como máximo %3 px/m.", u8"«%1», livello «%2»: la densità deve essere un numero maggiore di 0 e al massimo %3 px/m.", u8"„%1“, Stufe „%2“: Die Dichte muss eine Zahl über 0 und höchstens %3 px/m sein.", u8"«%1», nível «%2»: a densidade deve ser um número maior que 0 e no máximo %3 px/m."}},
    {LevelSetCaption::MsgDensityTaken, {u8"“%1”: levels “%2” and “%3” have the same density.", u8"« %1 » : les niveaux « %2 » et « %3 » ont la même densité.", u8"«%1»: los niveles «%2» y «%3» tienen la misma densidad.", u8"«%1»: i livelli «%2» e «%3» hanno la stessa densità.", u8"„%1“: Die Stufen „%2“ und „%3“ haben dieselbe Dichte.", u8"«%1»: os níveis «%2» e «%3» têm a mesma densidade."}},
    {LevelSetCaption::MsgUnreadable, {u8"“%1”, level %2: the stored text cannot be read.", u8"« %1 », niveau %2 : le texte enregistré est illisible.", u8"«%1», nivel %2: el texto guardado no se puede leer.", u8"«%1», livello %2: il testo salvato non è leggibile.", u8"„%1“, Stufe %2: Der gespeicherte Text ist nicht lesbar.", u8"«%1», nível %2: o texto guardado não pode ser lido."}},
    {LevelSetCaption::MsgSkipped, {u8"Not loaded from the settings file: %1", u8"Non chargé depuis le fichier de paramètres : %1", u8"No cargado del archivo de configuración: %1", u8"Non caricato dal file delle impostazioni: %1", u8"Nicht aus der Einstellungsdatei geladen: %1", u8"Não carregado do ficheiro de definições: %1"}},
};
// clang-format on

} // namespace

// Precondition: caption lies below LevelSetCaption::Count and language is one of the six values,
// since both are used as raw array indices with no range check; each call builds a new QString.
QString LevelSetCaptionText(LevelSetCaption caption, Language language) {
    // The enum value is the row index, so DlgLevelSets reads row 0 with no search.
    const auto& row = Rows[static_cast<int>(caption)];
    // Catches a table whose rows have drifted out of enum order, for example when a caption is
    // added to the enum but not at the same place in Rows; Q_ASSERT checks only in debug builds,
    // and without it the text of whatever row sits at that index is returned.
    Q_ASSERT(row.caption == caption);
    // QString::fromUtf8 takes const char*, hence the cast from char8_t; the bytes are decoded as
    // UTF-8 up to the terminating zero, so letters such as ä and ç and the quotes “ ” arrive
    // intact.
    return QString::fromUtf8(reinterpret_cast<const char*>(row.text[static_cast<int>(language)]));
}

// Builds one message from fault.kind and fault.level. setNumber appears only when the set's name
// is empty after trimming, and fault.level is zero-based but shown one-based.
QString LevelSetFaultText(const LevelSets::LevelSet& set, const LevelSets::Fault& fault, int setNumber,
                          Language language) {
    using Kind = LevelSets::Fault::Kind;
    // Binds the language once, so each branch below only names its caption.
    const auto text = [language](LevelSetCaption c) { return LevelSetCaptionText(c, language); };
    // Trimmed, so a name made only of spaces counts as empty, and leading or trailing spaces do
    // not show inside the quotes.
    const QString name = set.name.trimmed();
    // Only an index inside the set yields a level name; an index such as -1 or set.levels.size()
    // leaves levelName empty instead of reading past the list.
    const bool hasLevel = fault.level >= 0 && fault.level < int(set.levels.size());
    const QString levelName = hasLevel ? set.levels[fault.level].name.trimmed() : QString();
    // Names go in through the many-argument arg(), so a "%2" in a name stays as typed.
    const auto number = [](int n) { return QString::number(n); };
    // Each kind chooses its own message. SetName and LevelName split again on whether the trimmed
    // name is empty, because an empty name can only be identified by its position.
    switch (fault.kind) {
    case Kind::SetName:
        // Example: a blank third set gives setNumber 3 and, in English, "Set 3 has no name."
        if (name.isEmpty()) return text(LevelSetCaption::MsgSetNameEmpty).arg(number(setNumber));
        // A non-empty name under SetName is reported as too long; only its first MaxNameChars
        // characters are quoted, followed by an ellipsis, so a very long name cannot swamp the
        // message.
        return text(LevelSetCaption::MsgSetNameTooLong)
            .arg(name.left(LevelSets::MaxNameChars) + u'…', number(LevelSets::MaxNameChars));
    case Kind::NoLevels:
        return text(LevelSetCaption::MsgNoLevels).arg(name);
    case Kind::TooManyLevels:
        // %2 is the limit MaxLevels, not the number of levels the set actually has.
        return text(LevelSetCaption::MsgTooManyLevels).arg(name, number(LevelSets::MaxLevels));
    case Kind::LevelName:
        // A level name made only of spaces counts as empty here as well.
        if (levelName.isEmpty())
            return text(LevelSetCaption::MsgLevelNameEmpty).arg(name, number(fault.level + 1));
        // Example: fault.level 4 in a set named "Lobby" gives "“Lobby”, level 5: a level name has
        // at most …", with MaxNameChars as %3.
        return text(LevelSetCaption::MsgLevelNameTooLong)
            .arg(name, number(fault.level + 1), number(LevelSets::MaxNameChars));
    case Kind::DuplicateName:
        // levelName is the name at fault.level; if that index is out of range, the second pair of
        // quotes stays empty.
        return text(LevelSetCaption::MsgLevelNameTaken).arg(name, levelName);
    case Kind::Density:
        // The upper limit is passed through int(), so the message shows it as a whole number.
        return text(LevelSetCaption::MsgDensity).arg(name, levelName, number(int(LevelSets::MaxPxPerMetre)));
    // Names both levels that share a density. The earlier level is the one with the lowest index
    // whose pxPerMetre equals that of the level at fault.level.
    case Kind::DuplicateDensity: {
        QString first;
        // A linear search over the levels before fault.level, comparing with ==, so only identical
        // values match. Example: with densities 40, 80, 40 and fault.level 2, the search stops at
        // i = 0, so %2 is the name of level 0 and %3 the name of level 2.
        for (int i = 0; i < fault.level; ++i)
            if (set.levels[i].pxPerMetre == set.levels[fault.level].pxPerMetre) {
                first = set.levels[i].name.trimmed();
                break;
            }
        // If no earlier level matches, first stays empty and %2 appears as empty quotes.
        return text(LevelSetCaption::MsgDensityTaken).arg(name, first, levelName);
    }
    }
    // Reached only when fault.kind holds a value that none of the cases above names; the caller
    // then gets an empty string.
    return QString();
}
