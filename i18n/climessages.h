// What the command line prints (its help and its usage errors), in the six
// interface languages of the main window. Texts with "%1" take an option or
// a file name. The command line speaks the language the main window stores.
#pragma once

#include "i18n/languages.h"

#include <QString>

enum class CliMessage {
    Usage,
    Options,
    Description,
    OptionExport,
    OptionHelp,
    OptionVersion,
    QtOptions,
    ExitStatus,
    UnknownOption,
    MissingValue,
    UnexpectedValue,
    ExportArguments,
    OneSite,
    SameFile,
    SeeHelp,
    OptionExportPlan,
    OptionExportReport,
    ExportPlanArguments,
    ExportReportArguments,
    PlanSuffix,
    OutputReplaces,
    OptionSummary,
    SummaryArguments,
    JsonWithoutSummary,
    SummaryLine,
    // New messages join above this line and in the table, in the same order.
    Count
};
inline constexpr int CliMessageCount = static_cast<int>(CliMessage::Count);

QString CliMessageText(CliMessage message, Language language);
