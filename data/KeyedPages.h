#pragma once

#include "data/Connection.h"
#include "data/KeyReader.h"

#include <QFuture>
#include <QList>

#include <functional>
#include <memory>

namespace tarvo {

class RecordList;
class RowBuffer;
class RowSource;

// The read side of a list of keyed pages (RecordList::setKeyedPages): its
// number of records and its keys in the order in effect, the first ones when
// it is read and the rest when a row past them is asked for, and its rows a
// page of keys at a time as they are first asked for. It fills the list it
// belongs to: the rows it reads are a copy of the store kept under the one
// rule of Connection.h, so a list read in two parts from two states of the
// store is renewed once control is back in the event loop.
//
// A long list (BackgroundFrom records or more) reads the rest of its keys in
// the background once it has stood opened for BackgroundAfter ms, on a
// connection of its own, so that a scroll far past the first keys does not
// wait for them; a row asked for past the keys known before they came waits
// for that reading. Not at once: a list sorted again and again in quick
// succession does not start a reading for each sort, and a save right after
// the opening does not wait for the reading to let go of the store. One
// reading at a time per list. Keys read in the background are taken only
// when nothing was committed meanwhile; otherwise the list is renewed.
//
// Errors of the store are thrown as DataError.
class KeyedPages
{
public:
    // Lists of this many records or more read the rest of their keys in
    // the background (shorter lists read them in a few milliseconds).
    static constexpr int BackgroundFrom = 20000;
    static constexpr int BackgroundAfter = 500;

    // `reader` lists the keys; none: the statement as written.
    KeyedPages(RecordList &list, std::shared_ptr<const KeyReader> reader);
    ~KeyedPages();
    KeyedPages(const KeyedPages &) = delete;
    KeyedPages &operator=(const KeyedPages &) = delete;

    // For tests: the length from which the background reading starts, and
    // how long after the opening.
    void setBackgroundFrom(int records, int afterMs = BackgroundAfter)
    {
        m_backgroundFrom = records;
        m_backgroundAfter = afterMs;
    }

    // The number of records and the first RecordList::FirstKeys keys of
    // `query` (at least `keysTo` + 1 of them) into `rows`, whose key field is
    // its column `keyColumn`.
    void readFirstKeys(const RowSource &source, const KeyReader::Query &query, int keyColumn,
                       RowBuffer *rows, int keysTo = -1) const;
    // The list now holds what `query` listed (readFirstKeys); the rest of
    // its keys continues it (read in the background for a long list).
    void opened(KeyReader::Query query);

    // Lists the rest of the keys. When the store changed since the first
    // ones were read, the list is renewed once control is back in the event
    // loop (a view drawing may be what asked).
    void readAllKeys();
    // Lists the keys at least up to `row`: a longer first part, twice the
    // keys known at least, so that reading on through a long list a page at
    // a time costs about as much as reading its keys once, and a row near
    // the top never costs the keys of the whole list.
    void readKeysTo(int row);
    // Lists the keys from `row` to the end of the list read backwards, when
    // the row lies in the second half and the reader can (a jump to the end,
    // paging up from it): twice the last keys known at least. False when it
    // could not, and nothing was read.
    bool readTailFrom(int row);
    // Reads the page of `row` when it is not read yet, with its calculated
    // fields; the rest of the keys first when the page lies past them.
    void readPage(int row);
    // readPage() for a view: nothing thrown; a page that cannot be read
    // stays empty and the error is told through the list's readFailed()
    // once control is back in the event loop. False when the row is not read.
    bool ensureRow(int row);

private:
    const KeyReader &reader() const;
    // The list is read anew once control is back in the event loop: keys
    // read now continue a list read from another state of the store.
    void queueRenewal();
    // Runs `read` (keys read and put in the list), then queues a renewal
    // when something was committed since the list was read: the stamp is
    // taken before, so that a commit meanwhile is seen next time.
    void readFromOneState(const std::function<void()> &read);

    // What a reading in the background brings back.
    struct Keys
    {
        QList<qint64> keys;
        bool failed = false;
    };
    // Starts the reading for the opening `opening` once no other is running.
    void startBackground(quint64 opening);
    void readInBackground();
    // Takes the keys read in the background for the list as opened; false
    // when there are none to take (none read, or they failed).
    bool takeBackground();

    RecordList &m_list;
    std::shared_ptr<const KeyReader> m_reader;
    KeyReader::Query m_query;
    bool m_renewQueued = false;
    int m_backgroundFrom = BackgroundFrom;
    int m_backgroundAfter = BackgroundAfter;
    // The last reading started, of this opening or an earlier one.
    QFuture<Keys> m_running;
    // The reading in the background of the list as last opened, and the
    // opening it belongs to.
    QFuture<Keys> m_background;
    quint64 m_opening = 0;
};

} // namespace tarvo
