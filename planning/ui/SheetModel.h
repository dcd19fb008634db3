#pragma once

#include "planning/engine/Token.h"

#include <QAbstractTableModel>
#include <QFont>

namespace tarvo::planning {

class WorkbookDocument;

// One sheet of the workbook as a table: column letters and row numbers in
// the headers; each cell shows its value in its number format (the user's
// locale) and edits its formula, number or text. Numbers stand right, texts
// left, errors in the middle; an error explains itself in the tool tip, a
// formula shows itself there.
class SheetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    SheetModel(WorkbookDocument *document, int sheet, QObject *parent = nullptr);

    // The rows and columns shown: the used part of the sheet with room to spare.
    static constexpr int MinRows = 200;
    static constexpr int MinColumns = 26;

    int sheet() const { return m_sheet; }
    WorkbookDocument *document() const { return m_document; }
    // The font of the cells ("Arial Cyr" 10 pt, which falls back to a face
    // with the same metrics).
    static QFont cellFont();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Enters the text into the cell; false when the formula was refused,
    // lastRefusal() then says why.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    const FormulaError &lastRefusal() const { return m_refusal; }

private:
    QVariant cellData(const QModelIndex &index, int role) const;
    void documentChanged();

    WorkbookDocument *m_document;
    int m_sheet;
    int m_rows;
    int m_columns;
    FormulaError m_refusal;
};

} // namespace tarvo::planning
