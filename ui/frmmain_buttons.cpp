// The press-and-hold picture buttons: four arrows move the target picture in
// the preview, two magnifiers change the share of the screen it fills. Each
// loop makes one step per pass and yields once per pass, at a fixed pace, so
// the release (and any other event) is handled between steps.
#include "core/lenscalc.h"
#include "core/lenserror.h"
#include "core/vbmath.h"
#include "ui/frmmain.h"
#include "winsys/pacer.h"

namespace {

// One pass per millisecond, on every machine. The steps were sized for
// machines on which a pass cost a repaint; at this pace an arrow moves the
// picture 1 twip a millisecond (about 67 pixels a second) and a magnifier
// takes about 5 seconds from the full screen to its limit, slow enough to
// place the target by hand. Unpaced, today's machines run fifteen times
// faster and the buttons cannot be controlled.
constexpr std::chrono::milliseconds HeldButtonPass{1};

constexpr float ZoomInLimit = 3000.0f;
constexpr float ZoomOutLimit = 30.0f;
constexpr int ArrowRecoil = 100; // how far an anchor is pulled back from the end of its range

} // namespace

void FrmMain::runArrowLoop(std::int16_t LensState::*anchor, int step) {
    try {
        s_.ButtonHeld = true;
        Pacer pacer(heldButtonClock(), HeldButtonPass);
        do {
            pacer.awaitPass(s_.ButtonHeld);
            s_.*anchor = VbMath::addInt16(s_.*anchor, step, "picture button");
            PlaceTarget(s_, *this);
        } while (s_.ButtonHeld);
    } catch (const LensError&) {
        // Pull the anchor back inside its range, against the motion; the next
        // placement uses it.
        const int recoiled = s_.*anchor - (step > 0 ? ArrowRecoil : -ArrowRecoil);
        s_.*anchor = static_cast<std::int16_t>(recoiled);
    }
}

// The picture moves against the arrow: up lowers it, right moves it left.
void FrmMain::ImgUp_MouseDown() {
    runArrowLoop(&LensState::TargetY, +1);
}
void FrmMain::ImgDown_MouseDown() {
    runArrowLoop(&LensState::TargetY, -1);
}
void FrmMain::ImgLeft_MouseDown() {
    runArrowLoop(&LensState::TargetX, +1);
}
void FrmMain::ImgRight_MouseDown() {
    runArrowLoop(&LensState::TargetX, -1);
}

void FrmMain::runZoomLoop(bool zoomIn) {
    try {
        s_.ButtonHeld = true;
        Pacer pacer(heldButtonClock(), HeldButtonPass);
        for (;;) {
            // Tested before each pass, so the last pass may cross the limit by one step.
            if (zoomIn ? s_.TargetScreenHeight > ZoomInLimit : s_.TargetScreenHeight < ZoomOutLimit) return;
            if (!s_.ButtonHeld) return;
            pacer.awaitPass(s_.ButtonHeld);
            const long double d = static_cast<long double>(s_.TargetScreenHeight) / 900.0L / 5.0L;
            const long double next = zoomIn ? s_.TargetScreenHeight + d : s_.TargetScreenHeight - d;
            s_.TargetScreenHeight = VbMath::toSingle(static_cast<double>(next), "zoom");
            CalculateLens(s_, *this);
        }
    } catch (const LensError&) {
        // The loop ends silently; the state is that of the last completed step.
    }
}

void FrmMain::ImgZoomIn_MouseDown() {
    runZoomLoop(true);
}
void FrmMain::ImgZoomOut_MouseDown() {
    runZoomLoop(false);
}

void FrmMain::ImgButton_MouseUp() {
    s_.ButtonHeld = false;
}
