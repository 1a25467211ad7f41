// The stand-in fonts are a little wider than the ones the layout was drawn
// for, so a few translated captions would be cut off. FitCaption gives such a
// caption the room it needs: the control grows into the free space beside it
// (keeping its centre or right edge where the caption is so aligned), and a
// caption that still does not fit, or a frame title that cannot grow, is set
// a little smaller. Each call starts again from the design's size and font.
#pragma once

class QWidget;

// Pixels the caption needs and pixels the control offers it.
struct CaptionRoom {
    int need = 0;
    int room = 0;
};
CaptionRoom MeasureCaption(const QWidget* widget);

void FitCaption(QWidget* widget);
