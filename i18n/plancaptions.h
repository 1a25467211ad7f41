// The captions of the site window's plan: its menu, its prompts, its
// dialogs and its legend, in the six interface languages. Captions with
// "%1" take a name.
#pragma once

#include "i18n/languages.h"

#include <QString>

enum class PlanCaption {
    MnuPlan,
    MnuPlanImport,
    MnuPlanScale,
    MnuPlanWall,
    MnuPlanFit,
    MnuPlanRemove,
    TlbPlan,
    MnuSiteExportPlan,
    MnuSiteExportReport,
    MnuSitePrint,
    UndoMoveCamera,
    UndoAimCamera,
    UndoMoveWall,
    UndoDeleteWall,
    PromptScale,
    PromptWall,
    LblScaleLength,
    MsgScaleLength,
    MsgScaleRange,
    DlgPdfPage,
    LblPdfPage,
    LblPdfDpi,
    FilterPlan,
    FilterPlanExport,
    FilterReport,
    LegendTitle,
    AccPlan,
    DlgPlanReading,
    LblPlanReading, // %1: the drawing's file name
    // New captions join above this line and in the table, in the same order.
    Count
};
inline constexpr int PlanCaptionCount = static_cast<int>(PlanCaption::Count);

QString PlanCaptionText(PlanCaption caption, Language language);
