// The captions and messages of the level sets editor, in the six interface
// languages. Captions with "%1" take a name, a number or a figure.
#pragma once

#include "core/levelset.h"
#include "i18n/languages.h"

#include <QString>

enum class LevelSetCaption {
    // The editor (the menu item that opens it is ToolCaption::MnuLevelSets).
    DlgLevelSets,
    LblSets,
    BuiltIn,
    BtnNewSet,
    BtnDuplicateSet,
    BtnDeleteSet,
    LblSetName,
    BuiltInNote,
    LimitsNote,
    ColLevelName,
    ColLevelDensity,
    ColLevelColour,
    AccLevelName,
    AccLevelDensity,
    AccLevelColour,
    BtnRemoveLevel,
    AccRemoveLevel,
    BtnAddLevel,
    ColourTitle,
    NewSetName,
    CopyName,
    NewLevelName,
    BtnOk,
    BtnCancel,
    AccCheck,
    // What is wrong with a set, in the editor or in the settings file.
    MsgSetNameEmpty,
    MsgSetNameTooLong,
    MsgSetNameBuiltIn,
    MsgSetNameTaken,
    MsgNoLevels,
    MsgTooManyLevels,
    MsgLevelNameEmpty,
    MsgLevelNameTooLong,
    MsgLevelNameTaken,
    MsgDensity,
    MsgDensityTaken,
    MsgUnreadable,
    MsgSkipped,
    // New captions join above this line and in the table, in the same order.
    Count
};
inline constexpr int LevelSetCaptionCount = static_cast<int>(LevelSetCaption::Count);

QString LevelSetCaptionText(LevelSetCaption caption, Language language);

// What LevelSets::check() found wrong with a set, naming the set and the
// level. setNumber names a set that has no name by its place (from 1).
QString LevelSetFaultText(const LevelSets::LevelSet& set, const LevelSets::Fault& fault, int setNumber,
                          Language language);
