// The captions of the site's plan exports and report, of the plan's legend,
// and of the Site details dialog that fills the report's title block, in the
// six interface languages. Captions with "%1" take a figure,
// a date or a name.
#pragma once

#include "i18n/languages.h"

#include <QString>

enum class ReportCaption {
    ReportTitle,
    CoverDate,
    CoverFile,
    CoverCameras,
    CoverLevelSet,
    PlanTitle,
    NoPlanGrid,
    LegendTitle,
    LegendBlindZone,
    LegendWall,
    LegendTotal,
    ScaleBar,
    ScheduleTitle,
    ScheduleContinued,
    CameraTitle,
    FiguresTitle,
    SideViewTitle,
    CameraRefused,
    PageNumber,
    PrintTitle,
    FilterPng,
    FilterSvg,
    FilterPdf,
    MsgExportFailed,
    CoverClient,
    CoverAddress,
    CoverAuthor,
    CoverRevision,
    ScaleRatio,
    NorthMark,
    PlanExtractTitle,
    MnuSiteDetails,
    DlgSiteDetails,
    LblSiteClient,
    LblSiteAddress,
    LblSiteAuthor,
    LblSiteRevision,
    LblSiteNorth,
    LblSiteNorthHint,
    // New captions join above this line and in the table, in the same order.
    Count
};
inline constexpr int ReportCaptionCount = static_cast<int>(ReportCaption::Count);

QString ReportCaptionText(ReportCaption caption, Language language);
