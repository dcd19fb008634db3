-- Tarvo.mdb: the tables of the sales-tax workstation, written once when a
-- store is created. Their rules are in rules.sql, their indexes in
-- indexes.sql; both are laid again over an older store when it is upgraded.
--
-- Declared types are read back by the program's data layer
-- (sqlite3_column_decltype), so they are spelled exactly:
--   INTEGER    keys and whole numbers
--   TEXT(50)   texts of at most 50 characters (ADDRESS: TEXT(250))
--   CURRENCY   money and the rate: an INTEGER count of ten-thousandths
--              (12.5 is stored as 125000)
--   BOOLEAN    0 or 1
--   DATETIME   a whole date as ISO-8601 text "2026-03-31", from 1900-01-01
--              to 9999-12-31; the program writes no time of day, so this is
--              the one form stored (the period filters compare text)

CREATE TABLE DISTRIBUTOR (
    ID_DISTRIBUTOR INTEGER PRIMARY KEY AUTOINCREMENT,
    FIO            TEXT(50) NOT NULL,
    ADDRESS        TEXT(250),
    BIRTHDAY       DATETIME,
    PHONE          TEXT(50)
);

CREATE TABLE GOOD (
    ID_GOOD   INTEGER PRIMARY KEY AUTOINCREMENT,
    GOOD_NAME TEXT(50) NOT NULL,
    PRICE     CURRENCY NOT NULL,
    NsP       BOOLEAN NOT NULL
);

CREATE TABLE "ORDER" (
    ID_ORDER       INTEGER PRIMARY KEY AUTOINCREMENT,
    DATE           DATETIME NOT NULL,
    ID_DISTRIBUTOR INTEGER NOT NULL REFERENCES DISTRIBUTOR (ID_DISTRIBUTOR)
);

CREATE TABLE ORDER_LINE (
    ID_ORDER_LINE INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_ORDER      INTEGER NOT NULL REFERENCES "ORDER" (ID_ORDER) ON DELETE CASCADE,
    ID_GOOD       INTEGER NOT NULL REFERENCES GOOD (ID_GOOD),
    QUANTITY      INTEGER NOT NULL
);

CREATE TABLE SETUP (
    OurName    TEXT(50) DEFAULT '',
    OurINN     TEXT(50) DEFAULT '',
    OurBank    TEXT(50) DEFAULT '',
    OurBIK     TEXT(50) DEFAULT '',
    OurKorrSch TEXT(50) DEFAULT '',
    OurRs      TEXT(50) DEFAULT '',
    OurFIO     TEXT(50) DEFAULT '',
    OurTel     TEXT(50) DEFAULT '',
    OurIMNS    TEXT(50) DEFAULT '',
    MNSINN     TEXT(50) DEFAULT '',
    MNSBank    TEXT(50) DEFAULT '',
    MNSBIK     TEXT(50) DEFAULT '',
    MNSKorrSch TEXT(50) DEFAULT '',
    MNSRs      TEXT(50) DEFAULT '',
    MNSNAME    TEXT(50) DEFAULT '',
    NsP        CURRENCY NOT NULL DEFAULT 500
);

CREATE TABLE AVANS (
    ID_AVANS INTEGER PRIMARY KEY AUTOINCREMENT,
    Data     DATETIME NOT NULL,
    SUMMA    CURRENCY NOT NULL
);

-- The single row of requisites and the rate: empty requisites, rate 5 %.
INSERT INTO SETUP (NsP) VALUES (500);
