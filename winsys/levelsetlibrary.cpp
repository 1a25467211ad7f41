/*
 * Holds the user's level sets beside the built-ins, with one settings key per set name and one per
 * level. load reads every slot and keeps only sets that parse, pass LevelSets::check and have a
 * name unused by built-ins and earlier sets; the rest become problems. setCustom replaces the sets
 * and marks them modified, and settingsSection then lists every key to write. The storedSets_ and
 * storedLevels_ high-water marks make it blank keys that are no longer used rather than leave them
 * in the file.
 */
#include "winsys/levelsetlibrary.h"

#include <algorithm>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

namespace {

using LevelSets::Level;
using LevelSets::LevelSet;

// One past the most levels a set may have is read, so that a set with too
// many is seen rather than cut short.
constexpr int LevelKeysPerSet = LevelSets::MaxLevels + 1;
// Each set takes one name key plus up to LevelKeysPerSet level keys, so all slots together must
// fit the section's key limit.
static_assert(LevelSetKeys::MaxCustomSets * (1 + LevelKeysPerSet) <= SettingsBounds::MaxKeysPerSection,
              "every set key must fit in the section");

// Set by the first instance() call; existingInstance reads it, so a library never asked for is
// never saved.
LevelSetLibrary* existing = nullptr;

QString application() {
    return QLatin1String(SettingsKeys::Application);
}

QString setKey(int slot) {
    return QLatin1String(LevelSetKeys::Set) + QString::number(slot);
}

QString levelKey(int slot, int level) {
    return setKey(slot) + QLatin1String(LevelSetKeys::Level) + QString::number(level);
}

QString stored(const QString& key) {
    return GetSetting(application(), QLatin1String(LevelSetKeys::Section), key, QString());
}

// What the settings file cannot hold (see plainValue there), and '%' itself.
bool needsEscape(char32_t c) {
    return c < 0x20 || c == 0x7f || c == 0xfffd || c > 0xffff || (c >= 0xd800 && c <= 0xdfff) || c == U'%';
}

} // namespace

LevelSetLibrary::LevelSetLibrary() {
    setObjectName(QStringLiteral("LevelSetLibrary"));
    storedLevels_.assign(MaxCustomSets, 0);
}

LevelSetLibrary& LevelSetLibrary::instance() {
    // The static is built on the first call, and load runs only then, because existing is set from
    // that point on.
    static LevelSetLibrary library;
    if (!existing) {
        existing = &library;
        library.load();
    }
    return library;
}

LevelSetLibrary* LevelSetLibrary::existingInstance() {
    return existing;
}

std::vector<LevelSet> LevelSetLibrary::sets() const {
    std::vector<LevelSet> all = LevelSets::builtIns();
    all.insert(all.end(), custom_.begin(), custom_.end());
    return all;
}

const LevelSet* LevelSetLibrary::find(const QString& name) const {
    if (const LevelSet* set = LevelSets::findBuiltIn(name)) return set;
    for (const LevelSet& set : custom_)
        if (set.name == name) return &set;
    return nullptr;
}

void LevelSetLibrary::setCustom(std::vector<LevelSet> sets) {
    if (sets.size() > MaxCustomSets) sets.resize(MaxCustomSets);
    custom_ = std::move(sets);
    // The marks only ever grow, so keys belonging to a set or level the user dropped are still
    // written, blank.
    storedSets_ = std::max(storedSets_, int(custom_.size()));
    for (std::size_t i = 0; i < custom_.size(); ++i)
        storedLevels_[i] = std::max(storedLevels_[i], int(custom_[i].levels.size()));
    modified_ = true;
    emit changed();
}

void LevelSetLibrary::load() {
    custom_.clear();
    problems_.clear();
    storedSets_ = 0;
    storedLevels_.assign(MaxCustomSets, 0);
    for (int slot = 1; slot <= MaxCustomSets; ++slot) {
        const QString name = stored(setKey(slot));
        std::vector<std::pair<int, QString>> texts; // by key number
        for (int m = 1; m <= LevelKeysPerSet; ++m) {
            // A gap left by a hand edit is closed up rather than refused.
            const QString text = stored(levelKey(slot, m));
            // Blank level texts are skipped. Keys 1 and 3 read as a two-level set, while the mark
            // still records 3, the highest non-blank key.
            if (text.trimmed().isEmpty()) continue;
            texts.emplace_back(m, text);
            storedLevels_[slot - 1] = m;
        }
        // A slot with neither name nor levels is skipped without raising storedSets_, but any
        // later filled slot does raise it, so the mark covers the gap.
        if (name.trimmed().isEmpty() && texts.empty()) continue;
        storedSets_ = slot;

        LevelSet set{decodeName(name), {}};
        Problem problem;
        problem.kind = Problem::Kind::Unreadable;
        problem.slot = slot;
        bool readable = true;
        for (std::size_t i = 0; i < texts.size() && readable; ++i) {
            if (const auto level = parseLevel(texts[i].second)) {
                set.levels.push_back(*level);
            } else {
                readable = false;
                // Only the first unreadable level is reported, its key number made zero-based, and
                // reading of that set stops there.
                problem.level = texts[i].first - 1;
            }
        }
        problem.set = set;
        if (!readable) {
            problems_.push_back(problem);
            continue;
        }
        if (const auto fault = LevelSets::check(set)) {
            problem.kind = Problem::Kind::Fault;
            problem.fault = *fault;
            problem.level = fault->level;
            problems_.push_back(problem);
            continue;
        }
        const auto same = [&](const LevelSet& other) { return sameName(other.name, set.name); };
        if (std::any_of(LevelSets::builtIns().begin(), LevelSets::builtIns().end(), same)) {
            problem.kind = Problem::Kind::BuiltInName;
            problems_.push_back(problem);
            continue;
        }
        if (std::any_of(custom_.begin(), custom_.end(), same)) {
            problem.kind = Problem::Kind::DuplicateSet;
            problems_.push_back(problem);
            continue;
        }
        custom_.push_back(LevelSets::sorted(std::move(set)));
    }
    modified_ = false;
    emit changed();
}

std::optional<SettingsSection> LevelSetLibrary::settingsSection() const {
    if (!modified_) return std::nullopt;
    SettingsSection section{QLatin1String(LevelSetKeys::Section), {}};
    // Writes at least as many slots as were ever non-blank. With 3 stored and 1 custom, slots 2
    // and 3 are written with blank names and levels.
    const int written = std::max(storedSets_, int(custom_.size()));
    for (int i = 0; i < written; ++i) {
        const LevelSet* set = i < int(custom_.size()) ? &custom_[i] : nullptr;
        const int count = set ? int(set->levels.size()) : 0;
        section.values.append({setKey(i + 1), set ? encodeName(set->name) : QString()});
        // Writes levels up to the larger of the current count and the slot's mark. With 2 levels
        // now and 4 stored, keys 3 and 4 are written blank.
        for (int m = 1; m <= std::max(count, storedLevels_[i]); ++m)
            section.values.append(
                {levelKey(i + 1, m), m <= count ? levelText(set->levels[m - 1]) : QString()});
    }
    return section;
}

bool LevelSetLibrary::sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool LevelSetLibrary::storable(const LevelSet& set) {
    // Checked on the encoded texts, since escaping makes a stored value longer than the name.
    if (encodeName(set.name).size() > SettingsBounds::MaxValueChars) return false;
    return std::all_of(set.levels.begin(), set.levels.end(), [](const Level& level) {
        return levelText(level).size() <= SettingsBounds::MaxValueChars;
    });
}

QString LevelSetLibrary::encodeName(const QString& name) {
    QString out;
    for (const char32_t c : name.toUcs4()) {
        if (!needsEscape(c)) {
            out += QChar(char16_t(c));
            continue;
        }
        // Each UTF-8 byte of an escaped character becomes '%' plus two upper-case hex digits, so
        // '%' itself becomes %25. decodeName undoes this with QUrl percent decoding.
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
            out += QLatin1Char('%') +
                   QString::number(quint8(byte), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString LevelSetLibrary::decodeName(const QString& stored) {
    return QUrl::fromPercentEncoding(stored.toUtf8());
}

QString LevelSetLibrary::levelText(const Level& level) {
    // The layout is density in shortest round-trip form, ';#', six hex digits of the low 24 bits
    // of rgb, ';', then the encoded name; parseLevel reads the same layout.
    return QString::number(level.pxPerMetre, 'g', QLocale::FloatingPointShortest) + QLatin1String(";#") +
           QString::number(level.rgb & 0xffffff, 16).rightJustified(6, QLatin1Char('0')) + QLatin1Char(';') +
           encodeName(level.name);
}

std::optional<Level> LevelSetLibrary::parseLevel(const QString& text) {
    // The name comes last, so whatever it holds, ';' included, stays in it.
    const qsizetype first = text.indexOf(QLatin1Char(';'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(';'), first + 1);
    if (second < 0) return std::nullopt;
    bool ok = false;
    const double density = text.left(first).trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString rgb = text.mid(first + 1, second - first - 1).trimmed();
    // After trimming, the colour must be exactly '#' and six hex digits; anything else refuses the
    // whole level.
    if (!colour.match(rgb).hasMatch()) return std::nullopt;
    return Level{decodeName(text.mid(second + 1)), density, rgb.mid(1).toUInt(nullptr, 16)};
}
