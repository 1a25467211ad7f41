/*
 * Builds and sizes read-only figure tables. MakeFigureTable configures headers and row heights and
 * fills the cells through SetFigureTableRows. FitFigureColumns fixes each column's width from
 * texts, and FigureTableHeight gives the height that shows every row.
 */
#include "winsys/figuretable.h"

#include <algorithm>
#include <QHeaderView>
#include <QTableWidget>

QTableWidget* MakeFigureTable(QWidget* parent, const char* name, int rows, int columns) {
    auto* table = new QTableWidget(0, columns, parent);
    table->setObjectName(QLatin1String(name));
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) |
                                                   Qt::Alignment(Qt::TextWordWrap));
    table->verticalHeader()->setMinimumSectionSize(table->fontMetrics().height() + 2);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    SetFigureTableRows(table, rows);
    return table;
}

void SetFigureTableRows(QTableWidget* table, int rows) {
    const int had = table->rowCount();
    table->setRowCount(rows);
    // Only rows past the old count get new items, so rows that already existed keep their items
    // and text. In new rows the first column is left-aligned and the rest right-aligned.
    for (int row = had; row < rows; ++row)
        for (int column = 0; column < table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
}

void FitFigureColumns(QTableWidget* table, const QStringList& widest) {
    const QFontMetrics fm(table->font());
    const QFontMetrics headerFm(table->horizontalHeader()->font());
    for (int column = 0; column < table->columnCount(); ++column) {
        int width = 0;
        // A header may break over lines: its longest line counts.
        if (const auto* header = table->horizontalHeaderItem(column))
            for (const QString& line : header->text().split(QLatin1Char('\n')))
                width = std::max(width, headerFm.horizontalAdvance(line));
        if (column < widest.size()) width = std::max(width, fm.horizontalAdvance(widest[column]));
        for (int row = 0; row < table->rowCount(); ++row)
            if (const auto* item = table->item(row, column))
                width = std::max(width, fm.horizontalAdvance(item->text()));
        // Adds 16 pixels beyond the widest text, so a widest text of 40 pixels gives a 56-pixel
        // column.
        table->setColumnWidth(column, width + 16);
    }
}

int FigureTableHeight(const QTableWidget* table) {
    // The vertical header's length is the sum of all row heights, so this is the header height,
    // every row, and the frame on both sides.
    return table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() +
           2 * table->frameWidth();
}
