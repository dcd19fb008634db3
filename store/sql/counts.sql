-- Tarvo.mdb: the number of orders, kept by the store itself so that the
-- orders list tells how many orders there are without walking an index.
-- One row; the triggers ORDER_Count_Insert and ORDER_Count_Delete
-- (rules.sql) move it with every order added or deleted, in the same
-- transaction. Written with the tables of a new store and added, counted
-- once, to a store of an earlier version when it is upgraded; the store
-- tool's check compares it with count(*).

CREATE TABLE ORDER_COUNT (
    ORDERS INTEGER NOT NULL
);

INSERT INTO ORDER_COUNT (ORDERS) SELECT count(*) FROM "ORDER";
