// The legend under the plan: for each level of the site's set, highest
// first, its colour, its name and the area where it is met, in two columns
// so the plan keeps its height on a small screen.
#pragma once

#include "i18n/languages.h"
#include "site/plangeometry.h"

#include <QGroupBox>

class QGridLayout;
class QLabel;

class CoverageLegend : public QGroupBox {
    Q_OBJECT

public:
    explicit CoverageLegend(QWidget* parent = nullptr);

    void showCoverage(const LevelSets::LevelSet& set, const Site::Coverage& coverage, Language language);

private:
    QLabel* cell(int index, int column) const;

    QGridLayout* grid_;
    int levels_ = -1; // the levels it has rows for
};
