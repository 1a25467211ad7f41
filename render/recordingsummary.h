// The recording's figures as words and numbers: a camera's bitrate and
// storage as its band, the site's totals as labelled lines and what the
// estimates assume. The report's Recording page and the command line's
// summary say the same things through these.
#pragma once

#include "core/recording.h"
#include "i18n/languages.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace RecordingSummary {

// "1.50–6.00 (3.00)", low–high (typical); a measured figure alone, marked so.
QString mbpsText(const Recording::Estimate& estimate, Language language);
// The same for the storage kept, in TB.
QString storageText(const Recording::Estimate& estimate, Language language);

QString raidText(Recording::Raid raid, Language language);

struct Line {
    QString label;
    QString value;
};
// The cameras, the network load, what is written a day, the storage kept
// low, typical and high, the recorder and the disks it needs.
std::vector<Line> totalsLines(const Recording::Totals& totals, const Recording::Recorder& recorder,
                              Language language);

// One sentence each: the band, the scene, the frame rate, the codecs, the
// units, a measured bitrate and the disk count; the factors as the model
// holds them.
QStringList assumptions(Language language);

} // namespace RecordingSummary
