#include "store/StoreGenerate.h"

#include "data/SqliteHandle.h"

#include "store/Store.h"
#include "store/StoreConnection.h"
#include "store/StoreReplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <variant>
#include <vector>

namespace tarvo::store {

namespace {

const char *const Surnames[] = {
    "Иванов", "Петров", "Сидоров", "Кузнецов", "Смирнов", "Попов", "Васильев", "Новиков",
    "Морозов", "Волков", "Соколов", "Лебедев", "Козлов", "Егоров", "Павлов", "Семенов",
    "Голубев", "Виноградов", "Богданов", "Воробьев", "Федоров", "Михайлов", "Беляев", "Тарасов",
};
const char *const MaleNames[] = {"Иван", "Сергей", "Алексей", "Дмитрий", "Павел", "Андрей", "Николай", "Михаил"};
const char *const FemaleNames[] = {"Мария", "Елена", "Ольга", "Анна", "Татьяна", "Наталья", "Ирина", "Светлана"};
const char *const Patronymics[] = {"Иванов", "Петров", "Сергеев", "Алексеев", "Николаев", "Михайлов", "Андреев", "Викторов"};
const char *const Streets[] = {
    "ул. Тверская", "ул. Вавилова", "Проспект Мира", "ул. Земляной Вал", "ул. Большая Ордынка",
    "Краснопресненская наб.", "ул. Таганская", "ул. Новослободская", "Ленинский проспект", "ул. Арбат",
};
const char *const Kinds[] = {
    "Шампунь", "Крем для лица", "Зубная паста", "Стиральный порошок", "Мыло", "Дезодорант",
    "Туалетная вода", "Гель для душа", "Лак для волос", "Хлеб", "Молоко", "Кефир", "Крупа",
    "Чай", "Кофе", "Сахар", "Печенье", "Сок",
};
const char *const Brands[] = {
    "Чистая линия", "Черный жемчуг", "Жемчуг", "Миф", "Весна", "Прелесть", "Невская",
    "Красная Москва", "Бородинский", "Агуша", "Домик в деревне", "Майский", "Юбилейное",
};

template <std::size_t N>
QString pick(QRandomGenerator &random, const char *const (&list)[N])
{
    return QString::fromUtf8(list[random.bounded(int(N))]);
}

// Divides by 10000 rounding half to even, as the store rounds each line's tax.
qint64 tenThousandthsHalfEven(qint64 value)
{
    qint64 q = value / 10000;
    const qint64 r = value % 10000;
    const qint64 twice = (r < 0 ? -r : r) * 2;
    if (twice > 10000 || (twice == 10000 && q % 2 != 0))
        q += value < 0 ? -1 : 1;
    return q;
}

// The statements of the fill; each throws StoreError naming the statement.
void execute(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw StoreError(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
}

// A prepared statement run once per row.
void prepare(QSqlQuery &q, const QString &sql)
{
    if (!q.prepare(sql))
        throw StoreError(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
}

void execute(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw StoreError(QStringLiteral("%1: %2").arg(q.lastQuery(), q.lastError().text()));
}

// The indexes of the orders and their lines, as the schema names them.
QStringList loadIndexes(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL "
                               "AND tbl_name IN ('ORDER', 'ORDER_LINE')")))
        throw StoreError(QStringLiteral("sqlite_schema: %1").arg(q.lastError().text()));
    QStringList names;
    while (q.next()) {
        const QString name = q.value(0).toString();
        // Names of the program's own schema: letters, digits and underscores.
        if (name.contains(QLatin1Char('"')))
            throw StoreError(QStringLiteral("Неожиданное имя индекса «%1»").arg(name));
        names << name;
    }
    return names;
}

// The triggers of the tables the load fills (the orders, their lines, the
// advances), in the order they were created: their rules and the number of
// orders cost a few lookups per row, for rows the load writes right by
// construction. They are dropped for the load and created again from the
// same text after it.
QStringList loadTriggers(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'trigger' "
                               "AND tbl_name IN ('ORDER', 'ORDER_LINE', 'AVANS') ORDER BY rowid")))
        throw StoreError(QStringLiteral("sqlite_schema: %1").arg(q.lastError().text()));
    QStringList names;
    QStringList definitions;
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (name.contains(QLatin1Char('"')))
            throw StoreError(QStringLiteral("Неожиданное имя триггера «%1»").arg(name));
        names << name;
        definitions << q.value(1).toString();
    }
    q.finish();
    for (const QString &name : std::as_const(names))
        execute(db, QStringLiteral("DROP TRIGGER \"%1\"").arg(name));
    return definitions;
}

// A statement on SQLite itself: millions of rows, where binding through
// QVariant would cost a third of the load.
class RowStatement
{
public:
    RowStatement(const QSqlDatabase &db, const QByteArray &sql) : m_sql(sql)
    {
        m_db = sqliteHandle(db);
        if (!m_db)
            throw StoreError(QStringLiteral("%1: нет соединения SQLite").arg(QString::fromUtf8(sql)));
        if (sqlite3_prepare_v2(m_db, m_sql.constData(), int(m_sql.size()), &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~RowStatement() { sqlite3_finalize(m_statement); }
    RowStatement(const RowStatement &) = delete;
    RowStatement &operator=(const RowStatement &) = delete;

    void bind(int column, qint64 value) { sqlite3_bind_int64(m_statement, column, value); }
    void bind(int column, const QByteArray &utf8)
    {
        sqlite3_bind_text(m_statement, column, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void run()
    {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            fail();
        sqlite3_reset(m_statement);
    }

private:
    [[noreturn]] void fail()
    {
        throw StoreError(QStringLiteral("%1: %2").arg(QString::fromUtf8(m_sql), QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

    QByteArray m_sql;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// Rows of one table written a batch at a time by one statement of as many
// rows (the rest one by one at the end): a statement's own cost, the
// table's AUTOINCREMENT bookkeeping above all, then falls on a batch and not
// on each row. The rows get the same keys, in the same order, as one by one.
class BatchInsert
{
public:
    using Value = std::variant<qint64, QByteArray>;

    // `head`: "INSERT INTO T (A, B)", `columns` of them.
    BatchInsert(const QSqlDatabase &db, const char *head, int columns)
        : m_columns(columns)
        , m_batch(db, statement(head, columns, RowsPerBatch))
        , m_single(db, statement(head, columns, 1))
    {
        m_values.reserve(size_t(columns * RowsPerBatch));
    }

    // A row of `columns` values.
    void add(std::initializer_list<Value> row)
    {
        m_values.insert(m_values.end(), row.begin(), row.end());
        if (m_values.size() == size_t(m_columns * RowsPerBatch)) {
            write(m_batch, 0, m_values.size());
            m_values.clear();
        }
    }
    // Writes the rows of an unfinished batch.
    void finish()
    {
        for (size_t at = 0; at < m_values.size(); at += size_t(m_columns))
            write(m_single, at, size_t(m_columns));
        m_values.clear();
    }

private:
    static constexpr int RowsPerBatch = 64;

    static QByteArray statement(const char *head, int columns, int rows)
    {
        QByteArray row = "(?";
        for (int c = 1; c < columns; ++c)
            row += ", ?";
        row += ')';
        QByteArray sql = QByteArray(head) + " VALUES " + row;
        for (int r = 1; r < rows; ++r)
            sql += ", " + row;
        return sql;
    }

    void write(RowStatement &to, size_t from, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            std::visit([&](const auto &v) { to.bind(int(i + 1), v); }, m_values[from + i]);
        to.run();
    }

    int m_columns;
    RowStatement m_batch;
    RowStatement m_single;
    std::vector<Value> m_values;
};

struct Good
{
    qint64 price;   // ten-thousandths
    bool taxed;
};

// Fills the store; `linesWritten` runs once the orders and lines are in,
// before the advances.
void fill(const QSqlDatabase &db, const GenerateSize &size, const QDate &today, quint32 seed,
          const std::function<void()> &linesWritten)
{
    QRandomGenerator random(seed);
    execute(db, QStringLiteral(
        "UPDATE SETUP SET OurName = 'ООО «Тарво-Трейд»', OurINN = '7701234560', "
        "OurBank = 'АКБ «Московский Кредит» (ОАО)', OurBIK = '044525219', "
        "OurKorrSch = '30101810500000000219', OurRs = '40702810500000012345', "
        "OurFIO = 'Соколова Наталья Владимировна', OurTel = '(495)987-65-43', OurIMNS = '7701', "
        "MNSINN = '7701107259', MNSBank = 'Отделение 1 Московского ГТУ Банка России', "
        "MNSBIK = '044583001', MNSKorrSch = '30101810200000000001', "
        "MNSRs = '40101810800000010041', MNSNAME = 'ИМНС России № 1 по ЦАО г. Москвы'"));
    qint64 rate = 0;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT NsP FROM SETUP")) || !q.next())
            throw StoreError(QStringLiteral("SETUP: %1").arg(q.lastError().text()));
        rate = q.value(0).toLongLong();
    }

    // Distributors: one for every hundred orders, a tenth without a phone.
    const int distributors = int(std::clamp<qint64>(size.orders / 100, 10, 5000));
    QSqlQuery insertDistributor(db);
    prepare(insertDistributor,
            QStringLiteral("INSERT INTO DISTRIBUTOR (FIO, ADDRESS, PHONE, BIRTHDAY) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < distributors; ++i) {
        const bool female = random.bounded(2) == 0;
        const QString fio = pick(random, Surnames) + (female ? QStringLiteral("а ") : QStringLiteral(" "))
                            + (female ? pick(random, FemaleNames) : pick(random, MaleNames))
                            + QLatin1Char(' ') + pick(random, Patronymics)
                            + (female ? QStringLiteral("на") : QStringLiteral("ич"));
        const QString address = QStringLiteral("%1, г. Москва\r\n%2, д. %3, кв. %4\r\n")
                                    .arg(100000 + random.bounded(30000))
                                    .arg(pick(random, Streets))
                                    .arg(1 + random.bounded(120))
                                    .arg(1 + random.bounded(300));
        const QString phone = random.bounded(10) == 0
                                  ? QStringLiteral("<Нет телефона>")
                                  : QStringLiteral("(495)%1-%2-%3")
                                        .arg(100 + random.bounded(900))
                                        .arg(random.bounded(100), 2, 10, QLatin1Char('0'))
                                        .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        const QDate birthday = QDate(1950, 1, 1).addDays(random.bounded(16000));
        execute(insertDistributor, {fio, address, phone, birthday.toString(Qt::ISODate)});
    }

    // Goods: one for every two thousand lines, about 80 % taxed.
    const int goodCount = int(std::clamp<qint64>(size.lines / 2000, 10, 2000));
    std::vector<Good> goods;
    QSqlQuery insertGood(db);
    prepare(insertGood, QStringLiteral("INSERT INTO GOOD (GOOD_NAME, PRICE, NsP) VALUES (?, ?, ?)"));
    for (int i = 0; i < goodCount; ++i) {
        const QString name = QStringLiteral("%1 «%2» № %3").arg(pick(random, Kinds), pick(random, Brands)).arg(i + 1);
        // Whole kopecks from 5 to 3000 roubles, some of them half roubles.
        const qint64 kopecks = random.bounded(4) == 0 ? (10 + random.bounded(6000)) * 50
                                                      : 500 + random.bounded(299500);
        const Good g{kopecks * 100, random.bounded(10) < 8};
        goods.push_back(g);
        execute(insertGood, {name, g.price, g.taxed ? 1 : 0});
    }

    // Orders over the four years up to today, numbered in date order; each
    // line goes to an order drawn at random, so an order has lines/orders
    // of them on average and a few have none.
    const QDate first(today.year() - 4, today.month(), 1);
    const int span = int(first.daysTo(today)) + 1;
    std::vector<int> days(size_t(size.orders));
    for (int &d : days)
        d = random.bounded(span);
    std::sort(days.begin(), days.end());
    std::vector<int> lineCounts(size_t(size.orders), 0);
    for (qint64 l = 0; l < size.lines; ++l)
        ++lineCounts[size_t(random.bounded(quint64(size.orders)))];

    BatchInsert insertOrder(db, "INSERT INTO \"ORDER\" (ID_ORDER, DATE, ID_DISTRIBUTOR)", 3);
    BatchInsert insertLine(db, "INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY)", 3);
    QMap<QString, qint64> monthTax;   // "yyyy-MM-01" -> the month's tax
    for (qint64 o = 0; o < size.orders; ++o) {
        const QDate date = first.addDays(days[size_t(o)]);
        insertOrder.add({o + 1, date.toString(Qt::ISODate).toLatin1(), qint64(1 + random.bounded(distributors))});
        qint64 orderTax = 0;
        bool taxed = false;
        for (int l = 0; l < lineCounts[size_t(o)]; ++l) {
            const int good = random.bounded(goodCount);
            const int quantity = random.bounded(10) == 0 ? 50 + random.bounded(151) : 1 + random.bounded(30);
            insertLine.add({o + 1, qint64(good + 1), qint64(quantity)});
            if (goods[size_t(good)].taxed) {
                orderTax += tenThousandthsHalfEven(quantity * goods[size_t(good)].price * rate);
                taxed = true;
            }
        }
        if (taxed)
            monthTax[QDate(date.year(), date.month(), 1).toString(Qt::ISODate)] += orderTax;
    }

    insertOrder.finish();
    insertLine.finish();
    linesWritten();

    // Advances of the months with taxed lines, oldest first, up to the
    // third month before the current one: the last two ended months stay due.
    const QString lastAccrued = QDate(today.year(), today.month(), 1).addMonths(-2).toString(Qt::ISODate);
    QSqlQuery insertAvans(db);
    prepare(insertAvans, QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)"));
    for (auto it = monthTax.cbegin(); it != monthTax.cend() && it.key() < lastAccrued; ++it)
        execute(insertAvans, {it.key(), it.value()});
    insertDistributor.finish();
    insertGood.finish();
    insertAvans.finish();
}

} // namespace

void generate(const QString &path, bool overwrite, const GenerateSize &size, const QDate &today,
              quint32 seed, QStringList *notes)
{
    if (size.orders < 0 || size.lines < 0)
        throw StoreError(QStringLiteral("Число заказов и строк не может быть отрицательным"));
    if (size.orders == 0 && size.lines > 0)
        throw StoreError(QStringLiteral("Строкам нужен хотя бы один заказ"));
    if (size.orders > 100000000 || size.lines > 1000000000)
        throw StoreError(QStringLiteral("Слишком много заказов или строк"));
    const QFileInfo target(path);
    if (target.exists() && !overwrite)
        throw StoreError(QStringLiteral("Файл «%1» уже существует").arg(path));

    // The schema goes into a temporary file next to the target, the data
    // follows, and only the complete store takes the target's name.
    QTemporaryFile temp(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw StoreError(QStringLiteral("Не удалось создать файл в папке «%1»: %2")
                             .arg(target.absolutePath(), temp.errorString()));
    temp.close();
    // create() writes a file of its own under the temporary name: the empty
    // placeholder goes first, so nothing is kept as a backup of it.
    QFile::remove(temp.fileName());
    create(temp.fileName(), false);
    {
        StoreConnection connection(temp.fileName(), StoreConnection::ReadWrite);
        connection.open();
        const QSqlDatabase db = connection.db();
        // The load writes every reference right by construction; the store
        // tool's check reads them all again (PRAGMA foreign_key_check).
        execute(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
        // A bulk load into a file nobody else sees yet, which is thrown away
        // if the load fails: the rollback journal in memory, no syncs until
        // the end, pages enough to hold the tables being filled.
        execute(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        execute(db, QStringLiteral("PRAGMA journal_mode = MEMORY"));
        execute(db, QStringLiteral("PRAGMA synchronous = OFF"));
        execute(db, QStringLiteral("PRAGMA cache_size = -131072"));
        // The indexes built after the load sort their rows on two threads.
        execute(db, QStringLiteral("PRAGMA threads = 2"));
        transaction(db, QStringLiteral("BEGIN"), [&] {
            // The orders' and lines' indexes are built once after the load
            // instead of row by row: the same indexes, a sort instead of
            // millions of scattered page updates.
            const QStringList indexes = loadIndexes(db);
            for (const QString &name : indexes)
                execute(db, QStringLiteral("DROP INDEX \"%1\"").arg(name));
            const QStringList triggers = loadTriggers(db);
            fill(db, size, today, seed, [&] {
                // The sorts that build the indexes run fastest in pieces
                // that fit the processor's caches: the sorter takes its
                // memory from the page cache's size.
                execute(db, QStringLiteral("PRAGMA cache_size = -4096"));
                runScript(db, QStringLiteral(":/tarvo/store/indexes.sql"));
            });
            // What the triggers would have kept, then the triggers again.
            execute(db, QStringLiteral("UPDATE ORDER_COUNT SET ORDERS = (SELECT count(*) FROM \"ORDER\")"));
            for (const QString &trigger : triggers)
                execute(db, trigger);
            // The statistics of the indexes for the store's query planner.
            execute(db, QStringLiteral("ANALYZE"));
        });
        execute(db, QStringLiteral("PRAGMA synchronous = FULL"));
    }

    // The complete store takes the target's place as every new store does:
    // refused while the old one is in use, the old one kept as a backup.
    QFile::setPermissions(temp.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                               | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    StoreReplacement replacement;
    replacement.prepare(path, notes);
    replacement.commit(temp.fileName(), notes);
    temp.setAutoRemove(false);
}

int generateCommand(const QString &path, bool force, GenerateSize size, QTextStream &out, QTextStream &err)
{
    return writeCommand(
        path, force,
        [&](QStringList *notes) { generate(path, force, size, QDate::currentDate(), 20260331, notes); },
        QStringLiteral("Создано хранилище «%1»: заказов %2, строк %3").arg(path).arg(size.orders).arg(size.lines),
        out, err);
}

} // namespace tarvo::store
