// The main window's design: every control's place in twips within its
// container (the client area or a frame), and the tab order.
#pragma once

namespace Layout {

inline constexpr int ClientWidth = 8430;  // 562 pixels
inline constexpr int ClientHeight = 6750; // 450 pixels

struct Place {
    const char* name;
    int left, top, width, height;
};

// clang-format off
inline constexpr Place Places[] = {
    // name           left   top  width height
    {"FraCCD",         120,  120, 1575, 1215},
    {"Opt25",          120,  240, 1335,  255},
    {"Opt33",          120,  540, 1335,  255},
    {"Opt50",          120,  840, 1335,  255},
    {"FraObject",      120, 1560, 1575, 1215},
    {"OptMan",         120,  240, 1095,  255},
    {"OptCar",         120,  540, 1335,  255},
    {"OptBuild",       120,  840,  975,  255},
    {"LblLenFocal",    240, 2760, 1095,  255},
    {"FraLens",        120, 3000, 1575,  975},
    {"TxtFl",          360, 3360,  975,  360},
    {"FraAOV",         120, 4200, 1575,  975},
    {"LblHorizontal",  120,  240,  375,  255},
    {"TxtHav",         600,  240,  735,  285},
    {"LblVertical",    120,  600,  375,  255},
    {"TxtVav",         600,  600,  735,  285},
    {"CmdReset",       240, 5640, 1335,  555},
    {"ImgTarget",     2160, -120,  540,  810},
    {"ImgCam",        3600,    0,  930,  540},
    {"LblDistance",   3000,  720, 2055,  255},
    {"TxtDistance",   5160,  600, 1095,  360},
    {"HsbDistance",   2160, 1080, 4335,  255},
    {"LblPreview",    3840, 1440,  735,  255},
    {"imgMonFrame",   2640, 1680, 3465, 3240},
    {"FraMon",        2760, 1800, 3195, 2400},
    {"LblAd",          120, 1920, 2895,  255},
    {"ImgAd",            0,    0, 3195, 2400},
    {"LblOOR",           0,  840, 3255,  495},
    {"ImgObject",        0,    0, 3195, 2400},
    {"ImgMan",        2760, 1800, 3195, 2400},
    {"ImgCar",        2760, 1800, 3195, 2400},
    {"ImgBuilding",   2760, 1800, 3195, 2400},
    {"LblWidth",      1680, 4680,  975,  255},
    {"TxtObW",        2640, 4560,  855,  360},
    {"URLLabel1",     3120, 5040, 2700, 1650},
    {"ChkXRange",     6960,  120, 1095,  495},
    {"LblMult",       6960,  720, 1215,  255},
    {"Optx1",         6960, 1080,  255,  255},
    {"Optx2",         7440, 1080,  255,  255},
    {"Optx5",         7920, 1080,  255,  255},
    {"LblHeight",     6720, 1560,  615,  255},
    {"TxtObH",        6600, 1800,  855,  360},
    {"LblPercent",    6600, 2160,  855,  255},
    {"ImgUp",         6720, 2880,  480,  480},
    {"ImgLeft",       6360, 3240,  480,  480},
    {"ImgRight",      7080, 3240,  480,  480},
    {"ImgDown",       6720, 3600,  480,  480},
    {"ImgZoomOut",    6000, 4200,  960,  960},
    {"ImgZoomIn",     6960, 4200,  960,  960},
    {"LblZoom",       6600, 4920,  855,  255},
};

// Tab order, first to last. Frames and labels hold a place but never take
// the focus, so only the controls that can are listed.
inline constexpr const char* TabOrder[] = {
    "Opt25", "Opt33", "Opt50", "HsbDistance", "TxtDistance", "TxtFl", "TxtObH", "OptMan", "OptCar", "OptBuild",
    "TxtObW", "CmdReset", "TxtHav", "TxtVav", "Optx1", "Optx2", "Optx5", "ChkXRange", "URLLabel1",
};
// clang-format on

} // namespace Layout
