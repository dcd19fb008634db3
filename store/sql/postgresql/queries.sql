-- The store on a PostgreSQL server: the stored queries, read as
-- "select * from <name>", with the same columns and rows as the file's
-- (store/sql/queries.sql).
--
-- Money arithmetic stays in integers of ten-thousandths. A line's tax
-- QUANTITY x PRICE x SETUP.NsP (units of 1e-8) is divided by 10000 rounding
-- half to even, line by line, as the tax return sums it; "/" truncates
-- toward zero and "%" keeps the dividend's sign here as in the file, hence
-- the same explicit correction. A sum is cast back to bigint, so a sum past
-- the 64-bit limit fails ("bigint out of range") rather than give a figure
-- the program cannot hold.
--
-- "Today" is the server session's current_date: the connection sets the
-- session's time zone to the workstation's.

-- A row per order with its distributor. Lock: the first day of the month
-- after the latest advance's month; orders dated before it are closed.
-- Without an advance it is day 0, 1899-12-30, and nothing is closed.
CREATE VIEW V_ORDER AS
SELECT DISTRIBUTOR.FIO                                      AS FIO,
       DISTRIBUTOR.ADDRESS                                  AS ADDRESS,
       DISTRIBUTOR.PHONE                                    AS PHONE,
       "ORDER".DATE                                         AS DATE,
       coalesce(tarvo_lock_date(), date '1899-12-30')       AS Lock,
       "ORDER".ID_ORDER                                     AS ID_ORDER,
       "ORDER".ID_DISTRIBUTOR                               AS ID_DISTRIBUTOR
  FROM "ORDER"
 INNER JOIN DISTRIBUTOR ON DISTRIBUTOR.ID_DISTRIBUTOR = "ORDER".ID_DISTRIBUTOR
 ORDER BY "ORDER".ID_ORDER;

-- Every advance, oldest first; Month and Year are the date itself, shown by
-- the advances list as the month's name and the year.
CREATE VIEW V_AVANS AS
SELECT ID_AVANS AS ID_AVANS,
       Data     AS Data,
       Data     AS Month,
       Data     AS Year,
       SUMMA    AS SUMMA
  FROM AVANS
 ORDER BY Data, ID_AVANS;

-- The next advance due: the earliest month after the latest advance's month
-- that has ended by the clock and holds an order with a line of a taxed
-- good. SUMM is the tax of that month's taxed lines at the goods' current
-- prices. No such month: no row.
CREATE VIEW V_Get_new AS
SELECT due.NewDate AS NewDate,
       (SELECT sum(T / 10000
                   + CASE WHEN abs(T % 10000) * 2 > 10000
                            OR (abs(T % 10000) * 2 = 10000 AND (T / 10000) % 2 <> 0)
                          THEN CASE WHEN T < 0 THEN -1 ELSE 1 END
                          ELSE 0 END)::bigint
          FROM (SELECT ORDER_LINE.QUANTITY * GOOD.PRICE * SETUP.NsP AS T
                  FROM "ORDER"
                 CROSS JOIN ORDER_LINE
                 CROSS JOIN GOOD
                 CROSS JOIN SETUP
                 WHERE "ORDER".DATE >= due.NewDate
                   AND "ORDER".DATE < (due.NewDate + interval '1 month')::date
                   AND ORDER_LINE.ID_ORDER = "ORDER".ID_ORDER
                   AND GOOD.ID_GOOD = ORDER_LINE.ID_GOOD
                   AND GOOD.NsP = 1) AS taxed) AS SUMM
  FROM (SELECT date_trunc('month', o.DATE)::date AS NewDate
          FROM "ORDER" AS o
         WHERE o.DATE >= coalesce(tarvo_lock_date(), date '1900-01-01')
           AND o.DATE < date_trunc('month', current_date)::date
           AND EXISTS (SELECT 1
                         FROM ORDER_LINE
                        CROSS JOIN GOOD
                        WHERE ORDER_LINE.ID_ORDER = o.ID_ORDER
                          AND GOOD.ID_GOOD = ORDER_LINE.ID_GOOD
                          AND GOOD.NsP = 1)
         ORDER BY o.DATE
         LIMIT 1) AS due;

-- The latest advance: greatest Data, then greatest ID_AVANS.
CREATE VIEW V_Get_Old AS
SELECT Data  AS Data,
       SUMMA AS SUMMA
  FROM AVANS
 ORDER BY Data DESC, ID_AVANS DESC
 LIMIT 1;

-- The reporting quarters, from the quarter of the earliest order or advance
-- through the current quarter, oldest first.
CREATE VIEW V_Periods AS
WITH RECURSIVE
bounds (First, Last) AS (
    SELECT date_trunc('quarter', least(coalesce((SELECT min(DATE) FROM "ORDER"), current_date),
                                       coalesce((SELECT min(Data) FROM AVANS), current_date),
                                       current_date))::date,
           date_trunc('quarter', current_date)::date
),
quarter (Start) AS (
    SELECT First FROM bounds
    UNION ALL
    SELECT (quarter.Start + interval '3 months')::date FROM quarter, bounds WHERE quarter.Start < bounds.Last
)
SELECT extract(quarter FROM Start)::int || ' квартал ' || to_char(Start, 'YYYY') || ' г.' AS Period,
       Start                                                                         AS Start,
       (Start + interval '3 months' - interval '1 day')::date                        AS Finish
  FROM quarter
 ORDER BY Start;

-- The firm's data for the tax return. Name: "<name>, ИНН <INN>"; NspVal: the
-- rate in percent in its shortest decimal form ("5" for 0.05, "5.5" for
-- 0.055), formed from the integer ten-thousandths (NsP / 100 per cent).
CREATE VIEW V_Setup AS
SELECT OurIMNS AS OurIMNS,
       OurFIO  AS OURFIO,
       OurTel  AS OurTel,
       coalesce(OurName, '') || ', ИНН ' || coalesce(OurINN, '') AS Name,
       CASE WHEN NsP % 100 = 0 THEN (NsP / 100)::text
            WHEN NsP % 10 = 0  THEN (NsP / 100) || '.' || (NsP % 100 / 10)
            ELSE (NsP / 100) || '.' || lpad((NsP % 100)::text, 2, '0')
       END AS NspVal
  FROM SETUP;

-- A row per order line with its order, good and distributor, for the
-- distributor's receipt. SUMMA = QUANTITY x PRICE exactly (ten-thousandths);
-- NsP_Sum = SUMMA x rate for a taxed good, else 0, as a double in roubles.
CREATE VIEW V_Distributor_Check AS
SELECT "ORDER".ID_ORDER                   AS ID_ORDER,
       "ORDER".DATE                       AS DATE,
       DISTRIBUTOR.FIO                    AS FIO,
       ORDER_LINE.ID_ORDER_LINE           AS ID_ORDER_LINE,
       ORDER_LINE.ID_GOOD                 AS ID_GOOD,
       GOOD.GOOD_NAME                     AS GOOD_NAME,
       ORDER_LINE.QUANTITY                AS QUANTITY,
       GOOD.PRICE                         AS PRICE,
       ORDER_LINE.QUANTITY * GOOD.PRICE   AS SUMMA,
       CASE WHEN GOOD.NsP = 1
            THEN (ORDER_LINE.QUANTITY * GOOD.PRICE * SETUP.NsP)::double precision / 100000000.0
            ELSE 0.0
       END                                AS NsP_Sum,
       DISTRIBUTOR.ID_DISTRIBUTOR         AS ID_DISTRIBUTOR,
       DISTRIBUTOR.ADDRESS                AS ADDRESS,
       DISTRIBUTOR.PHONE                  AS PHONE
  FROM SETUP
 CROSS JOIN ORDER_LINE
 INNER JOIN "ORDER" ON "ORDER".ID_ORDER = ORDER_LINE.ID_ORDER
 INNER JOIN GOOD ON GOOD.ID_GOOD = ORDER_LINE.ID_GOOD
 INNER JOIN DISTRIBUTOR ON DISTRIBUTOR.ID_DISTRIBUTOR = "ORDER".ID_DISTRIBUTOR
 ORDER BY "ORDER".ID_ORDER, ORDER_LINE.ID_ORDER_LINE;
