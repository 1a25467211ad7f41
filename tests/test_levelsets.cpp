// Observation level sets: the built-in ladders, the user's sets kept in the
// settings file, the editor's checks and the built-in colours as colour-blind
// readers see them.
#include "uitestfixture.h"
#include <QComboBox>
#include <QMessageBox>
#include <QTableWidget>

#include "core/levelset.h"
#include "i18n/levelsetcaptions.h"
#include "i18n/toolcaptions.h"
#include "tools/dlglevelsets.h"
#include "tools/frmdensity.h"
#include "sitewindow/frmsite.h"
#include "ui/toolwindows.h"
#include "winsys/levelsetlibrary.h"

#include <array>
#include <cmath>
#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

using LevelSets::Level;
using LevelSets::LevelSet;
using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;
// Registers LevelSet and the 3×3 matrix type with Qt's meta-type system. QTest::addColumn and
// QFETCH can only carry registered types, so the data-driven slots below that use LevelSet or Mat
// columns need these.
Q_DECLARE_METATYPE(LevelSet)
Q_DECLARE_METATYPE(Mat)

namespace {

// Every slot shares this one library object. Its contents would carry over from one slot to the
// next if init() did not reload it from the settings file.
LevelSetLibrary& library() {
    return LevelSetLibrary::instance();
}

// Keeps the sets' order, so a single QStringList comparison checks which sets are present and in
// what sequence, without comparing whole LevelSet values.
QStringList names(const std::vector<LevelSet>& sets) {
    QStringList out;
    for (const LevelSet& set : sets)
        out << set.name;
    return out;
}

// Two sets for the editor to start from.
std::vector<LevelSet> startingSets() {
    // Mine's levels are already in ascending density (10, 20, 40), and Other has one level.
    // editorRefusesBadSet picks fields by these positions: for example, TxtLevelName3 of set 0 is
    // C, and TxtLevelDensity1 of set 1 is X at 5 px/m.
    return {{"Mine", {{"A", 10, 0x112233}, {"B", 20, 0x445566}, {"C", 40, 0x778899}}},
            {"Other", {{"X", 5, 0xabcdef}}}};
}

// What the user types: the text, then the signal the dialog listens to.
void type(QLineEdit* field, const QString& text) {
    // textEdited is only emitted for edits made through the widget, not for setText. It is emitted
    // by hand so the dialog reacts as it would to real typing.
    field->setText(text);
    emit field->textEdited(text);
}

// --- Colours as CIELAB, with and without a colour vision deficiency. ---

double linear(int channel) {
    // Decodes one 0–255 sRGB channel to linear light. At or below 0.04045 (about 10 of 255) it
    // uses the straight segment; above that, the 2.4 power curve. For example, 0 gives 0 and 255
    // gives 1.0.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// sRGB (D65) to CIELAB, from linear RGB clamped to the display's range.
Vec lab(Vec rgb) {
    // After a vision matrix, channels can fall below 0 or rise above 1. Clamping keeps the result
    // to a colour the display could actually show.
    for (double& c : rgb)
        c = std::clamp(c, 0.0, 1.0);
    // X and Z are divided by the D65 white point, and Y's white value is 1. Linear white (1,1,1)
    // therefore gives x, y and z of about 1, which becomes L* 100 with a* and b* near 0.
    const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
    // This is CIELAB's f. Above (6/29)³ ≈ 0.008856 it takes the cube root. Below that it uses a
    // straight line that meets the curve there, which avoids the cube root's unbounded slope near
    // 0.
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    // Worked case: black gives f = 4/29 for x, y and z. So L* = 116·4/29 − 16 = 0, and a* = b* =
    // 0.
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Unpacks 0xRRGGBB into three linear channels, multiplies them by the vision matrix row by row,
// then converts to Lab. With the identity matrix, the result is the plain colour's Lab.
Vec seen(std::uint32_t rgb, const Mat& m) {
    const Vec c{linear((rgb >> 16) & 0xff), linear((rgb >> 8) & 0xff), linear(rgb & 0xff)};
    Vec out{};
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2];
    return lab(out);
}

// The starting distance is far above any two Lab colours, so the first pair compared always
// replaces it. A set with fewer than two levels returns 1e9 and an empty pair.
struct Closest {
    double deltaE = 1e9;
    QString pair;
};

// The two levels of a set that look most alike (CIE76 distance).
Closest closestPair(const LevelSet& set, const Mat& m) {
    Closest closest;
    // Each unordered pair i < j is compared exactly once. Both levels are converted again for
    // every pair.
    for (std::size_t i = 0; i < set.levels.size(); ++i)
        for (std::size_t j = i + 1; j < set.levels.size(); ++j) {
            const Vec a = seen(set.levels[i].rgb, m);
            const Vec b = seen(set.levels[j].rgb, m);
            // CIE76 is the straight Euclidean distance in L*a*b*. The three-argument std::hypot
            // (C++17) computes it directly.
            const double d = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
            // The strict < keeps the first pair found when two pairs tie.
            if (d < closest.deltaE) closest = {d, set.levels[i].name + " / " + set.levels[j].name};
        }
    return closest;
}

} // namespace

class TestLevelSets : public UiTest {
    Q_OBJECT

private slots:
    // Runs before every slot. After the fixture's own setup, it re-reads the library from the
    // settings file, so sets placed in it by an earlier slot do not leak in.
    void init() {
        UiTest::init();
        library().load();
    }

    void builtInLadders_data();
    void builtInLadders();
    void captionsInEveryLanguage();
    void levelNamesInEveryLanguage_data();
    void levelNamesInEveryLanguage();
    void formerLevelNamesFound_data();
    void formerLevelNamesFound();
    void customSetRoundTrip_data();
    void customSetRoundTrip();
    void savedByMainWindowOnlyWhenChanged();
    void brokenStoredSetSkipped_data();
    void brokenStoredSetSkipped();
    void editorRefusesBadSet_data();
    void editorRefusesBadSet();
    void editorCopiesSortsAndDeletes();
    void aBuiltInSetLooksLocked_data();
    void aBuiltInSetLooksLocked();
    void editorControlsNamed();
    void menusOpenEditor();
    void windowsOfferTheUsersSets();
    void coloursStayApart_data();
    void coloursStayApart();
};

// Adds one row per level of each built-in ladder. Each row holds the set's name, its level count,
// the level's position, and the level's expected name and density in px/m.
void TestLevelSets::builtInLadders_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("density");
    // The lambda numbers the levels in the order listed, so each list must be written in the
    // ascending density order the set holds them in. Rows are tagged with the set name followed by
    // the level name.
    const auto ladder = [](const char* set, int count,
                           std::initializer_list<std::pair<const char*, double>> levels) {
        int i = 0;
        for (const auto& [name, density] : levels) {
            QTest::addRow("%s %s", set, name) << QString(set) << count << i << QString(name) << density;
            ++i;
        }
    };
    ladder(LevelSets::En2015Name, 6,
           {{"Monitor", 12.5},
            {"Detect", 25},
            {"Observe", 62.5},
            {"Recognise", 125},
            {"Identify", 250},
            {"Inspect", 1000}});
    ladder(LevelSets::Iec2025Name, 7,
           {{"Overview", 20},
            {"Outline", 40},
            {"Discern", 80},
            {"Perceive", 125},
            {"Characterise", 250},
            {"Validate", 500},
            {"Scrutinise", 1500}});
}

void TestLevelSets::builtInLadders() {
    QFETCH(QString, set);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(double, density);
    // findBuiltIn returns a pointer. It is checked before use because every comparison below
    // dereferences it.
    const LevelSet* found = LevelSets::findBuiltIn(set);
    QVERIFY(found);
    QCOMPARE(int(found->levels.size()), count);
    QCOMPARE(found->levels[index].name, name);
    QCOMPARE(found->levels[index].pxPerMetre, density);
    // check() yields nothing for a set it accepts. Every built-in must pass the same rules the
    // editor applies to the user's sets.
    QVERIFY(!LevelSets::check(*found));

    // The first level has no level below it, so a density just short of it must give no level at
    // all.
    const std::optional<int> below = index > 0 ? std::optional<int>(index - 1) : std::nullopt;
    // Taken together with the next line, this brackets the tolerance highestLevel allows: a
    // relative shortfall of 1e-6 misses the level, while 1e-12 reaches it. For example, Detect at
    // 25 px/m with 24.999975 gives Monitor (index 0).
    QCOMPARE(LevelSets::highestLevel(*found, density * (1 - 1e-6)), below);
    QCOMPARE(LevelSets::highestLevel(*found, density * (1 - 1e-12)), index); // rounding noise still meets it
    QCOMPARE(LevelSets::highestLevel(*found, density), index);
    // Just above a threshold still gives that level, because every next level shown is far more
    // than 1e-6 higher.
    QCOMPARE(LevelSets::highestLevel(*found, density * (1 + 1e-6)), index);
}

// Every caption in every language, with the same placeholders as the English.
void TestLevelSets::captionsInEveryLanguage() {
    // Static, so the pattern is compiled once. Since \d matches a single digit, "%12" would be
    // read as "%1".
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    // Sorting makes the comparison ignore order, because a translation may place its arguments
    // differently. Repeats still count, so a %1 used twice in English must appear twice in every
    // language.
    const auto marks = [](const QString& text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        found.sort();
        return found;
    };
    // Walks the caption enum by integer from 0 to LevelSetCaptionCount, which relies on the values
    // being contiguous.
    for (int c = 0; c < LevelSetCaptionCount; ++c) {
        const QString english = LevelSetCaptionText(LevelSetCaption(c), Language::English);
        for (int l = 0; l < LanguageCount; ++l) {
            const QString text = LevelSetCaptionText(LevelSetCaption(c), Language(l));
            // Trimming first means a caption made only of spaces also fails. The message gives the
            // caption and language numbers so the gap can be found.
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QString("caption %1, language %2").arg(c).arg(l)));
            QVERIFY2(marks(text) == marks(english), qPrintable(text));
        }
    }
}

// The 2025 edition's 500 px/m level as each language names it, beside the
// infinitives the other levels are named by.
void TestLevelSets::levelNamesInEveryLanguage_data() {
    // The language is stored as an int, so no meta-type is needed for the enum. It is cast back in
    // the test slot.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("validate");
    QTest::addColumn<QString>("characterise"); // its neighbour, unchanged
    QTest::newRow("English") << int(Language::English) << "Validate"
                             << "Characterise";
    // Built with fromUtf8 so the accented é is read from the source's UTF-8 bytes as a single
    // character.
    QTest::newRow("French") << int(Language::Francais) << "Valider" << QString::fromUtf8("Caractériser");
    QTest::newRow("Spanish") << int(Language::Espanol) << "Validar"
                             << "Caracterizar";
    QTest::newRow("Italian") << int(Language::Italiano) << "Convalidare"
                             << "Caratterizzare";
    QTest::newRow("German") << int(Language::Deutsch) << "Validieren"
                            << "Charakterisieren";
    QTest::newRow("Portuguese") << int(Language::Portuguese) << "Validar"
                                << "Caracterizar";
}

void TestLevelSets::levelNamesInEveryLanguage() {
    QFETCH(int, language);
    QFETCH(QString, validate);
    QFETCH(QString, characterise);
    const Language l = Language(language);
    const LevelSet& set = LevelSets::iec2025();
    // Indexes 5 and 4 are Validate (500 px/m) and Characterise (250 px/m), the positions
    // builtInLadders checks.
    QCOMPARE(LevelText(set, 5, l), validate);
    QCOMPARE(LevelText(set, 4, l), characterise);
    // A set written out before the renaming shows the level as it is named now.
    LevelSet before = set;
    // Only the level's stored text changes. The set keeps the 2025 edition's name, and that is
    // what lets the former name "Verify" be shown under its present translation.
    before.levels[5].name = "Verify";
    QCOMPARE(LevelText(before, 5, l), validate);
    // A user's own level of that name is theirs, shown as typed.
    LevelSet own = before;
    // Renaming the set alone turns the mapping off. The same level at the same density, in a set
    // named Mine, is shown exactly as stored.
    own.name = "Mine";
    QCOMPARE(LevelText(own, 5, l), QString("Verify"));
}

// Files and settings written before the 2025 edition's "Verify" became
// "Validate" still find the level; only in that set, and only by that name.
void TestLevelSets::formerLevelNamesFound_data() {
    QTest::addColumn<LevelSet>("set");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index"); // -1: none
    // Here "Verify" is level 0 and "Validate" level 1, the reverse of what the former-name mapping
    // would give. Lookup in a user's set must therefore be literal.
    const LevelSet mine{"Mine", {{"Verify", 500, 0xd55e00}, {"Validate", 600, 0x000000}}};
    QTest::newRow("2025, its name now") << LevelSets::iec2025() << "Validate" << 5;
    QTest::newRow("2025, its former name") << LevelSets::iec2025() << "Verify" << 5;
    // The former name is matched case-sensitively: "verify" finds nothing, even in the 2025 set.
    QTest::newRow("2025, the former name in lower case") << LevelSets::iec2025() << "verify" << -1;
    QTest::newRow("2015, the former name") << LevelSets::en2015() << "Verify" << -1;
    QTest::newRow("a user's set, its own Verify") << mine << "Verify" << 0;
    QTest::newRow("a user's set, its own Validate") << mine << "Validate" << 1;
    QTest::newRow("a user's set without Verify")
        << LevelSet{"Mine", {{"Validate", 500, 0xd55e00}}} << "Verify" << -1;
}

void TestLevelSets::formerLevelNamesFound() {
    QFETCH(LevelSet, set);
    QFETCH(QString, name);
    QFETCH(int, index);
    // The -1 marker becomes nullopt, so one int column covers both outcomes of the optional<int>
    // that levelIndex returns.
    QCOMPARE(LevelSets::levelIndex(set, name), index < 0 ? std::nullopt : std::optional<int>(index));
}

void TestLevelSets::customSetRoundTrip_data() {
    QTest::addColumn<LevelSet>("set");
    QTest::newRow("plain") << LevelSet{"Car park", {{"Glance", 30, 0x0072b2}, {"Look", 90, 0xe69f00}}};
    // The names hold ; = , # quotes and a backslash. These are characters the stored
    // "density;#colour;name" text or a key=value line could split on.
    QTest::newRow("separators and quotes")
        << LevelSet{"A;B=C,#D \"E\" \\F",
                    {{"x;y;z", 12.5, 0x000000}, {"#hash", 0.1, 0xffffff}, {"50% off", 99999.75, 0x808080}}};
    // Adds a tab, an emoji (a surrogate pair in QString), a bell control character, a leading @
    // and surrounding spaces. Each must come back unchanged.
    QTest::newRow("characters the file escapes")
        << LevelSet{QString::fromUtf8("Tab\there, car 🚗"),
                    {{"bell\a", 1, 0x010203}, {"@at", 2, 0x040506}, {" spaced ", 3, 0x070809}}};
    // Builds MaxLevels levels with densities 1000/(i+1), highest first (1000, 500, 333.33…), and
    // grey colours stepping by 0x010101. Loading must reverse the order, and values like 333.33…
    // must come back equal.
    LevelSet ten{"Ten, unsorted", {}};
    for (int i = 0; i < LevelSets::MaxLevels; ++i)
        ten.levels.push_back({QString("L%1").arg(i), 1000.0 / (i + 1), std::uint32_t(0x010101 * i)});
    QTest::newRow("ten levels, highest first") << ten;
}

// A set goes into the settings file and comes back as it was, sorted.
void TestLevelSets::customSetRoundTrip() {
    QFETCH(LevelSet, set);
    // A neighbouring set is stored too, so a name or level that breaks the stored text would show
    // up as damage to the set beside it.
    const LevelSet other{"Other", {{"X", 5, 0xabcdef}}};
    library().setCustom({set, other});
    // settingsSection returns an optional. Its contents go through the same section save as other
    // settings before load() reads them back.
    const auto section = library().settingsSection();
    QVERIFY(section);
    QVERIFY(SaveSettingSections("Pellora", {*section}));
    library().load();
    QVERIFY(library().loadProblems().empty());
    // Only the set under test is expected in sorted form. Other has a single level, so it is
    // already sorted.
    const std::vector<LevelSet> expected{LevelSets::sorted(set), other};
    QCOMPARE(library().custom(), expected);
    QVERIFY(library().find(set.name));
    // sets() lists the two built-ins first, then the user's sets in their stored order.
    QCOMPARE(names(library().sets()),
             QStringList({LevelSets::En2015Name, LevelSets::Iec2025Name, set.name, "Other"}));
}

// The main window's save (as at its close, which would also end the event
// loops of later tests) writes the sets the user changed, so that a set or
// level taken away stays away; sets read and left alone are not written, a
// hand-edited broken one included.
void TestLevelSets::savedByMainWindowOnlyWhenChanged() {
    LevelSet big{"Big", {}};
    // Densities go 10, 20 … up to the bound, all sharing one colour. A shared colour is not
    // reported as a fault.
    for (int i = 0; i < LevelSets::MaxLevels; ++i)
        big.levels.push_back({QString("L%1").arg(i), 10.0 * (i + 1), 0x123456});
    {
        TestWindow w;
        new ToolWindows(*w.main);
        library().setCustom({big, LevelSet{"Second", {{"S", 1, 0}}}});
        w.main->SaveSettings();
    }
    library().load();
    QCOMPARE(names(library().custom()), QStringList({"Big", "Second"}));
    {
        TestWindow w;
        new ToolWindows(*w.main);
        // This save writes one set with two levels after a save that wrote two sets, one of them
        // full. The exact comparison after reloading shows that no Set2 or higher Level keys from
        // the first save were left behind.
        library().setCustom({LevelSet{"Small", {{"One", 1, 0}, {"Two", 2, 0}}}});
        w.main->SaveSettings();
    }
    library().load();
    QCOMPARE(library().custom(), std::vector<LevelSet>({LevelSet{"Small", {{"One", 1, 0}, {"Two", 2, 0}}}}));
    QVERIFY(library().loadProblems().empty());

    // The colour text is unreadable, so load() rejects the set and records a problem. The line
    // itself is still in the file.
    const QByteArray broken = "[LEVELSETS]\nSet1=Hand\nSet1.Level1=\"12;#zzzzzz;Odd\"\n";
    WriteSettingsFile(broken);
    library().load();
    QCOMPARE(library().loadProblems().size(), std::size_t(1));
    {
        TestWindow w;
        new ToolWindows(*w.main);
        // This window saves without any set having been changed since load().
        w.main->SaveSettings();
    }
    // The hand-written line is still there, character for character. "<absent>" would come back if
    // the save had removed the key.
    QCOMPARE(GetSetting("Pellora", "LEVELSETS", "Set1.Level1", "<absent>"), QString("12;#zzzzzz;Odd"));
}

void TestLevelSets::brokenStoredSetSkipped_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("message");
    // Builds one `Set2.Level<m>="text"` line. The set under test is always Set2, stored after a
    // good Set1.
    const auto level = [](int m, const char* text) {
        return "Set2.Level" + QByteArray::number(m) + "=\"" + text + "\"\n";
    };
    // The accepted densities are above 0 and at most 100000 px/m. Zero, inf and 100001 all fall
    // outside that range.
    QTest::newRow("zero density")
        << "Set2=Bad\n" + level(1, "0;#112233;Zero")
        << "“Bad”, level “Zero”: the density must be a number above 0 and at most 100000 px/m.";
    QTest::newRow("infinite density")
        << "Set2=Bad\n" + level(1, "inf;#112233;Far")
        << "“Bad”, level “Far”: the density must be a number above 0 and at most 100000 px/m.";
    QTest::newRow("density past the bound")
        << "Set2=Bad\n" + level(1, "100001;#112233;Huge")
        << "“Bad”, level “Huge”: the density must be a number above 0 and at most 100000 px/m.";
    // Level 2 is missing, and the fault is reported as level 3. The number follows the key, not
    // the count of levels read. The level is named by number because its name could not be read.
    QTest::newRow("density not a number, after a gap")
        << "Set2=Bad\n" + level(1, "10;#112233;A") + level(3, "x;#112233;B")
        << "“Bad”, level 3: the stored text cannot be read.";
    QTest::newRow("colour unreadable")
        << "Set2=Bad\n" + level(1, "10;red;A") << "“Bad”, level 1: the stored text cannot be read.";
    QTest::newRow("no separators") << "Set2=Bad\n" + level(1, "10")
                                   << "“Bad”, level 1: the stored text cannot be read.";
    // Both levels share a colour as well as a name, and only the name is reported.
    QTest::newRow("two levels alike")
        << "Set2=Bad\n" + level(1, "10;#112233;Same") + level(2, "20;#112233;Same")
        << "“Bad”: two levels are named “Same”.";
    QTest::newRow("two densities alike") << "Set2=Bad\n" + level(1, "10;#112233;A") + level(2, "10;#112233;B")
                                         << "“Bad”: levels “A” and “B” have the same density.";
    QByteArray eleven = "Set2=Bad\n";
    // Writes MaxLevels + 1 levels with densities 1, 2 … 11, all valid on their own, so the count
    // is the only fault.
    for (int m = 1; m <= LevelSets::MaxLevels + 1; ++m)
        eleven += level(m, QByteArray::number(m) + ";#112233;L" + QByteArray::number(m));
    QTest::newRow("eleven levels") << eleven << "“Bad” has more than 10 levels.";
    QTest::newRow("no levels") << QByteArray("Set2=Bad\n") << "“Bad” has no levels.";
    // Level lines with no Set2= line. The set is named by its number in the message.
    QTest::newRow("levels without a set name") << level(1, "10;#112233;A") << "Set 2 has no name.";
    QTest::newRow("a built-in's name") << "Set2=iec 62676-4:2025\n" + level(1, "10;#112233;A")
                                       << "“iec 62676-4:2025” is the name of a built-in set; choose another.";
    // " good" matches the earlier Good once trimmed and case is ignored. The message quotes the
    // trimmed text.
    QTest::newRow("an earlier set's name") << "Set2=\" good\"\n" + level(1, "10;#112233;A")
                                           << "Two sets are named “good”; each set needs a name of its own.";
}

// A broken stored set is left out with a message; the good one beside it is read.
void TestLevelSets::brokenStoredSetSkipped() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);
    // Set1 is stored highest first, and the expected value lists Low before High. Loading sorts by
    // density, and a broken Set2 does not stop Set1 from being read.
    WriteSettingsFile(
        "[LEVELSETS]\nSet1=Good\nSet1.Level1=\"20;#ffffff;High\"\nSet1.Level2=\"10;#000000;Low\"\n" + stored);
    library().load();
    QCOMPARE(library().custom(),
             std::vector<LevelSet>({LevelSet{"Good", {{"Low", 10, 0x000000}, {"High", 20, 0xffffff}}}}));
    // The problem text is prefixed once with "Not loaded from the settings file: ".
    QCOMPARE(DlgLevelSets::loadProblemTexts(Language::English),
             QStringList("Not loaded from the settings file: " + message));
    // The editor shows it.
    DlgLevelSets dialog(Language::English);
    QCOMPARE(dialog.findChild<QLabel*>("LblProblems")->text(),
             "Not loaded from the settings file: " + message);
}

void TestLevelSets::editorRefusesBadSet_data() {
    // The set column is a position among the user's sets: 0 is Mine, 1 is Other.
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString density = "the density must be a number above 0 and at most 100000 px/m.";
    // "Set 3" counts the two built-ins listed before Mine. The blank name is reported once
    // trimmed.
    QTest::newRow("set without a name") << 0 << "TxtSetName"
                                        << "  "
                                        << "Set 3 has no name.";
    // The trailing space and lower case still clash with a built-in. The same ignoring of case and
    // surrounding spaces makes " MINE" clash with Mine below.
    QTest::newRow("a built-in's name") << 0 << "TxtSetName"
                                       << "en 62676-4:2015 "
                                       << "“en 62676-4:2015” is the name of a built-in set; choose another.";
    QTest::newRow("two sets alike") << 1 << "TxtSetName"
                                    << " MINE"
                                    << "Two sets are named “MINE”; each set needs a name of its own.";
    // Each car is two UTF-16 code units. So when MaxNameChars is even, the name's QString length
    // equals MaxNameChars, yet it is still refused as too long.
    const QString cars = QString::fromUtf8("🚗").repeated(LevelSets::MaxNameChars / 2);
    QTest::newRow("name too long to store")
        << 0 << "TxtSetName" << cars << "“" + cars + "”: a set name has at most 64 characters.";
    // Level 2 of Mine is B. Because its name is emptied, the message falls back to the level's
    // number.
    QTest::newRow("level without a name") << 0 << "TxtLevelName2"
                                          << ""
                                          << "“Mine”, level 2: the level has no name.";
    // " A " trims to A, the name of level 1.
    QTest::newRow("two levels alike") << 0 << "TxtLevelName3"
                                      << " A "
                                      << "“Mine”: two levels are named “A”.";
    // Each value is refused: zero, negative, empty, not a number, and past the bound. The level
    // keeps its name B, so the message names it.
    for (const char* typed : {"0", "-20", "", "abc", "100001"})
        QTest::addRow("density \"%s\"", typed)
            << 0 << "TxtLevelDensity2" << typed << "“Mine”, level “B”: " + density;
    // In Other, X moves from 5 to 7 px/m. This is a valid change, so OK must be taken.
    QTest::newRow("a good change") << 1 << "TxtLevelDensity1"
                                   << "7"
                                   << "";
    // C's 40 becomes 10, matching A. The message names both levels.
    QTest::newRow("two densities alike, named") << 0 << "TxtLevelDensity3"
                                                << "10"
                                                << "“Mine”: levels “A” and “C” have the same density.";
}

// OK is refused with a message naming the set and the level, the field at
// fault takes the focus, and the library keeps what it had.
void TestLevelSets::editorRefusesBadSet() {
    QFETCH(int, set);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // Every row starts from the same two sets, so the last comparison can show that a refused OK
    // wrote nothing.
    library().setCustom(startingSets());
    DlgLevelSets dialog(Language::English);
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>("LstSets");
    // In the list, the user's sets follow the built-ins, so the row is the built-in count plus the
    // set's position.
    list->setCurrentRow(int(LevelSets::builtIns().size()) + set);
    type(dialog.findChild<QLineEdit*>(field), typed);
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtnOk"), Qt::LeftButton);
    auto* check = dialog.findChild<QLabel*>("LblCheck");
    if (message.isEmpty()) { // a change that is no fault: OK is taken
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(check->isHidden());
        // custom()[1] is Other, whose only level X was typed as 7.
        QCOMPARE(library().custom()[1].levels[0].pxPerMetre, 7.0);
        return;
    }
    QCOMPARE(check->text(), message);
    QVERIFY(check->isVisible());
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // After the refusal, focus sits on the field the message is about.
    QCOMPARE(dialog.focusWidget()->objectName(), field);
    QCOMPARE(library().custom(), startingSets());
}

void TestLevelSets::aBuiltInSetLooksLocked_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("set name") << "TxtSetName";
    QTest::newRow("level name") << "TxtLevelName1";
    QTest::newRow("density") << "TxtLevelDensity1";
}

// A built-in set's fields take no typing and look it, beside a note that a
// copy can be changed; the copy's fields look as fields that take typing do.
void TestLevelSets::aBuiltInSetLooksLocked() {
    QFETCH(QString, field);
    DlgLevelSets dialog(Language::English);
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>("LstSets");
    auto* box = dialog.findChild<QLineEdit*>(field);
    auto* note = dialog.findChild<QLabel*>("LblBuiltInNote");
    // Row 0 is a built-in set.
    list->setCurrentRow(0);
    QVERIFY(box->isReadOnly());
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains("duplicate"));
    // The base colour is sampled while the field is read-only and compared after duplicating, so
    // "looks locked" means a visibly different background.
    const QColor locked = box->palette().color(QPalette::Base);
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtnDuplicateSet"), Qt::LeftButton);
    // The copy is placed straight after the built-ins, as the user's first set, and becomes the
    // selected row.
    QCOMPARE(list->currentRow(), int(LevelSets::builtIns().size()));
    QVERIFY(!box->isReadOnly());
    QVERIFY(!note->isVisible());
    const QColor open = box->palette().color(QPalette::Base);
    QVERIFY2(locked != open, qPrintable(locked.name()));
    // Back on a built-in set, locked again.
    list->setCurrentRow(1);
    QVERIFY(box->isReadOnly());
    // The locked background comes back exactly, not just some colour different from the open one.
    QCOMPARE(box->palette().color(QPalette::Base), locked);
}

// Built-ins are copied, a new set is sorted and trimmed on OK, a set is
// deleted, Cancel keeps nothing, and no more than the bound can be made.
void TestLevelSets::editorCopiesSortsAndDeletes() {
    const int builtIns = int(LevelSets::builtIns().size());
    {
        DlgLevelSets dialog(Language::English);
        dialog.show();
        auto* list = dialog.findChild<QListWidget*>("LstSets");
        auto* name = dialog.findChild<QLineEdit*>("TxtSetName");
        // The editor opens on the first built-in, where the name is read-only and Delete is
        // disabled.
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(name->isReadOnly());
        QVERIFY(!dialog.findChild<QPushButton*>("BtnDeleteSet")->isEnabled());
        // Row 1 is the second built-in. sets() lists it as the 2025 edition, which the expected
        // copy below relies on.
        list->setCurrentRow(1);
        QTest::mouseClick(dialog.findChild<QPushButton*>("BtnDuplicateSet"), Qt::LeftButton);
        QCOMPARE(list->currentRow(), builtIns);
        QVERIFY(!name->isReadOnly());
        QTest::mouseClick(dialog.findChild<QPushButton*>("BtnNewSet"), Qt::LeftButton);
        QCOMPARE(list->currentRow(), builtIns + 1);
        // A new set starts with one level. After two more clicks it has the three that carPark
        // expects: Level 2 at 200 and Level 3 at 400.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(dialog.findChild<QPushButton*>("BtnAddLevel"), Qt::LeftButton);
        // Level 1 gets 500, the highest density, so on OK it is sorted to the end as Top.
        type(dialog.findChild<QLineEdit*>("TxtLevelDensity1"), "500");
        type(dialog.findChild<QLineEdit*>("TxtLevelName1"), " Top ");
        type(name, "  Car park ");
        // The list shows the name as typed. Trimming to "Car park" happens only when OK is
        // accepted.
        QCOMPARE(list->currentItem()->text(), "  Car park ");
        QTest::mouseClick(dialog.findChild<QPushButton*>("BtnOk"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    LevelSet copy = LevelSets::iec2025();
    // The copy's name gets " (copy)", and each level stores the English text shown for it, such as
    // Validate, rather than the built-in's raw name.
    copy.name = QString(LevelSets::Iec2025Name) + " (copy)";
    for (int i = 0; i < int(copy.levels.size()); ++i)
        copy.levels[i].name = LevelText(LevelSets::iec2025(), i, Language::English);
    const LevelSet carPark{"Car park",
                           {{"Level 2", 200, 0xe69f00}, {"Level 3", 400, 0x009e73}, {"Top", 500, 0x0072b2}}};
    QCOMPARE(library().custom(), std::vector<LevelSet>({copy, carPark}));
    {
        DlgLevelSets dialog(Language::English);
        dialog.show();
        auto* list = dialog.findChild<QListWidget*>("LstSets");
        QCOMPARE(list->currentRow(), builtIns); // the user's first set
        // Deleting the copy moves the selection to the set after it, Car park.
        QTest::mouseClick(dialog.findChild<QPushButton*>("BtnDeleteSet"), Qt::LeftButton);
        QCOMPARE(list->currentItem()->text(), "Car park");
        QTest::mouseClick(dialog.findChild<QPushButton*>("BtnOk"), Qt::LeftButton);
    }
    QCOMPARE(library().custom(), std::vector<LevelSet>({carPark}));
    {
        DlgLevelSets dialog(Language::English);
        dialog.show();
        auto* add = dialog.findChild<QPushButton*>("BtnNewSet");
        // Clicks stop once the button disables. Ten tries are enough to reach the bound from one
        // stored set.
        for (int i = 0; i < 10 && add->isEnabled(); ++i)
            QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(dialog.findChild<QListWidget*>("LstSets")->count(),
                 builtIns + LevelSetLibrary::MaxCustomSets);
        QVERIFY(!dialog.findChild<QPushButton*>("BtnDuplicateSet")->isEnabled());
        // Cancel drops every set added at the bound, and the library keeps only Car park.
        QTest::mouseClick(dialog.findChild<QPushButton*>("BtnCancel"), Qt::LeftButton);
    }
    QCOMPARE(library().custom(), std::vector<LevelSet>({carPark}));
}

// Every control has its name and, in every language, a name a screen reader speaks.
void TestLevelSets::editorControlsNamed() {
    library().setCustom(startingSets());
    for (int l = 0; l < LanguageCount; ++l) {
        DlgLevelSets dialog{Language(l)};
        QCOMPARE(dialog.objectName(), QString("DlgLevelSets"));
        QVERIFY(!dialog.windowTitle().isEmpty());
        int controls = 0;
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            // Only buttons, line edits and the list are counted. Labels and other widgets are
            // skipped.
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) &&
                !qobject_cast<QListWidget*>(w))
                continue;
            ++controls;
            QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
        // The total includes 4 × MaxLevels controls even though the sets shown have at most three
        // levels. A row of controls exists for every possible level, hidden or not, and each must
        // be named in every language.
        QCOMPARE(controls, 1 + 3 + 1 + 4 * LevelSets::MaxLevels + 1 + 2);
    }
}

// Settings > Level sets… of each tool window opens the editor over it.
void TestLevelSets::menusOpenEditor() {
    TestWindow w;
    auto* tools = new ToolWindows(*w.main);
    for (QWidget* window :
         {static_cast<QWidget*>(tools->openDensity()), static_cast<QWidget*>(tools->openSite())}) {
        QString opened;
        QWidget* parent = nullptr;
        watchdog.expect(true);
        QTimer look; // gone with the loop's turn, so it never fires into a later one
        look.setSingleShot(true);
        // trigger() waits in the editor's own modal loop. This zero-delay timer fires inside that
        // loop, records the dialog, and closes it so trigger() returns.
        connect(&look, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                parent = modal->parentWidget();
                modal->close();
            }
        });
        look.start(0);
        window->findChild<QAction*>("MnuLevelSets")->trigger();
        watchdog.expect(false);
        QCOMPARE(opened, QString("DlgLevelSets"));
        // The editor's parent is the window whose menu was used, so it opens over that window.
        QCOMPARE(parent, window);
    }
}

void TestLevelSets::windowsOfferTheUsersSets() {
    // A stored set that is broken is told once, when a tool window first opens.
    WriteSettingsFile("[STARTUP]\nLanguage=English\n[LEVELSETS]\nSet1=Hand\nSet1.Level1=\"12;#zzzzzz;Odd\"\n"
                      "Set2=Client\nSet2.Level1=\"30;#123456;Look\"\nSet2.Level2=\"90;#654321;See\"\n");
    library().load();
    TestWindow w;
    auto* tools = new ToolWindows(*w.main);
    QString told;
    watchdog.expect(true);
    QTimer look;
    // Checks every 10 ms for as long as both windows are opening. The message box may appear
    // during either call, so a single shot could fire before it exists.
    look.setInterval(10);
    connect(&look, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->close();
        }
    });
    look.start();
    FrmDensity* density = tools->openDensity();
    FrmSite* site = tools->openSite();
    look.stop();
    watchdog.expect(false);
    // The message names the broken set Hand.
    QVERIFY2(told.contains("Hand"), qPrintable(told));
    // Both lists hold the user's set beside the built-in ones.
    auto* densitySets = density->findChild<QComboBox*>("CboLevelSet");
    auto* siteSets = site->findChild<QComboBox*>("CboSiteLevelSet");
    // The density window keeps the set name as each item's data, while the site window uses it as
    // the item text.
    QVERIFY(densitySets->findData("Client") >= 0);
    QVERIFY(siteSets->findText("Client") >= 0);
    densitySets->setCurrentIndex(densitySets->findData("Client"));
    // setCurrentIndex does not emit activated, which only follows a choice made through the
    // widget. It is emitted by hand, as type() does for line edits.
    emit densitySets->activated(densitySets->currentIndex());
    QCOMPARE(density->levelSet().levels.size(), std::size_t(2));
    // Changed in the editor, the window in use follows; removed, it goes back to the default.
    library().setCustom(
        {LevelSet{"Client", {{"Look", 30, 0x123456}, {"See", 90, 0x654321}, {"Read", 400, 0x0000ff}}}});
    QCOMPARE(density->levelSet().levels.size(), std::size_t(3));
    QCOMPARE(density->findChild<QTableWidget*>("TblLevels")->rowCount(), 3);
    // With Client gone, the density window falls back to the 2015 set, and the site list no longer
    // offers Client.
    library().setCustom({});
    QCOMPARE(density->levelSet().name, QString(LevelSets::En2015Name));
    QVERIFY(siteSets->findText("Client") < 0);
}

void TestLevelSets::coloursStayApart_data() {
    // Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
    QTest::addColumn<Mat>("vision");
    // The identity matrix leaves colours unchanged, giving the baseline for normal vision.
    QTest::newRow("normal vision") << Mat{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    QTest::newRow("protanopia") << Mat{
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
    QTest::newRow("deuteranopia") << Mat{
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
    QTest::newRow("tritanopia") << Mat{
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
}

// Every two levels of the 2025 set stay apart by a CIE76 distance of at least
// 10 (the smallest difference still seen at a glance is about 2.3; levels are
// told apart as thin bands and small swatches, where a difference must be
// several times that to read as another colour). The 2015 colours are shown
// for comparison only.
void TestLevelSets::coloursStayApart() {
    QFETCH(Mat, vision);
    const Closest iec = closestPair(LevelSets::iec2025(), vision);
    const Closest en = closestPair(LevelSets::en2015(), vision);
    // Logs both sets' closest pairs for each vision row, so a near miss is visible. Only the 2025
    // set is held to the bound.
    qInfo("%s: closest 2025 levels %s, dE %.1f; closest 2015 levels %s, dE %.1f", QTest::currentDataTag(),
          qPrintable(iec.pair), iec.deltaE, qPrintable(en.pair), en.deltaE);
    QVERIFY2(iec.deltaE >= 10, qPrintable(iec.pair));
}

PELLORA_UI_TEST_MAIN(TestLevelSets)
#include "test_levelsets.moc"
