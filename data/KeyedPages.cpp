// Keyed pages: the keys of a long list and its rows read a page at a time.

#include "data/KeyedPages.h"

#include "data/DataError.h"
#include "data/ErrorMessage.h"
#include "data/RecordList.h"
#include "data/RowBuffer.h"
#include "data/RowSource.h"
#include "data/StoreValue.h"

#include <QFutureWatcher>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>

namespace tarvo {

KeyedPages::KeyedPages(RecordList &list, std::shared_ptr<const KeyReader> reader)
    : m_list(list)
    , m_reader(std::move(reader))
{
}

KeyedPages::~KeyedPages()
{
    // Its connection is its own, but the reading must not outlive the
    // program's store being closed under it.
    m_running.waitForFinished();
}

void KeyedPages::opened(KeyReader::Query query)
{
    m_query = std::move(query);
    ++m_opening;
    m_background = {};
    const RowBuffer &rows = m_list.m_rows;
    if (rows.isKeyed() && !rows.hasAllKeys() && rows.size() >= m_backgroundFrom)
        startBackground(m_opening);
}

void KeyedPages::startBackground(quint64 opening)
{
    QPointer<RecordList> list(&m_list);
    QTimer::singleShot(m_backgroundAfter, &m_list, [this, list, opening] {
        // Opened anew since, or every key read meanwhile: nothing to do.
        const RowBuffer &rows = m_list.m_rows;
        if (!list || opening != m_opening || !rows.isKeyed() || rows.hasAllKeys())
            return;
        if (m_running.isRunning()) {
            startBackground(opening);
            return;
        }
        readInBackground();
    });
}

void KeyedPages::readInBackground()
{
    // Everything the reading needs, copied: it runs in another thread, on a
    // connection of its own to the same store, with a reader of its own.
    const QString location = m_list.connection()->location();
    std::shared_ptr<const KeyReader> own = reader().clone();
    const KeyReader::Query query = m_query;
    m_running = m_background = QtConcurrent::run([location, own, query] {
        Keys out;
        try {
            Connection connection(location);
            out.keys = own->keys(RowSource(&connection), query, -1);
        } catch (...) {
            // Read again on this thread when needed, which tells the error.
            out.failed = true;
        }
        return out;
    });
    auto *watcher = new QFutureWatcher<Keys>(&m_list);
    const quint64 opening = m_opening;
    QPointer<RecordList> list(&m_list);
    QObject::connect(watcher, &QFutureWatcher<Keys>::finished, &m_list, [this, watcher, opening, list] {
        watcher->deleteLater();
        // The list reopened meanwhile: another reading is its own.
        if (list && opening == m_opening)
            takeBackground();
    });
    watcher->setFuture(m_background);
}

bool KeyedPages::takeBackground()
{
    if (m_background.isCanceled() || !m_background.isValid())
        return false;
    m_background.waitForFinished();
    const Keys keys = m_background.result();
    m_background = {};
    RowBuffer &rows = m_list.m_rows;
    if (keys.failed || !rows.isKeyed() || rows.hasAllKeys())
        return !keys.failed;
    // The first keys and these come from one state of the store only when
    // nothing was committed since the first were read.
    readFromOneState([&] { rows.completeKeys(keys.keys); });
    return true;
}

const KeyReader &KeyedPages::reader() const
{
    static const KeyReader asWritten;
    return m_reader ? *m_reader : asWritten;
}

void KeyedPages::readFirstKeys(const RowSource &source, const KeyReader::Query &query, int keyColumn,
                               RowBuffer *rows, int keysTo) const
{
    const qint64 count = reader().count(source, query);
    const qsizetype limit = std::max<qsizetype>(RecordList::FirstKeys, qsizetype(keysTo) + 1);
    QList<qint64> keys = reader().keys(source, query, limit);
    // Fewer keys than asked for: the list is whole, whatever was counted.
    const qint64 rowCount = keys.size() < limit ? keys.size() : std::max<qint64>(count, keys.size());
    if (rowCount > std::numeric_limits<int>::max())
        throw DataError(QStringLiteral("Набор данных «%1» слишком велик.").arg(m_list.objectName()));
    rows->setKeys(std::move(keys), int(rowCount), keyColumn);
}

void KeyedPages::readAllKeys()
{
    RowBuffer &rows = m_list.m_rows;
    if (!rows.isKeyed() || rows.hasAllKeys())
        return;
    // Being read in the background: waited for rather than read twice.
    if (takeBackground() && rows.hasAllKeys())
        return;
    readFromOneState([&] { rows.completeKeys(reader().keys(RowSource(m_list.connection()), m_query, -1)); });
}

void KeyedPages::readKeysTo(int row)
{
    RowBuffer &rows = m_list.m_rows;
    if (!rows.isKeyed() || rows.hasAllKeys() || rows.hasKeyAt(row))
        return;
    const qsizetype limit = std::max<qsizetype>(qsizetype(row) + 1 + RowSource::PageSize, 2 * rows.knownKeys());
    if (limit >= rows.size()) {
        readAllKeys();
        return;
    }
    readFromOneState([&] {
        const QList<qint64> first = reader().keys(RowSource(m_list.connection()), m_query, limit);
        // Fewer than asked for: the list ends there (records gone meanwhile).
        rows.extendKeys(first, first.size() < limit);
    });
    // Short of the row still (the store changed since the list was opened
    // and the keys known are left out of those read): the whole list.
    if (!rows.hasKeyAt(row))
        readAllKeys();
}

bool KeyedPages::readTailFrom(int row)
{
    RowBuffer &rows = m_list.m_rows;
    if (!rows.isKeyed() || rows.hasAllKeys() || row < rows.size() / 2)
        return false;
    const std::optional<KeyReader::Query> backwards = reader().reversed(m_query);
    if (!backwards)
        return false;
    const qsizetype limit = std::max<qsizetype>(rows.size() - qsizetype(row), 2 * rows.tailKeys());
    if (limit + rows.knownKeys() >= rows.size()) {
        readAllKeys();
        return true;
    }
    bool complete = true;
    readFromOneState([&] {
        QList<qint64> last = reader().keys(RowSource(m_list.connection()), *backwards, limit);
        complete = last.size() == limit;
        std::reverse(last.begin(), last.end());
        if (complete)
            rows.setTailKeys(std::move(last));
    });
    // Fewer than counted (records gone meanwhile): the whole list.
    if (!complete)
        readAllKeys();
    return true;
}

void KeyedPages::readFromOneState(const std::function<void()> &read)
{
    const bool stale = m_list.changeStampNow() != m_list.m_readStamp;
    read();
    if (stale)
        queueRenewal();
}

void KeyedPages::queueRenewal()
{
    if (m_renewQueued)
        return;
    // The list is complete in shape only until it is read anew, which may
    // not happen here (a view drawing asks for rows), so it happens once
    // control is back in the event loop.
    m_renewQueued = true;
    RecordList *list = &m_list;
    QMetaObject::invokeMethod(
        list,
        [list] {
            if (list->m_pages)
                list->m_pages->m_renewQueued = false;
            try {
                list->renew();
            } catch (...) {
                Q_EMIT list->readFailed(currentErrorMessage());
            }
        },
        Qt::QueuedConnection);
}

void KeyedPages::readPage(int row)
{
    RowBuffer &rows = m_list.m_rows;
    const QList<FieldDef> &fields = m_list.m_fields;
    // A page whose keys are not listed: the list up to it, or from it to
    // the end, first.
    const int first = row - row % RowSource::PageSize;
    const int last = std::min<int>(first + RowSource::PageSize, rows.size()) - 1;
    if (!rows.hasKeyAt(first) || !rows.hasKeyAt(last)) {
        if (!readTailFrom(first))
            readKeysTo(last);
    }
    const QList<int> page = rows.unreadPage(row, RowSource::PageSize);
    if (page.isEmpty())
        return;
    QList<qint64> keys;
    keys.reserve(page.size());
    QHash<qint64, int> rowOfKey;
    for (int r : page) {
        keys << rows.keyAt(r);
        rowOfKey.insert(rows.keyAt(r), r);
    }
    RowSource::Result f = RowSource(m_list.connection())
                              .byKeys(m_list.statement(), m_list.keyField(), keys, m_list.extraColumns());
    if (f.names.size() > fields.size())
        throw DataError(QStringLiteral("Набор данных «%1» вернул другие поля; откройте его заново.")
                            .arg(m_list.objectName()));
    RecordList::convertRows(f.rows, fields);
    const int keyColumn = rows.keyColumn();
    for (QVariantList &values : f.rows) {
        const int r = rowOfKey.value(values.value(keyColumn).toLongLong(), -1);
        if (r < 0 || rows.isLoaded(r))
            continue;
        rows.place(r, std::move(values));
    }
    // A record gone since the keys were read keeps its key and empty fields.
    for (int r : page) {
        if (!rows.isLoaded(r)) {
            QVariantList empty(fields.size());
            empty[keyColumn] = storevalue::convert(rows.keyAt(r), fields[keyColumn].type);
            rows.place(r, std::move(empty));
        }
    }
    if (m_list.m_pageHandler)
        m_list.m_pageHandler(keys);
    for (int r : page)
        m_list.recalc(r);
}

bool KeyedPages::ensureRow(int row)
{
    try {
        readPage(row);
        return m_list.m_rows.isLoaded(row);
    } catch (...) {
        // Asked for by a view while it draws: nothing may be thrown there.
        // The page shows empty and the error is told once the drawing is over.
        const QString message = currentErrorMessage();
        RecordList *list = &m_list;
        QMetaObject::invokeMethod(list, [list, message] { Q_EMIT list->readFailed(message); },
                                  Qt::QueuedConnection);
    }
    return false;
}

} // namespace tarvo
