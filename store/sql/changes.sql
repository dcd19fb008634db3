-- Tarvo.mdb: how many times each table was changed, moved by the store's own
-- triggers (rules.sql) with every row written, in the same transaction. A
-- program tells by it whether another program changed one of the tables it
-- read from; SQLite's data version tells only that some table changed. One
-- row per table. Written with the tables of a new store and added to a store
-- of an earlier version when it is upgraded.

CREATE TABLE TABLE_CHANGES (
    TABLE_NAME TEXT NOT NULL PRIMARY KEY,
    CHANGES    INTEGER NOT NULL
);

INSERT INTO TABLE_CHANGES (TABLE_NAME, CHANGES) VALUES
    ('DISTRIBUTOR', 0), ('GOOD', 0), ('ORDER', 0), ('ORDER_COUNT', 0), ('ORDER_LINE', 0),
    ('AVANS', 0), ('SETUP', 0);
