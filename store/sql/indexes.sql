-- Tarvo.mdb: the indexes. Written when a store is created and again when an
-- older store is upgraded, hence IF NOT EXISTS.
--
-- ORDER_LINE_ORDER carries every column the totals of an order need (the
-- good for its price, the quantity), so an order's totals, the grouped
-- totals of all orders and the sums of a month or a period read the index
-- alone and never the table.

CREATE INDEX IF NOT EXISTS ORDER_DISTRIBUTOR ON "ORDER" (ID_DISTRIBUTOR);
CREATE INDEX IF NOT EXISTS ORDER_DATE ON "ORDER" (DATE);
CREATE INDEX IF NOT EXISTS ORDER_LINE_ORDER ON ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY);
CREATE INDEX IF NOT EXISTS ORDER_LINE_GOOD ON ORDER_LINE (ID_GOOD);
CREATE INDEX IF NOT EXISTS AVANS_DATA ON AVANS (Data);
