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

// Names that a screen reader speaks for controls that show no caption of
// their own, or whose caption alone does not say what they hold. The texts
// with %1 and %2 are patterns for QString::arg.
enum class Spoken {
    ImgUp,
    ImgDown,
    ImgLeft,
    ImgRight,
    ImgZoomIn,
    ImgZoomOut,
    TxtFl,
    TxtHav,
    TxtVav,
    TxtDistance,
    TxtObW,
    TxtObH,
    HsbDistance,
    Multiplier, // %1: the multiplier's mark
    Preview,    // %1: the target, %2: its share of the screen height in per cent
    PreviewPerson,
    PreviewCar,
    PreviewBuilding,
    WebSite, // %1: the maker's name
};
inline constexpr int SpokenCount = 19;

QString SpokenText(Spoken spoken, Language language);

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
