-- The store on a PostgreSQL server: the indexes, the same as the file's.
--
-- ORDER_LINE_ORDER carries every column the totals of an order need (the
-- good for its price, the quantity), so an order's totals and the sums of a
-- month or a period can be read from the index alone. SETUP_ONE keeps the
-- setup to one row also when two sessions add one at the same time (the
-- rule of rules.sql gives the message; the index holds under concurrency).

CREATE INDEX IF NOT EXISTS ORDER_DISTRIBUTOR ON "ORDER" (ID_DISTRIBUTOR);
CREATE INDEX IF NOT EXISTS ORDER_DATE ON "ORDER" (DATE);
CREATE INDEX IF NOT EXISTS ORDER_LINE_ORDER ON ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY);
CREATE INDEX IF NOT EXISTS ORDER_LINE_GOOD ON ORDER_LINE (ID_GOOD);
CREATE INDEX IF NOT EXISTS AVANS_DATA ON AVANS (Data);
CREATE UNIQUE INDEX IF NOT EXISTS SETUP_ONE ON SETUP ((true));
