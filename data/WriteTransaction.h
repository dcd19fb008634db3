#pragma once

#include <QString>

namespace tarvo {

class Connection;

// A write that reads first and decides on what it read (the values a save
// compares, the amount an accrual confirmed): BEGIN IMMEDIATE takes the
// store's write lock before the first read, so no other connection — of
// this program or of another — commits between what the write reads and
// what it writes, and two such writes follow one another. While another
// holds the lock, the begin waits the connection's busy time and then fails
// with the store's busy message; nothing is written then.
//
// Ends with commit(); a transaction not committed (an error on the way) is
// rolled back when the object goes, so nothing of it is written.
class WriteTransaction
{
public:
    // Begins at once; throws DataError when the store refuses (busy).
    explicit WriteTransaction(Connection *connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    // Throws DataError when the store refuses; the transaction is then
    // rolled back.
    void commit();
    // Undoes what was written; nothing is written afterwards.
    void rollBack();
    bool isActive() const { return m_active; }

private:
    Connection *m_connection;
    bool m_active = false;
};

} // namespace tarvo
