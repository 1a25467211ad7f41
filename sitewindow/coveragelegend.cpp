/*
 * A group box listing the coverage levels, with three labels for each level (swatch, name and
 * area) in two groups of columns, ceil(n/2) rows deep, and an empty spacer column between the
 * groups. showCoverage builds the grid only when the number of levels changes; otherwise it
 * rewrites the existing labels, which keeps frequent calls cheap. cell() finds a label by the same
 * row and column arithmetic the build uses, so the two must stay alike.
 */
#include "sitewindow/coveragelegend.h"

#include "core/numberformat.h"
#include "i18n/toolcaptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

CoverageLegend::CoverageLegend(QWidget* parent) : QGroupBox(parent), grid_(new QGridLayout(this)) {
    setObjectName(QStringLiteral("GrpCoverage"));
    grid_->setColumnStretch(1, 1);
}

QLabel* CoverageLegend::cell(int index, int column) const {
    // For example, with 5 levels there are 3 rows: indices 0 to 2 fill columns 0 to 2, and indices
    // 3 and 4 go to rows 0 and 1 in columns 4 to 6, leaving column 3 as the gap.
    const int rows = (levels_ + 1) / 2;
    QLayoutItem* item = grid_->itemAtPosition(index % rows, (index / rows) * 4 + column);
    return item ? static_cast<QLabel*>(item->widget()) : nullptr;
}

void CoverageLegend::showCoverage(const LevelSets::LevelSet& set, const Site::Coverage& coverage,
                                  Language language) {
    const int levels = static_cast<int>(set.levels.size());
    // Rebuilt only when the number of levels changes: a drag updates the figures alone.
    if (levels_ != levels) {
        levels_ = levels;
        const int rows = (levels + 1) / 2;
        // takeAt(0) is called until the layout is empty; each label and its layout item are
        // deleted together.
        while (QLayoutItem* item = grid_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int index = 0; index < levels; ++index)
            for (int column = 0; column < 3; ++column) {
                auto* label = new QLabel(this);
                label->setObjectName(QStringLiteral("LblCoverage%1_%2").arg(index + 1).arg(column + 1));
                if (column == 2) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid_->addWidget(label, index % rows, (index / rows) * 4 + column);
            }
        // Column 3 is the gap between the two groups, held to two widths of 'M'.
        grid_->setColumnMinimumWidth(3, fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2);
    }
    const int side = fontMetrics().height() - 2;
    for (int index = 0; index < levels; ++index) {
        // The most demanding level first, as a ladder reads.
        const int level = levels - 1 - index;
        const auto& l = set.levels[static_cast<std::size_t>(level)];
        // Made again only when the colour changes: a drag updates the areas alone.
        const QVariant rgb = QVariant::fromValue(l.rgb);
        // The colour is kept as a property of the swatch label. A new label has no such property,
        // so the invalid QVariant differs from the colour and forces the first paint.
        if (cell(index, 0)->property("rgb") != rgb) {
            // The pixmap is made in device pixels with the ratio set, so it shows side logical
            // pixels square and sharp on a high-density screen.
            QPixmap swatch(side * devicePixelRatio(), side * devicePixelRatio());
            swatch.setDevicePixelRatio(devicePixelRatio());
            swatch.fill(QColor::fromRgb(l.rgb));
            cell(index, 0)->setPixmap(swatch);
            cell(index, 0)->setProperty("rgb", rgb);
        }
        cell(index, 1)->setText(LevelText(set, level, language));
        // In square metres whatever the units shown, as the report gives them.
        const double m2 = level < static_cast<int>(coverage.areaM2.size())
                              ? coverage.areaM2[static_cast<std::size_t>(level)]
                              : 0.0;
        cell(index, 2)->setText(NumberFormat::format(m2, "#,##0") + QStringLiteral(" m²"));
    }
}
