// What a screen reader is told about the windows: every control has a name in
// the language in force, results carry their text as value, and the preview
// says what it shows.
#include "uitestfixture.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Asks Qt's accessibility layer for the object's interface and returns its Name text, the text a
// screen reader announces. An object without an interface gives a marker text instead, so a
// comparison with an expected name fails and shows that marker in its message.
QString spokenName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// Works like spokenName but reads the Value text, which a screen reader announces after the name.
// For a result box this is the figure the box shows.
QString spokenValue(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Value) : QStringLiteral("<no interface>");
}

// The controls a user acts on or reads results from.
constexpr const char* Inputs[] = {"Opt25",    "Opt33",     "Opt50",       "OptMan",    "OptCar",
                                  "OptBuild", "CmdReset",  "HsbDistance", "ChkXRange", "Optx1",
                                  "Optx2",    "Optx5",     "ImgUp",       "ImgDown",   "ImgLeft",
                                  "ImgRight", "ImgZoomIn", "ImgZoomOut",  "URLLabel1"};
// The line edits that show computed figures. Each must have a name, must show text and must give
// that text as its accessible value; their names also join the Inputs names in the uniqueness
// count.
constexpr const char* Results[] = {"TxtFl", "TxtHav", "TxtVav", "TxtDistance", "TxtObW", "TxtObH"};

} // namespace

// Checks that a fresh TestWindow gives names, values and roles through QAccessible, switching the
// program's language with its own menu actions as a user would. Each test builds its own window,
// so no language or target choice carries over from one test to the next.
class TestAccessibility : public UiTest {
    Q_OBJECT

private slots:
    void namesFollowTheLanguage_data();
    void namesFollowTheLanguage();
    void everyInputAndResultIsNamed();
    void previewNameFollowsTargetAndShare_data();
    void previewNameFollowsTargetAndShare();
    void aboutBoxControlsAreNamed();
    void rolesSayWhatControlsAre_data();
    void rolesSayWhatControlsAre();
};

// Each row switches to `before`, then to `language`, and expects `name` for `control`. In every
// row the two languages differ, so the test can also show that the switch changed the name. For
// example, "it down" goes from Deutsch to Italiano and expects ImgDown to read "Sposta in basso".
void TestAccessibility::namesFollowTheLanguage_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // These are the object names of the menu actions that switch the language, triggered in the
    // test exactly as the menu would trigger them.
    const QString it = QStringLiteral("MnuItaliano"), en = QStringLiteral("MnuEnglish"),
                  de = QStringLiteral("MnuDeutsch");
    QTest::newRow("en up") << it << en << "ImgUp"
                           << "Move up";
    QTest::newRow("en zoom in") << it << en << "ImgZoomIn"
                                << "Zoom in";
    QTest::newRow("en focal") << it << en << "TxtFl"
                              << "Lens focal length";
    QTest::newRow("en width") << it << en << "TxtObW"
                              << "Width of the field of view";
    QTest::newRow("en multiplier") << it << en << "Optx2"
                                   << "Distance multiplier x5";
    // The preview's name gives the target and its share of the screen height, here for the state
    // the window starts in, since only the language has changed.
    QTest::newRow("en preview") << it << en << "FraMon"
                                << "Monitor preview: person, 100 % of the screen height";
    QTest::newRow("en reset") << it << en << "CmdReset"
                              << "Reset";
    QTest::newRow("en range") << it << en << "ChkXRange"
                              << "Extended Range";
    QTest::newRow("en link") << it << en << "URLLabel1"
                             << "Web site of Corvanta";
    QTest::newRow("it down") << de << it << "ImgDown"
                             << "Sposta in basso";
    QTest::newRow("it zoom out") << de << it << "ImgZoomOut"
                                 << "Riduci";
    QTest::newRow("it distance") << de << it << "TxtDistance"
                                 << "Distanza dell'oggetto";
    QTest::newRow("it preview") << de << it << "FraMon"
                                << "Anteprima del monitor: persona, 100 % dell'altezza dello schermo";
    QTest::newRow("it car") << de << it << "OptCar"
                            << "Automobile";
    QTest::newRow("de right") << en << de << "ImgRight"
                              << "Nach rechts verschieben";
    QTest::newRow("de angle") << en << de << "TxtVav"
                              << "Vertikaler Bildwinkel";
    QTest::newRow("de scale") << en << de << "HsbDistance"
                              << "Regler der Objekt-Entfernung";
}

// Reads the name once after switching to the other language and again after switching to the
// tested one. The exact name must match, and it must differ from the earlier one, except for the
// reset button.
void TestAccessibility::namesFollowTheLanguage() {
    QFETCH(QString, before);
    QFETCH(QString, language);
    QFETCH(QString, control);
    QFETCH(QString, name);
    TestWindow w;
    // This is looked up once, before either switch, so both readings come from this same object
    // and the test shows the object is renamed in place.
    QObject* widget = w.child<QWidget>(qPrintable(control));
    w.child<QAction>(qPrintable(before))->trigger();
    // This reading is in a known other language, so the final check can tell a name that changed
    // with the switch from one that was already right.
    const QString earlier = spokenName(widget);
    w.child<QAction>(qPrintable(language))->trigger();
    QCOMPARE(spokenName(widget), name);
    // The reset button says "Reset" in three of the six languages.
    if (control != QLatin1String("CmdReset")) QVERIFY(earlier != name);
}

// Uses one window and takes the six languages in turn. For each language it checks every listed
// control and result box and gathers the names in a set. There are 19 inputs and 6 results, so the
// set must hold 25 names; any two controls sharing a name in one language make it smaller.
void TestAccessibility::everyInputAndResultIsNamed() {
    TestWindow w;
    for (const char* language :
         {"MnuEnglish", "MnuFrancais", "MnuEspanol", "MnuItaliano", "MnuDeutsch", "MnuPortuguese"}) {
        w.child<QAction>(language)->trigger();
        // The set is rebuilt for each language, so names must be unique within one language, not
        // across languages.
        QSet<QString> names;
        for (const char* name : Inputs) {
            const QString spoken = spokenName(w.child<QWidget>(name));
            QVERIFY2(!spoken.trimmed().isEmpty(), name);
            // A hidden caption must not leak into what is spoken.
            QVERIFY2(!spoken.contains(QLatin1String("Option1")), name);
            names.insert(spoken);
        }
        for (const char* name : Results) {
            auto* box = w.child<QLineEdit>(name);
            const QString spoken = spokenName(box);
            QVERIFY2(!spoken.trimmed().isEmpty(), name);
            names.insert(spoken);
            // A result box must already show a figure, so the value check below compares real text
            // rather than two empty strings.
            QVERIFY2(!box->text().isEmpty(), name);
            QCOMPARE(spokenValue(box), box->text());
        }
        // Two controls with one name could not be told apart by ear.
        QCOMPARE(names.size(), int(std::size(Inputs) + std::size(Results)));
    }
}

// Each row lists actions applied in order from the starting state, followed by the English name
// the preview must then have.
void TestAccessibility::previewNameFollowsTargetAndShare_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("name");
    QTest::newRow("recognise") << QStringList{"MnuRecognition"}
                               << "Monitor preview: person, 50 % of the screen height";
    QTest::newRow("monitor") << QStringList{"MnuMonitoring"}
                             << "Monitor preview: person, 5 % of the screen height";
    QTest::newRow("psdb identify") << QStringList{"MnuPSDB", "MnuIdentification"}
                                   << "Monitor preview: person, 120 % of the screen height";
    QTest::newRow("car") << QStringList{"MnuObserve", "OptCar"}
                         << "Monitor preview: car, 25 % of the screen height";
    QTest::newRow("building") << QStringList{"OptBuild"}
                              << "Monitor preview: building, 100 % of the screen height";
}

// Switches to English first so that every row can be compared with English text. It then replays
// the row's actions in the order listed.
void TestAccessibility::previewNameFollowsTargetAndShare() {
    QFETCH(QStringList, actions);
    QFETCH(QString, name);
    TestWindow w;
    w.child<QAction>("MnuEnglish")->trigger();
    for (const QString& action : actions) {
        // The Mnu prefix separates menu actions from radio buttons. A radio button is clicked
        // rather than set, so the same signals run as when a user clicks it.
        if (action.startsWith(QLatin1String("Mnu")))
            w.child<QAction>(qPrintable(action))->trigger();
        else
            w.child<QRadioButton>(qPrintable(action))->click();
    }
    QCOMPARE(spokenName(w.child<QWidget>("FraMon")), name);
}

// Switches to Italian and opens the about box. Every label and button inside it must have a
// non-blank name; widgets of other kinds are skipped.
void TestAccessibility::aboutBoxControlsAreNamed() {
    TestWindow w;
    w.child<QAction>("MnuItaliano")->trigger();
    w.about->showBox();
    const auto controls = w.about->findChildren<QWidget*>();
    // Without this check, an about box with no children would let the loop below pass without
    // checking anything.
    QVERIFY(!controls.isEmpty());
    for (QWidget* control : controls) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
        QVERIFY2(!spokenName(control).trimmed().isEmpty(), qPrintable(control->objectName()));
    }
    // The OK button keeps the name OK in Italian too.
    QCOMPARE(spokenName(w.about->findChild<QPushButton*>(QStringLiteral("OKButton"))), QStringLiteral("OK"));
}

// The role is stored as an int. The rows mix controls of the main window with links that exist
// only in the about box.
void TestAccessibility::rolesSayWhatControlsAre_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::newRow("arrow") << "ImgLeft" << int(QAccessible::Button);
    QTest::newRow("magnifier") << "ImgZoomIn" << int(QAccessible::Button);
    QTest::newRow("camera") << "ImgCam" << int(QAccessible::Graphic);
    QTest::newRow("monitor") << "imgMonFrame" << int(QAccessible::Graphic);
    QTest::newRow("logo link") << "URLLabel1" << int(QAccessible::Link);
    QTest::newRow("about web link") << "URLWebsite" << int(QAccessible::Link);
    QTest::newRow("about mail link") << "URLLblFeedback" << int(QAccessible::Link);
}

// Opens the about box first so that its links exist, then looks for the control in the main window
// and after that in the about box. It checks the role, and for a label with text it checks that
// the name equals that text.
void TestAccessibility::rolesSayWhatControlsAre() {
    QFETCH(QString, control);
    QFETCH(int, role);
    TestWindow w;
    w.about->showBox();
    // Searches the main window first, so a name found in both windows resolves to the main
    // window's control.
    QWidget* widget = w.main->findChild<QWidget*>(control);
    if (!widget) widget = w.about->findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    // A link is named by what it shows when nothing else names it.
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
        QCOMPARE(spokenName(widget), label->text());
}

PELLORA_UI_TEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
