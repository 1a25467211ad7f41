// What the calculation needs of the main window: the result texts it writes,
// the two labels it shows or hides, the two controls it reads and the target
// picture it places, and word that a calculation is over (for windows that
// follow it). The window implements it; tests use a plain record.
#pragma once

#include <QString>

enum class ResultBox { TxtFl, TxtVav, TxtHav, TxtObH, TxtObW, TxtDistance };

class LensView {
public:
    virtual ~LensView() = default;

    virtual void setResultText(ResultBox box, const QString& text) = 0;
    virtual void setOutOfRangeVisible(bool visible) = 0;
    virtual void setPercentVisible(bool visible) = 0;
    virtual void setPercentCaption(const QString& caption) = 0;
    virtual bool extendedRangeChecked() const = 0;
    virtual bool manSelected() const = 0;
    // Position and size of the target picture, in twips within the preview frame.
    virtual void placeTargetPicture(double left, double top, int width, int height) = 0;
    // A calculation has ended, in range or not: the state holds its figures.
    virtual void calculated() {}
};
