#pragma once

#include "data/Connection.h"
#include "data/DateTime.h"
#include "data/FieldDef.h"
#include "data/KeyReader.h"
#include "data/Money.h"
#include "data/RowBuffer.h"
#include "data/RowSource.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace tarvo {

class Connection;
class DataError;
class KeyedPages;

// A list of records read from the store: SQL text as lines with named
// parameters (":ID_ORDER"), read whole into memory when opened, so its row
// count is exact, or, with keyed pages, its keys first and its rows a page
// at a time as they are asked for (KeyedPages). Fields are read by name with
// their types; persistent definitions add calculated and looked-up fields. A
// list may take its parameters from a master list and re-read itself
// whenever the master's current row changes. It follows the store by the one
// rule of Connection.h (isStale, renew). A list reads; DataSet adds the
// editing of its rows.
//
// Errors of the store and of the layer are thrown as DataError.
class RecordList : public QObject
{
    Q_OBJECT
public:
    // Edit and Insert are a DataSet's states while a row is being edited.
    enum class State { Inactive, Browse, Edit, Insert };

    struct Bookmark
    {
        int row = -1;
        QVariant key;   // the key field's value, when the list has one
    };

    explicit RecordList(const QString &objectName = QString(), QObject *parent = nullptr);
    ~RecordList() override;

    // The connection used; the default connection when none was set.
    void setConnection(Connection *connection);
    Connection *connection() const;

    // --- SQL text and parameters
    QStringList sql() const { return m_sql; }
    // Takes effect at the next open. The text's own order is the order in
    // effect (an order set by field is dropped).
    void setSql(const QStringList &lines);
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    // The parameter names in the order they appear, without the colon.
    QStringList paramNames() const;
    // Names compare without regard to case.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    // --- Order
    // Sorts the rows by one field from the next open: the text's order line
    // (every line after the first) becomes orderByLine() of the field. The
    // field must be a data field the list has (as last read, or defined);
    // another name is refused with a DataError and the text stays. The
    // order is handed to a key reader as the field and the direction.
    void setOrderBy(const QString &field, bool descending);
    // The order line: "order by " and the name, quoted unless a plain word not
    // the store's own (ID_GOOD; "Order"); a text field in the alphabetical
    // order a Russian reader expects (Collation.h); " desc" for a descending sort.
    static QString orderByLine(const QString &field, bool descending, bool text);

    // --- Master link: each parameter takes the value of the master's field of
    // the same name; the list re-reads when the master moves; a row
    // inserted here receives the master's values in fields of the same names.
    void setMaster(RecordList *master);
    RecordList *master() const { return m_master; }

    // --- Fields
    void addFieldDef(const FieldDef &def);
    void setFieldDefs(const QList<FieldDef> &defs);
    // Calculated fields: run for each row read and after every field change.
    // The handler reads and sets the row's fields through this list.
    void setCalcFieldsHandler(std::function<void(RecordList &)> handler);

    int fieldCount() const { return int(m_fields.size()); }
    // -1 when there is no such field (names compare without regard to case).
    int fieldIndex(const QString &name) const;
    // The index of a field the list must have: throws when it lacks it.
    int requireField(const QString &name) const;
    const FieldDef &fieldDef(int index) const { return m_fields.at(index); }
    QString fieldName(int index) const { return m_fields.at(index).name; }

    // The field that identifies a record across re-reads (bookmarks, refresh).
    void setKeyField(const QString &field) { m_keyField = field; }
    QString keyField() const { return m_keyField; }

    // --- Keyed pages
    // Opening reads only the number of records and the first FirstKeys keys
    // (the key field, integers) in the order in effect, through `keys` (the
    // statement as written without one). The rest of the keys is read when a
    // row past them is asked for, a key is searched for, or a record is
    // added to or dropped from the list. When the store changed since the
    // first keys were read (the one rule of Connection.h), the rest cannot
    // continue that list: the keys known keep their places for the moment,
    // and the list renews itself (renew()) as soon as control returns
    // to the event loop. A row is read with its page (RowSource::PageSize
    // keys) when it is first asked for. For lists that are not edited
    // in place (inserting, editing and deleting rows are refused).
    static constexpr int FirstKeys = 4 * RowSource::PageSize;
    void setKeyedPages(std::shared_ptr<const KeyReader> keys = {});
    // For tests: the length from which a keyed list reads the rest of its
    // keys in the background, and how long after it was opened
    // (KeyedPages::BackgroundFrom, BackgroundAfter). Needs keyed pages.
    void setBackgroundKeysFrom(int records, int afterMs);
    // The keys listed so far (rowCount() once the whole list was read).
    int knownKeyCount() const { return m_rows.isKeyed() ? m_rows.knownKeys() : rowCount(); }
    bool isKeyed() const { return m_pages != nullptr; }
    // Runs for every page read, with its keys, before its rows' calculated
    // fields: for what they need of the store, read for the page at once.
    void setPageHandler(std::function<void(const QList<qint64> &keys)> handler);
    // The row's values were read (always true without keyed pages).
    bool isRowLoaded(int row) const { return row >= 0 && row < m_rows.size() && m_rows.isLoaded(row); }

    // --- Life
    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // True once a data or looked-up field of the row being edited or inserted
    // was set; false in browsing and right after edit(), insert() and
    // append() (values a new row takes from its master do not count). So an
    // untouched new row can be told from one the user began to fill.
    bool isModified() const { return m_modified; }
    // Reads the rows again with the same text and parameters and returns to
    // the current record (by key when there is one, else by row number).
    // A read that fails leaves the list closed and empty, as does a
    // failing calculation; its details then read with empty parameters.
    void refresh();

    // --- Following the store (the one rule of Connection.h)
    // The tables the statement reads from, every one of them (a view's
    // included): the rows then go stale only with a change to one of them.
    // None (the default): with any change to the store.
    void setTables(const QStringList &tables) { m_tables = tables; }
    // The store's change stamp now, of the tables set.
    Connection::ChangeStamp changeStampNow() const;
    // Open, and the store's change stamp moved since the rows were read: a
    // commit of this program or of another may have changed them. Cheap.
    bool isStale() const;
    // The data set or one of its details is editing or inserting a row.
    bool holdsEdit() const;
    // Reads the rows again when they are stale and no edit is pending here
    // or in a detail: the current record stays current by its key, as do
    // the details' current records while the master's stays. True when it
    // read again. A pending edit is never dropped: the list then stays
    // as it is until the next renewal.
    bool renew();

    // --- Keyed re-read of one record (needs a key field)
    // Reads the record whose key field holds `key` with the list's own
    // statement restricted to that key (a sub-select with the key bound as
    // one more parameter) and puts it in place: its data fields are replaced
    // and its calculated and looked-up fields computed again (rowChanged).
    // A record the list lacks is added at its end; a record the store no
    // longer returns is removed from the list. When the record is the
    // current one its details are re-read. A pending edit is posted first.
    // Returns the record's row, -1 when it is gone.
    int refreshRecord(const QVariant &key);
    // refreshRecord() for the current record.
    void refreshCurrentRecord();

    // --- Navigation; a pending edit is posted before the cursor moves.
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // -1 when there is no row.
    int row() const { return m_row; }
    void setRow(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    Bookmark bookmark() const;
    // The bookmarked record when it is still there, else the row at the
    // bookmarked number when there are that many rows, else the first row.
    void gotoBookmark(const Bookmark &bookmark);
    // Returns to the row with this number when the list has that many rows,
    // otherwise stays on the first row.
    void gotoRowNumber(int row);
    // Moves to the first row whose `field` equals `value`; false when none.
    bool locate(const QString &field, const QVariant &value);
    // The first row whose `field` equals `value` (taken as the field's type),
    // -1 when none; the cursor stays. Searches through a key-to-row index of
    // the field, built at the first search after the rows changed, so many
    // searches in a row (lookups, totals by order) scan the list once.
    int findRow(const QString &field, const QVariant &value) const;

    // --- Values of the current row (inside the calculated-fields handler:
    // of the row being calculated). Invalid QVariant = null.
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const;
    int asInteger(const QString &field) const;          // null -> 0
    QString asString(const QString &field) const;       // null -> ""
    Money asMoney(const QString &field) const;          // null -> 0
    bool asBoolean(const QString &field) const;         // null -> false
    std::optional<DateTime> asDateTime(const QString &field) const;
    double asFloat(const QString &field) const;         // null -> 0
    QString displayText(const QString &field) const;
    // Sets a field of the current row. Data and looked-up fields need the
    // Edit or Insert state (a looked-up field sets its key field);
    // calculated fields may be set at any time.
    void setValue(const QString &field, const QVariant &value);

    // Values by position, for item models and calculated fields. A row of
    // keyed pages not read yet is read first; a page that cannot be read is
    // reported through readFailed() and shows empty.
    QVariant valueAt(int row, int column) const;
    QString displayTextAt(int row, int column) const;
    // By field index, of the current row (or of the row being calculated).
    QVariant valueOf(int field) const;
    void setValueOf(int field, const QVariant &value);

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    void afterScroll();
    void afterInsert();
    void afterPost();
    void afterDelete();
    void afterRefresh();
    void stateChanged();

    // For item models.
    void aboutToReset();
    void reset();
    // The rows were read again (refresh, renew) with the same fields and
    // the same number of rows: any value may have changed, no row was added
    // or removed. Emitted instead of aboutToReset and reset, so that a view
    // repaints its cells without laying itself out anew.
    void rowsRenewed();
    void rowChanged(int row);
    void aboutToInsertRow(int row);
    void rowInserted(int row);
    void aboutToRemoveRow(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);
    // A page of keyed rows could not be read while its values were asked
    // for; the store's message.
    void readFailed(const QString &message);

protected:
    // A pending edit, written before the cursor moves or the rows are read
    // again, and dropped when the master moves (DataSet: post, cancel).
    virtual void finishEdit() {}
    virtual void dropEdit() {}
    void setState(State state);
    void requireActive() const;
    void requireRow() const;
    int requireKeyIndex() const;
    void recalc(int rowIndex);
    // The store's record of that key with the list's fields (none when gone).
    QList<QVariantList> readRecord(const QVariant &key);
    // Replaces the data fields of a row with the store's; false when the
    // store did not return the record.
    bool rereadRow(int rowIndex);
    void dropRow(int rowIndex, bool deleted);
    void rereadDetails();
    QVariant lookupKeyFor(const FieldDef &def, const QVariant &value, FieldType keyType) const;

    RecordList *m_master = nullptr;
    QList<FieldDef> m_fields;
    RowBuffer m_rows;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    bool m_modified = false;

private:
    friend class KeyedPages;

    RowSource::Statement statement() const;
    qsizetype extraColumns() const;
    static void convertRows(QList<QVariantList> &rows, const QList<FieldDef> &fields);
    // The rows, or the keys of keyed pages, with the fields they have.
    // `keysTo`: a keyed list's first keys reach at least that row; `query`
    // receives what a keyed list's keys were read with.
    void readRows(QList<FieldDef> *fields, RowBuffer *rows, int keysTo, KeyReader::Query *query);
    // Makes sure a row's values are there (reading its page when needed):
    // false when they could not be read (reported through readFailed).
    bool ensureRow(int row) const;
    // Every key of keyed pages listed (nothing to do for a full list).
    void listAllKeys() const;
    // Empties the rows and makes the list inactive, without a signal.
    void clearRows();
    void closeAfterFailure(bool resetBegun);
    int findRowInColumn(int column, const QVariant &value) const;
    // Reads the rows afresh and stands on the first one. Emits aboutToReset;
    // the caller emits reset once the cursor is placed. With `inPlace`, rows
    // read with the same fields and as many of them are put in place without
    // aboutToReset: true then, and the caller emits rowsRenewed instead.
    // `standAt`: the row the caller puts the cursor on next; a keyed list
    // lists its keys up to it (and a page past it) and reads no page, the
    // caller reading the one it stands on.
    bool reload(bool inPlace = false, int standAt = -1);
    void buildFields(const QList<QByteArray> &names, const QList<QByteArray> &declTypes,
                     const QList<QMetaType> &storageTypes, QList<FieldDef> *out) const;
    QVariant lookupValue(const FieldDef &def, const QVariantList &row) const;
    int currentIndexForValues() const;
    void moveTo(int row, bool force = false);
    void masterMoved();
    void masterBeforeMove();
    QVariant paramValueFor(const QString &name) const;

    Connection *m_connection = nullptr;
    QStringList m_sql;
    QList<QPair<QString, QVariant>> m_params;
    QList<RecordList *> m_details;
    QList<FieldDef> m_defs;
    std::function<void(RecordList &)> m_calcHandler;
    QString m_keyField;

    // The keys and pages of a list of keyed pages; none for a full list.
    std::unique_ptr<KeyedPages> m_pages;
    std::function<void(const QList<qint64> &)> m_pageHandler;
    // The order set by field (setOrderBy); none once a text is set.
    std::optional<KeyReader::Sort> m_sort;
    // The store's change stamp taken before the rows were read, of m_tables.
    Connection::ChangeStamp m_readStamp;
    QStringList m_tables;
    int m_calcRow = -1;
    bool m_inCalc = false;
    // Field names upper-cased to their index, for fieldIndex().
    QHash<QString, int> m_fieldIndexes;
};

} // namespace tarvo
