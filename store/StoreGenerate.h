#pragma once

#include "store/StoreError.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QTextStream;

namespace tarvo::store {

// What a generated store holds.
struct GenerateSize
{
    qint64 orders = 0;
    qint64 lines = 0;
};

// Writes a new store of realistic size to `path`: exactly `size.orders`
// orders and `size.lines` order lines in all, spread over the four years up
// to `today` (an order has ten lines on average, a few have none); about one
// distributor for every hundred orders and one good for every two thousand
// lines (at least ten of each), about 80 % of the goods taxed; the
// requisites; and the advances of every due month but the last two, each the
// tax of its month's taxed lines as Add_Avans accrues it. The same `seed`
// gives the same store. The rows are loaded in one transaction with the
// indexes and triggers of the orders, lines and advances created after them
// (the same definitions as a new store's), the number of orders set, and the
// statistics of the indexes gathered (ANALYZE) at the end.
// An existing file is replaced only with `overwrite`;
// the file appears only once it is complete and takes the place of an old
// one as create() does (the old one kept as a backup, each step in `notes`).
// Throws StoreError saying why no store was written.
void generate(const QString &path, bool overwrite, const GenerateSize &size,
              const QDate &today = QDate::currentDate(), quint32 seed = 20260331,
              QStringList *notes = nullptr);

// The tool's command "generate [--force] --orders N --lines M FILE", its
// arguments read: writes the store and tells the outcome; returns the
// process exit code.
int generateCommand(const QString &path, bool force, GenerateSize size, QTextStream &out, QTextStream &err);

} // namespace tarvo::store
