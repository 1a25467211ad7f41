/*
 * Holds the two built-in level sets as statics built on first use, with the lookups, checks and
 * sort every set goes through. builtIns copies both into one vector, so findBuiltIn returns
 * pointers into that copy, not into en2015()'s or iec2025()'s own objects. A renamed level is
 * mapped by currentName from FormerNames, which levelIndex and builtInWrittenOut both consult, so
 * files written under an old name still match. check stops at the first fault in level order, and
 * sorted keeps levels of equal density in their given order.
 */
#include "core/levelset.h"

#include <algorithm>
#include <cmath>
#include <QSet>

namespace LevelSets {

namespace {

// 125 × (1 − 1e-9) lets 124.999999875 px/m still meet a 125 px/m level.
constexpr double Tolerance = 1e-9;

// Levels of the built-in sets renamed since a release, by their former names.
struct FormerName {
    const char* set;
    const char* former;
    const char* now;
};
// Read by currentName alone; each row ties a set's name to one former level name.
constexpr FormerName FormerNames[] = {
    {Iec2025Name, "Verify", "Validate"}, // as the edition's publishers name it
};

} // namespace

const LevelSet& en2015() {
    // The colours the density window has always drawn the 2015 ladder in.
    static const LevelSet set{QLatin1String(En2015Name),
                              {{QStringLiteral("Monitor"), 12.5, 0x8fb8de},
                               {QStringLiteral("Detect"), 25.0, 0x2f6fbf},
                               {QStringLiteral("Observe"), 62.5, 0x2e9e4f},
                               {QStringLiteral("Recognise"), 125.0, 0xe6be1e},
                               {QStringLiteral("Identify"), 250.0, 0xee6a12},
                               {QStringLiteral("Inspect"), 1000.0, 0xb3102a}}};
    return set;
}

const LevelSet& iec2025() {
    // Okabe and Ito's palette for colour-blind readers, blue for the lower
    // group and warm colours for the higher, so that neighbours differ in
    // lightness as well as hue.
    static const LevelSet set{QLatin1String(Iec2025Name),
                              {{QStringLiteral("Overview"), 20.0, 0x56b4e9},
                               {QStringLiteral("Outline"), 40.0, 0x0072b2},
                               {QStringLiteral("Discern"), 80.0, 0x009e73},
                               {QStringLiteral("Perceive"), 125.0, 0xf0e442},
                               {QStringLiteral("Characterise"), 250.0, 0xe69f00},
                               {QStringLiteral("Validate"), 500.0, 0xd55e00},
                               {QStringLiteral("Scrutinise"), 1500.0, 0xcc79a7}}};
    return set;
}

const std::vector<LevelSet>& builtIns() {
    // The vector holds copies, so its addresses differ from those en2015() and iec2025() return.
    static const std::vector<LevelSet> sets{en2015(), iec2025()};
    return sets;
}

const LevelSet* findBuiltIn(const QString& name) {
    for (const LevelSet& set : builtIns())
        if (set.name == name) return &set;
    return nullptr;
}

bool isBuiltIn(const QString& name) {
    return findBuiltIn(name) != nullptr;
}

std::vector<double> densities(const LevelSet& set) {
    std::vector<double> out;
    out.reserve(set.levels.size());
    for (const Level& level : set.levels)
        out.push_back(level.pxPerMetre);
    return out;
}

// Keeps the last index met, which is the highest only when levels run lowest first as sorted()
// leaves them; in the 2015 set 130 px/m gives 3, Recognise.
std::optional<int> highestLevel(const LevelSet& set, double density) {
    std::optional<int> met;
    for (std::size_t i = 0; i < set.levels.size(); ++i)
        if (density >= set.levels[i].pxPerMetre * (1.0 - Tolerance)) met = static_cast<int>(i);
    return met;
}

std::optional<int> levelIndex(const LevelSet& set, const QString& name) {
    for (std::size_t i = 0; i < set.levels.size(); ++i)
        if (set.levels[i].name == name) return static_cast<int>(i);
    // The retry ends after one step because a current name maps to itself; in the 2025 set,
    // "Verify" finds Validate at index 5.
    if (const QString now = currentName(set.name, name); now != name) return levelIndex(set, now);
    return std::nullopt;
}

QString currentName(const QString& setName, const QString& levelName) {
    for (const FormerName& f : FormerNames)
        if (setName == QLatin1String(f.set) && levelName == QLatin1String(f.former))
            return QLatin1String(f.now);
    return levelName;
}

// Densities and colours must match exactly; any changed level, or a different count, makes a set
// of a built-in name a user's set.
const LevelSet* builtInWrittenOut(const LevelSet& set) {
    const LevelSet* builtIn = findBuiltIn(set.name);
    if (!builtIn || set.levels.size() != builtIn->levels.size()) return nullptr;
    for (std::size_t i = 0; i < set.levels.size(); ++i) {
        const Level& a = set.levels[i];
        const Level& b = builtIn->levels[i];
        if (currentName(set.name, a.name) != b.name || a.pxPerMetre != b.pxPerMetre || a.rgb != b.rgb)
            return nullptr;
    }
    return builtIn;
}

std::optional<Fault> check(const LevelSet& set) {
    using Kind = Fault::Kind;
    // Emptiness is judged on the trimmed name but length on the name as typed, so a name of spaces
    // fails.
    if (set.name.trimmed().isEmpty() || set.name.size() > MaxNameChars) return Fault{Kind::SetName};
    if (set.levels.empty()) return Fault{Kind::NoLevels};
    if (set.levels.size() > MaxLevels) return Fault{Kind::TooManyLevels};
    QSet<QString> names;
    std::vector<double> seen;
    for (std::size_t i = 0; i < set.levels.size(); ++i) {
        const Level& level = set.levels[i];
        const int at = static_cast<int>(i);
        const QString name = level.name.trimmed();
        if (name.isEmpty() || level.name.size() > MaxNameChars) return Fault{Kind::LevelName, at};
        // Names clash after trimming: "Detect" and "Detect " count as one.
        if (names.contains(name)) return Fault{Kind::DuplicateName, at};
        names.insert(name);
        // The negated test also refuses NaN, which every comparison fails.
        if (!std::isfinite(level.pxPerMetre) || level.pxPerMetre <= 0 || level.pxPerMetre > MaxPxPerMetre)
            return Fault{Kind::Density, at};
        // Exact comparison: 25 and 25.0000001 are two densities.
        if (std::find(seen.begin(), seen.end(), level.pxPerMetre) != seen.end())
            return Fault{Kind::DuplicateDensity, at};
        seen.push_back(level.pxPerMetre);
    }
    return std::nullopt;
}

// Works on its own copy of the set and returns it; the caller's set is unchanged.
LevelSet sorted(LevelSet set) {
    std::stable_sort(set.levels.begin(), set.levels.end(),
                     [](const Level& a, const Level& b) { return a.pxPerMetre < b.pxPerMetre; });
    return set;
}

} // namespace LevelSets
