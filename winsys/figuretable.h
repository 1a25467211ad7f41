// A compact read-only table of figures: an item in every cell, rows as high
// as a line of text, whole rows selected. Columns are sized to the widest
// text they may hold, so the table keeps its width as figures change.
#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

QTableWidget* MakeFigureTable(QWidget* parent, const char* name, int rows, int columns);
// Gives the table that many rows, each new one with its empty items.
void SetFigureTableRows(QTableWidget* table, int rows);

// Each column as wide as its header and the widest of the texts given for it
// (an empty text counts for nothing; the cells' own texts count too).
void FitFigureColumns(QTableWidget* table, const QStringList& widest);

// The height that shows the header and every row without scrolling.
int FigureTableHeight(const QTableWidget* table);
