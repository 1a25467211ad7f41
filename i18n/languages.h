// The captions of the main window in the six interface languages, and their
// application. Names are matched exactly; an unknown name changes nothing.
#pragma once

#include "core/lensstate.h"

#include <array>
#include <optional>
#include <QString>

// Every control and menu item whose caption depends on the language, in the
// order the captions are written.
enum class Caption {
    MnuSettings,
    MnuPresets,
    MnuHelp,
    MnuPrintScreen,
    MnuMetric,
    MnuImperial,
    MnuMonitoring,
    MnuDetection,
    MnuObserve,
    MnuRecognition,
    MnuIdentification,
    MnuContents,
    MnuIndex,
    MnuAbout,
    FraObject,
    OptMan,
    OptCar,
    OptBuild,
    LblLenFocal,
    FraLens,
    LblDistance,
    LblHeight,
    LblWidth,
    LblZoom,
    FraAOV,
    CmdReset,
    ChkXRange,
    LblOOR,
    LblPreview,
    MnuCopyToClipboard,
    MnuPrinter,
    LblAd,
};
inline constexpr int CaptionCount = 32;

enum class Language { English, Francais, Espanol, Italiano, Deutsch, Portuguese };
inline constexpr int LanguageCount = 6;

// The name held in CurrentLanguage and stored in the settings.
QString LanguageName(Language language);
// The language of a name, matched exactly (whole text, case-sensitive).
std::optional<Language> FindLanguage(const QString& name);
std::int16_t HelpLanguageOf(Language language);
QString CaptionText(Caption caption, Language language);

// What ApplyLanguage writes to: the main window.
class CaptionSink {
public:
    virtual ~CaptionSink() = default;
    virtual void setCaption(Caption caption, const QString& text) = 0;
    virtual void setLanguageChecked(Language language, bool checked) = 0;
    // Every caption of the language is written.
    virtual void languageApplied(Language) {}
};

void ApplyLanguage(LensState& state, CaptionSink& window);
