// Observation level sets: a named ladder of levels, each with a name, the
// pixel density it asks for and the colour it is drawn in. The program knows
// two (the EN 62676-4:2015 ladder and the IEC 62676-4:2025 one) and keeps any
// the user makes; every window and the site read their levels from a set, so
// no code names a level. Levels are held lowest density first.
#pragma once

#include <cstdint>
#include <optional>
#include <QString>
#include <vector>

namespace LevelSets {

struct Level {
    QString name; // for a built-in set, the English name the caption table knows it by
    double pxPerMetre = 0;
    std::uint32_t rgb = 0; // 0xRRGGBB

    bool operator==(const Level&) const = default;
};

struct LevelSet {
    QString name;
    std::vector<Level> levels;

    bool operator==(const LevelSet&) const = default;
};

inline constexpr int MaxLevels = 10;
inline constexpr int MaxNameChars = 64;
inline constexpr double MaxPxPerMetre = 100000.0;

inline constexpr char En2015Name[] = "EN 62676-4:2015";
inline constexpr char Iec2025Name[] = "IEC 62676-4:2025";

const LevelSet& en2015();
const LevelSet& iec2025();
// The built-in sets, the default first.
const std::vector<LevelSet>& builtIns();
bool isBuiltIn(const QString& name);
const LevelSet* findBuiltIn(const QString& name);

std::vector<double> densities(const LevelSet& set);

// The index of the highest level a density meets, or none below the lowest;
// rounding noise of a part in a billion still meets a level.
std::optional<int> highestLevel(const LevelSet& set, double pxPerMetre);

// The index of the level of that name, if the set has one; in a built-in
// set, a name its level once had finds it too.
std::optional<int> levelIndex(const LevelSet& set, const QString& name);

// The name a level of the built-in set `setName` goes by now, given a name it
// went by before (files and settings written then still say it); any other
// name as it is. The 2025 edition's 500 px/m level was once "Verify".
QString currentName(const QString& setName, const QString& levelName);

// The built-in set that `set` is, written out in full under its name with its
// levels as they are or as they once were named; null for any other set.
const LevelSet* builtInWrittenOut(const LevelSet& set);

// What is wrong with a set a user made or a file brought, first fault first.
struct Fault {
    enum class Kind {
        SetName, // empty or too long (a built-in name is the caller's to refuse)
        NoLevels,
        TooManyLevels,
        LevelName, // empty or too long
        DuplicateName,
        Density, // not positive and finite, or beyond MaxPxPerMetre
        DuplicateDensity,
    };
    Kind kind;
    int level = -1; // the level at fault, counting from 0, where one is
};
std::optional<Fault> check(const LevelSet& set);

// Sorted lowest density first, as every user of a set expects it.
LevelSet sorted(LevelSet set);

} // namespace LevelSets
