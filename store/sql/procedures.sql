-- Tarvo.mdb: the stored procedures.
--
-- A procedure with parameters is a view of its name whose columns are its
-- parameters, in order, with an INSTEAD OF INSERT trigger that does the work.
-- It is called by position:
--     INSERT INTO Good_Insert VALUES (?, ?, ?)
-- A procedure without parameters is called as
--     INSERT INTO Add_Avans DEFAULT VALUES
-- and is an always empty table of one column whose default marks a call
-- without arguments: its BEFORE INSERT trigger refuses any value given for
-- that column (NULL included; a view could not tell VALUES (NULL) from
-- DEFAULT VALUES), does the work and ends with RAISE(IGNORE), so the row
-- itself is never stored. Add_Avans does its work in an AFTER INSERT
-- trigger instead, which deletes the row before the call ends: the table is
-- empty again once the statement is over.
-- A refusal is RAISE(ABORT, '<message>'); the whole call is one statement, so
-- nothing of a refused call is written. The table rules (rules.sql) check the
-- values themselves; the procedures convert what they are given (a price in
-- roubles) and check the keys they get.

-- DISTRIBUTOR ---------------------------------------------------------------
-- A distributor without a phone keeps the text "<Нет телефона>".

CREATE VIEW Distributor_Insert AS
SELECT NULL AS P_FIO, NULL AS P_ADDRESS, NULL AS P_PHONE, NULL AS P_BIRTHDAY WHERE 0;

CREATE TRIGGER Distributor_Insert_Run INSTEAD OF INSERT ON Distributor_Insert
BEGIN
    INSERT INTO DISTRIBUTOR (FIO, ADDRESS, PHONE, BIRTHDAY)
    VALUES (NEW.P_FIO, NEW.P_ADDRESS, coalesce(nullif(NEW.P_PHONE, ''), '<Нет телефона>'),
            NEW.P_BIRTHDAY);
END;

CREATE VIEW Distributor_Update AS
SELECT NULL AS P_FIO, NULL AS P_ADDRESS, NULL AS P_PHONE, NULL AS P_BIRTHDAY,
       NULL AS P_ID_DISTRIBUTOR WHERE 0;

CREATE TRIGGER Distributor_Update_Run INSTEAD OF INSERT ON Distributor_Update
BEGIN
    SELECT RAISE(ABORT, 'Дистрибьютор с таким кодом не найден')
     WHERE NOT EXISTS (SELECT 1 FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR);
    UPDATE DISTRIBUTOR
       SET FIO = NEW.P_FIO,
           ADDRESS = NEW.P_ADDRESS,
           PHONE = coalesce(nullif(NEW.P_PHONE, ''), '<Нет телефона>'),
           BIRTHDAY = NEW.P_BIRTHDAY
     WHERE ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR;
END;

CREATE VIEW Distributor_Delete AS
SELECT NULL AS P_ID_DISTRIBUTOR WHERE 0;

CREATE TRIGGER Distributor_Delete_Run INSTEAD OF INSERT ON Distributor_Delete
BEGIN
    SELECT RAISE(ABORT, 'Дистрибьютор с таким кодом не найден')
     WHERE NOT EXISTS (SELECT 1 FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR);
    DELETE FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR;
END;

-- GOOD ----------------------------------------------------------------------
-- P_PRICE is a price in roubles, given as exact decimal text ("150.5", as the
-- program binds it), as an INTEGER (150) or as a REAL (150.5, as the stock
-- sqlite3 shell passes a literal). It is stored as ten-thousandths without
-- any floating-point arithmetic: a REAL is first written out with 15
-- significant digits, printf('%.15g'), which gives back the decimal it was
-- typed as (a double holds 15 significant decimal digits exactly; prices are
-- below 10^6 so four decimals always fit), and every form is then read as
-- digits. A price with more than four decimals is refused, never rounded.
--
-- Good_Insert and Good_Update hand their values to GOOD_Write, which refuses
-- what is no price and splits the text at the point, and that to
-- GOOD_Write_Decimal, which checks the digits and writes the row: a new one
-- without P_ID_GOOD, else the good of that key. Neither is called by the
-- program.

CREATE VIEW GOOD_Write AS
SELECT NULL AS P_GOOD_NAME, NULL AS P_PRICE, NULL AS P_NSP, NULL AS P_ID_GOOD WHERE 0;

CREATE TRIGGER GOOD_Write_Run INSTEAD OF INSERT ON GOOD_Write
BEGIN
    SELECT RAISE(ABORT, 'Не указана цена товара') WHERE NEW.P_PRICE IS NULL;
    SELECT RAISE(ABORT, 'Цена товара должна быть числом')
     WHERE typeof(NEW.P_PRICE) NOT IN ('integer', 'real', 'text');
    SELECT RAISE(ABORT, 'Цена товара не может быть отрицательной')
     WHERE typeof(NEW.P_PRICE) IN ('integer', 'real') AND NEW.P_PRICE < 0;
    SELECT RAISE(ABORT, 'Цена товара не может превышать 900 000 руб.')
     WHERE typeof(NEW.P_PRICE) IN ('integer', 'real') AND NEW.P_PRICE > 900000;
    -- Below 0.0001 printf('%.15g') writes an exponent; such a price has more
    -- than four decimals anyway.
    SELECT RAISE(ABORT, 'Цена товара может иметь не более четырёх знаков после запятой')
     WHERE typeof(NEW.P_PRICE) = 'real' AND NEW.P_PRICE > 0 AND NEW.P_PRICE < 0.0001;
    INSERT INTO GOOD_Write_Decimal (P_GOOD_NAME, P_TEXT, P_UNITS, P_DECIMALS, P_NSP, P_ID_GOOD)
    SELECT NEW.P_GOOD_NAME, s,
           CASE WHEN dot > 0 THEN substr(s, 1, dot - 1) ELSE s END,
           CASE WHEN dot > 0 THEN substr(s, dot + 1) ELSE '' END,
           NEW.P_NSP, NEW.P_ID_GOOD
      FROM (SELECT s, instr(s, '.') AS dot
              FROM (SELECT CASE typeof(NEW.P_PRICE)
                                WHEN 'integer' THEN CAST(NEW.P_PRICE AS TEXT)
                                WHEN 'real' THEN printf('%.15g', NEW.P_PRICE)
                                ELSE trim(NEW.P_PRICE)
                           END AS s));
END;

CREATE VIEW GOOD_Write_Decimal AS
SELECT NULL AS P_GOOD_NAME, NULL AS P_TEXT, NULL AS P_UNITS, NULL AS P_DECIMALS,
       NULL AS P_NSP, NULL AS P_ID_GOOD WHERE 0;

CREATE TRIGGER GOOD_Write_Decimal_Run INSTEAD OF INSERT ON GOOD_Write_Decimal
BEGIN
    SELECT RAISE(ABORT, 'Цена товара не может быть отрицательной') WHERE NEW.P_TEXT GLOB '-*';
    SELECT RAISE(ABORT, 'Цена товара должна быть числом')
     WHERE NEW.P_UNITS || NEW.P_DECIMALS = ''
        OR NEW.P_UNITS GLOB '*[^0-9]*' OR NEW.P_DECIMALS GLOB '*[^0-9]*';
    SELECT RAISE(ABORT, 'Цена товара не может превышать 900 000 руб.')
     WHERE length(ltrim(NEW.P_UNITS, '0')) > 6;
    SELECT RAISE(ABORT, 'Цена товара может иметь не более четырёх знаков после запятой')
     WHERE length(rtrim(NEW.P_DECIMALS, '0')) > 4;
    INSERT INTO GOOD (GOOD_NAME, PRICE, NsP)
    SELECT NEW.P_GOOD_NAME,
           CAST(NEW.P_UNITS AS INTEGER) * 10000
           + CAST(substr(NEW.P_DECIMALS || '0000', 1, 4) AS INTEGER),
           NEW.P_NSP
     WHERE NEW.P_ID_GOOD IS NULL;
    UPDATE GOOD
       SET GOOD_NAME = NEW.P_GOOD_NAME,
           PRICE = CAST(NEW.P_UNITS AS INTEGER) * 10000
                   + CAST(substr(NEW.P_DECIMALS || '0000', 1, 4) AS INTEGER),
           NsP = NEW.P_NSP
     WHERE NEW.P_ID_GOOD IS NOT NULL AND ID_GOOD = NEW.P_ID_GOOD;
END;

CREATE VIEW Good_Insert AS
SELECT NULL AS P_GOOD_NAME, NULL AS P_PRICE, NULL AS P_NsP WHERE 0;

CREATE TRIGGER Good_Insert_Run INSTEAD OF INSERT ON Good_Insert
BEGIN
    INSERT INTO GOOD_Write (P_GOOD_NAME, P_PRICE, P_NSP, P_ID_GOOD)
    VALUES (NEW.P_GOOD_NAME, NEW.P_PRICE, NEW.P_NsP, NULL);
END;

CREATE VIEW Good_Update AS
SELECT NULL AS P_GOOD_NAME, NULL AS P_PRICE, NULL AS P_NSP, NULL AS P_ID_GOOD WHERE 0;

CREATE TRIGGER Good_Update_Run INSTEAD OF INSERT ON Good_Update
BEGIN
    SELECT RAISE(ABORT, 'Товар с таким кодом не найден')
     WHERE NOT EXISTS (SELECT 1 FROM GOOD WHERE ID_GOOD = NEW.P_ID_GOOD);
    INSERT INTO GOOD_Write (P_GOOD_NAME, P_PRICE, P_NSP, P_ID_GOOD)
    VALUES (NEW.P_GOOD_NAME, NEW.P_PRICE, NEW.P_NSP, NEW.P_ID_GOOD);
END;

CREATE VIEW Good_Delete AS
SELECT NULL AS P_ID_GOOD WHERE 0;

-- Refused by the GOOD table while order lines refer to the good.
CREATE TRIGGER Good_Delete_Run INSTEAD OF INSERT ON Good_Delete
BEGIN
    SELECT RAISE(ABORT, 'Товар с таким кодом не найден')
     WHERE NOT EXISTS (SELECT 1 FROM GOOD WHERE ID_GOOD = NEW.P_ID_GOOD);
    DELETE FROM GOOD WHERE ID_GOOD = NEW.P_ID_GOOD;
END;

-- ORDER ---------------------------------------------------------------------
-- The closed period is guarded by the ORDER and ORDER_LINE tables.

CREATE VIEW Order_Insert AS
SELECT NULL AS P_DATE, NULL AS P_ID_DISTRIBUTOR WHERE 0;

CREATE TRIGGER Order_Insert_Run INSTEAD OF INSERT ON Order_Insert
BEGIN
    INSERT INTO "ORDER" (DATE, ID_DISTRIBUTOR) VALUES (NEW.P_DATE, NEW.P_ID_DISTRIBUTOR);
END;

CREATE VIEW Order_Update AS
SELECT NULL AS P_DATE, NULL AS P_ID_DISTRIBUTOR, NULL AS P_ID_ORDER WHERE 0;

CREATE TRIGGER Order_Update_Run INSTEAD OF INSERT ON Order_Update
BEGIN
    SELECT RAISE(ABORT, 'Заказ с таким номером не найден')
     WHERE NOT EXISTS (SELECT 1 FROM "ORDER" WHERE ID_ORDER = NEW.P_ID_ORDER);
    UPDATE "ORDER"
       SET DATE = NEW.P_DATE,
           ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR
     WHERE ID_ORDER = NEW.P_ID_ORDER;
END;

CREATE VIEW Order_Delete AS
SELECT NULL AS P_ID_ORDER WHERE 0;

-- Deletes the order together with its lines (trigger ORDER_Delete_Lines).
CREATE TRIGGER Order_Delete_Run INSTEAD OF INSERT ON Order_Delete
BEGIN
    SELECT RAISE(ABORT, 'Заказ с таким номером не найден')
     WHERE NOT EXISTS (SELECT 1 FROM "ORDER" WHERE ID_ORDER = NEW.P_ID_ORDER);
    DELETE FROM "ORDER" WHERE ID_ORDER = NEW.P_ID_ORDER;
END;

-- AVANS ---------------------------------------------------------------------

-- Appends the advance V_Get_new shows; it becomes the last row of V_AVANS
-- and closes its month and every earlier one.
--
-- V_Get_new, whose cost is a sum over the month's lines, is read once: the
-- call's row is stored for the length of the call (Add_Avans_Run deletes it
-- before the statement ends, and only this procedure's trigger stores one),
-- and while it is there the rule of AVANS knows the advance comes from
-- V_Get_new here and does not sum the month again. Whether anything was due
-- is told by the rows the insert added (changes()).
CREATE TABLE Add_Avans (NO_PARAMETERS TEXT DEFAULT 'без параметров');

CREATE TRIGGER Add_Avans_Check BEFORE INSERT ON Add_Avans
BEGIN
    SELECT RAISE(ABORT, 'Процедура Add_Avans вызывается без параметров')
     WHERE NEW.NO_PARAMETERS IS NOT 'без параметров';
END;

CREATE TRIGGER Add_Avans_Run AFTER INSERT ON Add_Avans
BEGIN
    INSERT INTO AVANS (Data, SUMMA) SELECT NewDate, SUMM FROM V_Get_new;
    SELECT RAISE(ABORT, 'Начислять нечего: нет завершившегося месяца после последнего аванса с заказами облагаемых НсП товаров')
     WHERE changes() = 0;
    DELETE FROM Add_Avans;
END;

-- The call's row is never changed; it goes only with the call.
CREATE TRIGGER Add_Avans_Check_Update BEFORE UPDATE ON Add_Avans
BEGIN
    SELECT RAISE(ABORT, 'Процедура Add_Avans вызывается как INSERT INTO Add_Avans DEFAULT VALUES');
END;

-- Deletes the advance V_Get_Old shows, which opens its month again.
CREATE TABLE DElete_Avans (NO_PARAMETERS TEXT DEFAULT 'без параметров');

CREATE TRIGGER DElete_Avans_Run BEFORE INSERT ON DElete_Avans
BEGIN
    SELECT RAISE(ABORT, 'Процедура DElete_Avans вызывается без параметров')
     WHERE NEW.NO_PARAMETERS IS NOT 'без параметров';
    SELECT RAISE(ABORT, 'Откатывать нечего: нет ни одного аванса')
     WHERE NOT EXISTS (SELECT 1 FROM AVANS);
    DELETE FROM AVANS
     WHERE ID_AVANS = (SELECT ID_AVANS FROM AVANS ORDER BY Data DESC, ID_AVANS DESC LIMIT 1);
    SELECT RAISE(IGNORE);
END;
