// A camera's inputs, one row each: the key a file and the CSV name it by,
// the schedule's caption, what kind of value it is, the bounds it is held
// to, how it is shown, and where it lives in Site::Camera. The file's reader
// and writer, the checks a camera is held to, the panel's messages, the CSV
// and the schedule's columns and editors read this table, so a new input is
// one row here, its captions and its tests (and a box on the panel).
#pragma once

#include "i18n/sitecaptions.h"
#include "site/sitecamera.h"

#include <optional>
#include <QVariant>
#include <span>

namespace Site {

enum class FieldKind {
    Text,   // free text of at most `bounds.high` characters
    List,   // an index into a fixed list, written as the entry's key
    Flag,   // yes or no
    Number, // a plain number (millimetres, degrees), or none for an optional one
    Length, // metres, shown in the units chosen
    Range,  // a varifocal lens range, or none
    Level,  // a level of the site's set by index, or none
};

struct CameraField {
    Field field;
    const char* key; // in the file, and the model's name for the column
    SiteCaption caption;
    FieldKind kind;
    Bounds bounds;       // numbers in metres or their own unit; text: its length
    const char* pattern; // how a number is shown
    bool optional;       // may be left out of a file
    // The CSV's key; an input with none has no column of its own there.
    const char* csvKey = nullptr;
    // Where the value lives, by kind.
    QString Camera::*text = nullptr;
    double Camera::*number = nullptr;
    std::optional<double> Camera::*optionalNumber = nullptr; // a Number that may be empty
    int Camera::*index = nullptr;
    bool Camera::*flag = nullptr;
    // A List's entries: how many, the key of one, the index of a key, and
    // the text a user reads.
    int (*listSize)() = nullptr;
    QString (*listKey)(int index) = nullptr;
    std::optional<int> (*listIndex)(const QString& key) = nullptr;
    QString (*listText)(int index, Language language) = nullptr;
    // The object within the camera's entry in a file that holds the key;
    // none: the entry itself.
    const char* group = nullptr;
};

// The group a camera's recording set-up is written in.
inline constexpr char RecordingGroup[] = "recording";

#ifdef PELLORA_TEST_FIELD
inline constexpr int InputCount = 25;
#else
inline constexpr int InputCount = 24;
#endif
// Every input, in the schedule's order.
std::span<const CameraField> cameraFields();
const CameraField& cameraField(Field field);

// A Number's or Length's value, none for an optional one left empty; and
// setting it.
std::optional<double> numberOf(const Camera& camera, const CameraField& field);
void setNumber(Camera& camera, const CameraField& field, std::optional<double> value);

// The value as an editor holds it (lengths in metres, a range as two
// numbers, a level as its index or -1, an optional number left empty as no
// value), and the camera with it set; none when the value is not one of its kind.
QVariant fieldValue(const Camera& camera, Field field);
std::optional<Camera> withFieldValue(const Camera& camera, Field field, const QVariant& value);

inline constexpr int MaxNotesChars = 2000;

} // namespace Site
