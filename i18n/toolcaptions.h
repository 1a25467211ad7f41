// The captions of the tool windows and of the Tools menu that opens them, in
// the six interface languages of the main window. Captions with "%1" take a
// figure or a unit. The tool windows follow the main window's language; a
// language name the table does not know gives the English column.
#pragma once

#include "core/density.h"
#include "core/levelset.h"
#include "i18n/languages.h"

#include <QString>

enum class ToolCaption {
    // Tools menu of the main window.
    MnuTools,
    MnuDensity,
    // Pixel density window.
    FrmDensity,
    FraCamera,
    LblResolution,
    LblFormat,
    LblSensorSize,
    AccSensorSize,
    LblDensityFocal,
    LblDensityDistance,
    ChkFollow,
    FraResults,
    LblPixelDensity,
    LblLevelCaption,
    LblFovWidth,
    AccLevels,
    ColLevel,
    ColDensity,
    ColFarthest,
    ColFocalNeeded,
    LevelMonitor,
    LevelDetect,
    LevelObserve,
    LevelRecognise,
    LevelIdentify,
    LevelInspect,
    BelowLevel,
    MsgFocalMissing,
    MsgFocalNotPositive,
    MsgFocalTooLarge,
    MsgDistanceMissing,
    MsgDistanceTooSmall,
    MsgDistanceTooLarge,
    // Mounting part of the pixel density window.
    FraMounting,
    LblCameraHeight,
    LblTargetHeight,
    ChkAim,
    LblTilt,
    LblVerticalAngle,
    LblGroundDistance,
    LblBlindZoneCaption,
    LblFarEdgeCaption,
    LblTargetViewCaption,
    HorizonInView,
    TargetInView,
    TargetOutOfView,
    ColZone,
    ZoneNever,
    ZoneToFarEdge,
    FraSideView,
    AccSideView,
    BtnCopySideView,
    MsgCameraHeight,
    MsgTargetHeight,
    MsgTilt,
    MsgTargetTooClose,
    LblDepthCaption,
    DepthFromSight,
    ZoneUpTo,
    AnyDistance,
    PlaneOutOfView,
    MsgFocalTooSmall,
    MsgTargetBehind,
    BlindZoneMark,
    // Side view of the pixel density window.
    LblHeightsStretched,
    // Level sets.
    LevelOverview,
    LevelOutline,
    LevelDiscern,
    LevelPerceive,
    LevelCharacterise,
    LevelValidate,
    LevelScrutinise,
    LblLevelSet,
    MnuToolSettings,
    MnuLevelSets,
    LblDataSheetHfov,
    LblFocalInUse,    // %1: the focal length the data sheet's angle gives
    MsgDataSheetHfov, // %1, %2: the least and the greatest angle
    // New captions join above this line and in the table, in the same order.
    Count
};
inline constexpr int ToolCaptionCount = static_cast<int>(ToolCaption::Count);

QString ToolCaptionText(ToolCaption caption, Language language);

// The language of a CurrentLanguage name, English when the name is unknown.
Language ToolLanguage(const QString& currentLanguage);

// The name of an observation level of the 2015 ladder.
QString LevelName(Density::Level level, Language language);
// The name of a level of a set as shown: a built-in set's from the table, in
// the language in force; a user's as typed.
QString LevelText(const LevelSets::LevelSet& set, int index, Language language);

// A caption as an accessible name: without its access-key marker and the
// colon that ties it to its field.
QString AccessibleText(const QString& caption);
