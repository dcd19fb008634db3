#pragma once

#include "data/DateTime.h"
#include "data/Money.h"
#include "data/WriteTransaction.h"

#include <memory>
#include <optional>

namespace tarvo {

class Connection;
class StoredProc;

// The accrual of the advance the user confirmed: the month and amount the
// store showed as due (V_Get_new). Another program may add, change or delete
// a line of that month between the showing and the confirmation; the
// accrual then would be another amount than the one confirmed. So the
// accrual takes the store's write lock first, runs Add_Avans, and keeps the
// advance only when it is what was confirmed — all in one transaction, so no
// line enters the month between the procedure's reading and the advance:
// every line of a closed month is in its advance. Otherwise nothing is
// written and the refusal says what changed. The month is summed once, by
// the procedure; the advance it wrote is read back as the latest one.
//
// The steps are separate for the interleavings a test steps through; the
// window runs them all with run().
class AdvanceAccrual
{
public:
    struct Due
    {
        DateTime month;   // the first day of the month due
        Money amount;
        bool operator==(const Due &) const = default;
    };

    // What the store shows as due now; none when nothing is due. Throws
    // DataError when the store cannot be read.
    static std::optional<Due> readDue(Connection *connection);

    // `addAvans`: the procedure Add_Avans, run on `connection`.
    AdvanceAccrual(Connection *connection, StoredProc *addAvans, const Due &confirmed);
    ~AdvanceAccrual();

    void begin();
    // Runs Add_Avans; with nothing due any more, the store refuses it.
    void write();
    // Throws DataError, the transaction rolled back, when the advance
    // write() added is another month or amount than was confirmed.
    void check();
    void commit();
    // All four in this order; nothing is written when one of them throws.
    void run();

private:
    Connection *m_connection;
    StoredProc *m_addAvans;
    Due m_confirmed;
    std::unique_ptr<WriteTransaction> m_transaction;
};

} // namespace tarvo
