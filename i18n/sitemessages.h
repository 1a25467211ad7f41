// The messages about site project files, in the six interface languages:
// what stopped a file from being opened or saved, put together from a place
// (file, camera, field) and a fault. Texts with %1, %2 and %3 are patterns for
// QString::arg.
#pragma once

#include "i18n/languages.h"

#include <QString>

enum class SiteMessage {
    // "%1: %2." the place, then the fault.
    At,
    // Places, joined to the file's name by a comma.
    Camera,      // %1: number from 1
    CameraNamed, // %1: number from 1, %2: name
    Field,       // %1: the file's key
    Wall,        // %1: number from 1
    Point,       // %1: number from 1, a wall's corner
    // Faults.
    Unreadable, // %1: the system's reason
    TooLarge,   // %1: megabytes allowed
    NotJson,    // %1: the parser's reason, %2: line
    NotSite,
    NewerVersion,   // %1: the file's version, %2: the version read here
    TooManyCameras, // %1: cameras in the file, %2: cameras allowed
    MissingField,
    WrongType,         // %1: one of the Type texts below
    UnknownResolution, // %1: the value
    UnknownFormat,     // %1: the value
    UnknownLevel,      // %1: the value
    NotFinite,
    OutOfRange,      // %1: value, %2: lowest, %3: highest
    SightOutOfRange, // %1: line of sight, %2: shortest, %3: longest
    NameTooLong,     // %1: characters, %2: characters allowed
    NameBlank,
    Mounting,
    Unwritable, // %1: the system's reason
    // What a field should have held.
    TypeNumber,
    TypeInteger,
    TypeString,
    TypeBoolean,
    TypeArray,
    TypeObject,
    TypeRange,
    // Level sets.
    UnknownLevelSet,    // %1: the name
    LevelSetName,       // the set's own name
    LevelSetLevelCount, // %1: most levels
    LevelSetLevelName,  // %1: level number from 1
    LevelSetDensity,    // %1: level number from 1
    // The plan and its walls.
    PathBlank,
    TypePoint,
    TooManyWalls,      // %1: walls in the file, %2: walls allowed
    WallTooLong,       // %1: points in the wall, %2: points allowed
    TooManyWallPoints, // %1: points in all walls, %2: points allowed
    WallTooShort,      // %1: points in the wall
    UnknownChoice,     // %1: the value, %2: the values allowed
    // New messages join above this line and in the table, in the same order.
    Count
};
inline constexpr int SiteMessageCount = static_cast<int>(SiteMessage::Count);

QString SiteMessageText(SiteMessage message, Language language);
