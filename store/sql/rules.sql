-- Tarvo.mdb: the rules of the tables.
--
-- Every rule is a BEFORE trigger that refuses with RAISE(ABORT, '<message>'),
-- so a refused write changes nothing and the program shows a Russian message.
-- The triggers also hold where PRAGMA foreign_keys is off (the stock sqlite3
-- shell); the declared foreign keys back them up on the program's
-- connections, which switch foreign keys on.
--
-- Texts: a BLOB is no text, and a text holding a NUL character would pass
-- the length rules, since length() stops at the NUL; both are refused.
--
-- Dates: the one stored form is "YYYY-MM-DD", a day that exists, from
-- 1900-01-01 to 9999-12-31 (the program's day count and the calendar show no
-- other). date(X, '+0 days') gives X back only for such a text; a time of
-- day, a "T", a day 31 of a short month all come back different.
--
-- Money limits: a price of at most 900 000 roubles (9 000 000 000
-- ten-thousandths) and a quantity of at most 100 000. A line's amount
-- QUANTITY x PRICE is then at most 9e14 and its tax product
-- QUANTITY x PRICE x rate (rate at most 10000) at most 9e18, below the
-- 64-bit limit of 9.22e18: every product the stored queries and the tax
-- return form stays an exact integer. A sum of many such products can still
-- pass the limit; SQLite's sum() then fails with "integer overflow" rather
-- than give a wrong figure.
--
-- Closed period: an advance for a month closes every order dated before the
-- first day of the next month (the "Lock" of V_ORDER). The lock date is
--   (SELECT date(max(Data), 'start of month', '+1 month') FROM AVANS)
-- which is NULL, locking nothing, while there is no advance. A trigger message
-- is a literal in SQLite, so the messages name the closed period in words.

-- DISTRIBUTOR ---------------------------------------------------------------

CREATE TRIGGER DISTRIBUTOR_Check_Insert BEFORE INSERT ON DISTRIBUTOR
BEGIN
    SELECT RAISE(ABORT, 'Не указано ФИО дистрибьютора')
     WHERE NEW.FIO IS NULL OR trim(NEW.FIO) = '';
    SELECT RAISE(ABORT, 'Поле «ФИО» должно быть текстом без нулевых символов')
     WHERE typeof(NEW.FIO) = 'blob' OR instr(NEW.FIO, char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «ФИО» длиннее 50 символов') WHERE length(NEW.FIO) > 50;
    SELECT RAISE(ABORT, 'Поле «Адрес» должно быть текстом без нулевых символов')
     WHERE typeof(NEW.ADDRESS) = 'blob' OR instr(NEW.ADDRESS, char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «Адрес» длиннее 250 символов') WHERE length(NEW.ADDRESS) > 250;
    SELECT RAISE(ABORT, 'Поле «Телефон» должно быть текстом без нулевых символов')
     WHERE typeof(NEW.PHONE) = 'blob' OR instr(NEW.PHONE, char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «Телефон» длиннее 50 символов') WHERE length(NEW.PHONE) > 50;
    SELECT RAISE(ABORT, 'Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД')
     WHERE NEW.BIRTHDAY IS NOT NULL
       AND NOT coalesce(typeof(NEW.BIRTHDAY) = 'text'
                        AND NEW.BIRTHDAY = date(NEW.BIRTHDAY, '+0 days'), 0);
    SELECT RAISE(ABORT, 'Дата рождения должна быть от 01.01.1900 до 31.12.9999')
     WHERE NEW.BIRTHDAY NOT BETWEEN '1900-01-01' AND '9999-12-31';
END;

CREATE TRIGGER DISTRIBUTOR_Check_Update BEFORE UPDATE ON DISTRIBUTOR
BEGIN
    SELECT RAISE(ABORT, 'Код дистрибьютора не изменяется')
     WHERE NEW.ID_DISTRIBUTOR IS NOT OLD.ID_DISTRIBUTOR;
    SELECT RAISE(ABORT, 'Не указано ФИО дистрибьютора')
     WHERE NEW.FIO IS NULL OR trim(NEW.FIO) = '';
    SELECT RAISE(ABORT, 'Поле «ФИО» должно быть текстом без нулевых символов')
     WHERE typeof(NEW.FIO) = 'blob' OR instr(NEW.FIO, char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «ФИО» длиннее 50 символов') WHERE length(NEW.FIO) > 50;
    SELECT RAISE(ABORT, 'Поле «Адрес» должно быть текстом без нулевых символов')
     WHERE typeof(NEW.ADDRESS) = 'blob' OR instr(NEW.ADDRESS, char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «Адрес» длиннее 250 символов') WHERE length(NEW.ADDRESS) > 250;
    SELECT RAISE(ABORT, 'Поле «Телефон» должно быть текстом без нулевых символов')
     WHERE typeof(NEW.PHONE) = 'blob' OR instr(NEW.PHONE, char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «Телефон» длиннее 50 символов') WHERE length(NEW.PHONE) > 50;
    SELECT RAISE(ABORT, 'Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД')
     WHERE NEW.BIRTHDAY IS NOT NULL
       AND NOT coalesce(typeof(NEW.BIRTHDAY) = 'text'
                        AND NEW.BIRTHDAY = date(NEW.BIRTHDAY, '+0 days'), 0);
    SELECT RAISE(ABORT, 'Дата рождения должна быть от 01.01.1900 до 31.12.9999')
     WHERE NEW.BIRTHDAY NOT BETWEEN '1900-01-01' AND '9999-12-31';
END;

CREATE TRIGGER DISTRIBUTOR_Check_Delete BEFORE DELETE ON DISTRIBUTOR
BEGIN
    SELECT RAISE(ABORT, 'Нельзя удалить дистрибьютора: у него есть заказы')
     WHERE EXISTS (SELECT 1 FROM "ORDER" WHERE ID_DISTRIBUTOR = OLD.ID_DISTRIBUTOR);
END;

-- GOOD ----------------------------------------------------------------------

CREATE TRIGGER GOOD_Check_Insert BEFORE INSERT ON GOOD
BEGIN
    SELECT RAISE(ABORT, 'Не указано наименование товара')
     WHERE NEW.GOOD_NAME IS NULL OR trim(NEW.GOOD_NAME) = '';
    SELECT RAISE(ABORT, 'Поле «Наименование товара» должно быть текстом без нулевых символов')
     WHERE typeof(NEW.GOOD_NAME) = 'blob' OR instr(NEW.GOOD_NAME, char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «Наименование товара» длиннее 50 символов')
     WHERE length(NEW.GOOD_NAME) > 50;
    SELECT RAISE(ABORT, 'Не указана цена товара') WHERE NEW.PRICE IS NULL;
    SELECT RAISE(ABORT, 'Цена товара должна быть целым числом десятитысячных долей рубля')
     WHERE typeof(NEW.PRICE) <> 'integer';
    SELECT RAISE(ABORT, 'Цена товара не может быть отрицательной') WHERE NEW.PRICE < 0;
    SELECT RAISE(ABORT, 'Цена товара не может превышать 900 000 руб.') WHERE NEW.PRICE > 9000000000;
    SELECT RAISE(ABORT, 'Признак «Облагается НсП» должен быть 0 или 1')
     WHERE NEW.NsP IS NULL OR typeof(NEW.NsP) <> 'integer' OR NEW.NsP NOT IN (0, 1);
END;

CREATE TRIGGER GOOD_Check_Update BEFORE UPDATE ON GOOD
BEGIN
    SELECT RAISE(ABORT, 'Код товара не изменяется') WHERE NEW.ID_GOOD IS NOT OLD.ID_GOOD;
    SELECT RAISE(ABORT, 'Не указано наименование товара')
     WHERE NEW.GOOD_NAME IS NULL OR trim(NEW.GOOD_NAME) = '';
    SELECT RAISE(ABORT, 'Поле «Наименование товара» должно быть текстом без нулевых символов')
     WHERE typeof(NEW.GOOD_NAME) = 'blob' OR instr(NEW.GOOD_NAME, char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «Наименование товара» длиннее 50 символов')
     WHERE length(NEW.GOOD_NAME) > 50;
    SELECT RAISE(ABORT, 'Не указана цена товара') WHERE NEW.PRICE IS NULL;
    SELECT RAISE(ABORT, 'Цена товара должна быть целым числом десятитысячных долей рубля')
     WHERE typeof(NEW.PRICE) <> 'integer';
    SELECT RAISE(ABORT, 'Цена товара не может быть отрицательной') WHERE NEW.PRICE < 0;
    SELECT RAISE(ABORT, 'Цена товара не может превышать 900 000 руб.') WHERE NEW.PRICE > 9000000000;
    SELECT RAISE(ABORT, 'Признак «Облагается НсП» должен быть 0 или 1')
     WHERE NEW.NsP IS NULL OR typeof(NEW.NsP) <> 'integer' OR NEW.NsP NOT IN (0, 1);
END;

CREATE TRIGGER GOOD_Check_Delete BEFORE DELETE ON GOOD
BEGIN
    SELECT RAISE(ABORT, 'Нельзя удалить товар: на него ссылаются строки заказов')
     WHERE EXISTS (SELECT 1 FROM ORDER_LINE WHERE ID_GOOD = OLD.ID_GOOD);
END;

-- ORDER ---------------------------------------------------------------------

CREATE TRIGGER ORDER_Check_Insert BEFORE INSERT ON "ORDER"
BEGIN
    SELECT RAISE(ABORT, 'Заказ с таким номером уже есть')
     WHERE EXISTS (SELECT 1 FROM "ORDER" WHERE ID_ORDER = NEW.ID_ORDER);
    SELECT RAISE(ABORT, 'Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД')
     WHERE NOT coalesce(typeof(NEW.DATE) = 'text' AND NEW.DATE = date(NEW.DATE, '+0 days'), 0);
    SELECT RAISE(ABORT, 'Дата заказа должна быть от 01.01.1900 до 31.12.9999')
     WHERE NEW.DATE NOT BETWEEN '1900-01-01' AND '9999-12-31';
    SELECT RAISE(ABORT, 'Дистрибьютор заказа не найден')
     WHERE NOT EXISTS (SELECT 1 FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = NEW.ID_DISTRIBUTOR);
    SELECT RAISE(ABORT, 'Период по месяц последнего аванса включительно закрыт: заказ с такой датой добавить нельзя')
     WHERE NEW.DATE < (SELECT date(max(Data), 'start of month', '+1 month') FROM AVANS);
END;

CREATE TRIGGER ORDER_Check_Update BEFORE UPDATE ON "ORDER"
BEGIN
    SELECT RAISE(ABORT, 'Номер заказа не изменяется') WHERE NEW.ID_ORDER IS NOT OLD.ID_ORDER;
    SELECT RAISE(ABORT, 'Период по месяц последнего аванса включительно закрыт: заказ этого периода изменить нельзя')
     WHERE OLD.DATE < (SELECT date(max(Data), 'start of month', '+1 month') FROM AVANS);
    SELECT RAISE(ABORT, 'Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД')
     WHERE NOT coalesce(typeof(NEW.DATE) = 'text' AND NEW.DATE = date(NEW.DATE, '+0 days'), 0);
    SELECT RAISE(ABORT, 'Дата заказа должна быть от 01.01.1900 до 31.12.9999')
     WHERE NEW.DATE NOT BETWEEN '1900-01-01' AND '9999-12-31';
    SELECT RAISE(ABORT, 'Период по месяц последнего аванса включительно закрыт: заказ нельзя перенести в этот период')
     WHERE NEW.DATE < (SELECT date(max(Data), 'start of month', '+1 month') FROM AVANS);
    SELECT RAISE(ABORT, 'Дистрибьютор заказа не найден')
     WHERE NOT EXISTS (SELECT 1 FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = NEW.ID_DISTRIBUTOR);
END;

CREATE TRIGGER ORDER_Check_Delete BEFORE DELETE ON "ORDER"
BEGIN
    SELECT RAISE(ABORT, 'Период по месяц последнего аванса включительно закрыт: заказ этого периода удалить нельзя')
     WHERE OLD.DATE < (SELECT date(max(Data), 'start of month', '+1 month') FROM AVANS);
END;

-- The number of orders in ORDER_COUNT (counts.sql) follows every order
-- added or deleted. An order is never replaced in place (INSERT OR REPLACE
-- would delete the old one without its delete triggers): a number taken is
-- refused in ORDER_Check_Insert.
CREATE TRIGGER ORDER_Count_Insert AFTER INSERT ON "ORDER"
BEGIN
    UPDATE ORDER_COUNT SET ORDERS = ORDERS + 1;
END;

CREATE TRIGGER ORDER_Count_Delete AFTER DELETE ON "ORDER"
BEGIN
    UPDATE ORDER_COUNT SET ORDERS = ORDERS - 1;
END;

-- An order's lines go with it, also where foreign keys are off.
CREATE TRIGGER ORDER_Delete_Lines AFTER DELETE ON "ORDER"
BEGIN
    DELETE FROM ORDER_LINE WHERE ID_ORDER = OLD.ID_ORDER;
END;

-- ORDER_LINE ----------------------------------------------------------------
-- The orders window writes lines directly, so the closed period is guarded
-- here and not only in the procedures.

CREATE TRIGGER ORDER_LINE_Check_Insert BEFORE INSERT ON ORDER_LINE
BEGIN
    SELECT RAISE(ABORT, 'Заказ строки не найден')
     WHERE NOT EXISTS (SELECT 1 FROM "ORDER" WHERE ID_ORDER = NEW.ID_ORDER);
    SELECT RAISE(ABORT, 'Период по месяц последнего аванса включительно закрыт: строку заказа этого периода добавить нельзя')
     WHERE (SELECT DATE FROM "ORDER" WHERE ID_ORDER = NEW.ID_ORDER)
           < (SELECT date(max(Data), 'start of month', '+1 month') FROM AVANS);
    SELECT RAISE(ABORT, 'Товар строки не найден')
     WHERE NOT EXISTS (SELECT 1 FROM GOOD WHERE ID_GOOD = NEW.ID_GOOD);
    SELECT RAISE(ABORT, 'Не указано количество') WHERE NEW.QUANTITY IS NULL;
    SELECT RAISE(ABORT, 'Количество должно быть целым числом') WHERE typeof(NEW.QUANTITY) <> 'integer';
    SELECT RAISE(ABORT, 'Количество не может быть отрицательным') WHERE NEW.QUANTITY < 0;
    SELECT RAISE(ABORT, 'Количество не может превышать 100 000') WHERE NEW.QUANTITY > 100000;
END;

CREATE TRIGGER ORDER_LINE_Check_Update BEFORE UPDATE ON ORDER_LINE
BEGIN
    SELECT RAISE(ABORT, 'Код строки заказа не изменяется')
     WHERE NEW.ID_ORDER_LINE IS NOT OLD.ID_ORDER_LINE;
    SELECT RAISE(ABORT, 'Период по месяц последнего аванса включительно закрыт: строку заказа этого периода изменить нельзя')
     WHERE (SELECT DATE FROM "ORDER" WHERE ID_ORDER = OLD.ID_ORDER)
           < (SELECT date(max(Data), 'start of month', '+1 month') FROM AVANS);
    SELECT RAISE(ABORT, 'Заказ строки не найден')
     WHERE NOT EXISTS (SELECT 1 FROM "ORDER" WHERE ID_ORDER = NEW.ID_ORDER);
    SELECT RAISE(ABORT, 'Период по месяц последнего аванса включительно закрыт: строку нельзя перенести в заказ этого периода')
     WHERE (SELECT DATE FROM "ORDER" WHERE ID_ORDER = NEW.ID_ORDER)
           < (SELECT date(max(Data), 'start of month', '+1 month') FROM AVANS);
    SELECT RAISE(ABORT, 'Товар строки не найден')
     WHERE NOT EXISTS (SELECT 1 FROM GOOD WHERE ID_GOOD = NEW.ID_GOOD);
    SELECT RAISE(ABORT, 'Не указано количество') WHERE NEW.QUANTITY IS NULL;
    SELECT RAISE(ABORT, 'Количество должно быть целым числом') WHERE typeof(NEW.QUANTITY) <> 'integer';
    SELECT RAISE(ABORT, 'Количество не может быть отрицательным') WHERE NEW.QUANTITY < 0;
    SELECT RAISE(ABORT, 'Количество не может превышать 100 000') WHERE NEW.QUANTITY > 100000;
END;

CREATE TRIGGER ORDER_LINE_Check_Delete BEFORE DELETE ON ORDER_LINE
BEGIN
    SELECT RAISE(ABORT, 'Период по месяц последнего аванса включительно закрыт: строку заказа этого периода удалить нельзя')
     WHERE (SELECT DATE FROM "ORDER" WHERE ID_ORDER = OLD.ID_ORDER)
           < (SELECT date(max(Data), 'start of month', '+1 month') FROM AVANS);
END;

-- SETUP ---------------------------------------------------------------------
-- Exactly one row, so the queries that cross-join SETUP neither drop nor
-- repeat lines.

CREATE TRIGGER SETUP_Check_Insert BEFORE INSERT ON SETUP
BEGIN
    SELECT RAISE(ABORT, 'Настройки хранятся в одной строке SETUP: вторую строку добавить нельзя')
     WHERE EXISTS (SELECT 1 FROM SETUP);
    SELECT RAISE(ABORT, 'Реквизиты должны быть текстом без нулевых символов')
     WHERE 'blob' IN (typeof(NEW.OurName), typeof(NEW.OurINN), typeof(NEW.OurBank), typeof(NEW.OurBIK),
                      typeof(NEW.OurKorrSch), typeof(NEW.OurRs), typeof(NEW.OurFIO), typeof(NEW.OurTel),
                      typeof(NEW.OurIMNS), typeof(NEW.MNSINN), typeof(NEW.MNSBank), typeof(NEW.MNSBIK),
                      typeof(NEW.MNSKorrSch), typeof(NEW.MNSRs), typeof(NEW.MNSNAME))
        OR instr(coalesce(NEW.OurName, '') || coalesce(NEW.OurINN, '') || coalesce(NEW.OurBank, '')
                 || coalesce(NEW.OurBIK, '') || coalesce(NEW.OurKorrSch, '') || coalesce(NEW.OurRs, '')
                 || coalesce(NEW.OurFIO, '') || coalesce(NEW.OurTel, '') || coalesce(NEW.OurIMNS, '')
                 || coalesce(NEW.MNSINN, '') || coalesce(NEW.MNSBank, '') || coalesce(NEW.MNSBIK, '')
                 || coalesce(NEW.MNSKorrSch, '') || coalesce(NEW.MNSRs, '') || coalesce(NEW.MNSNAME, ''),
                 char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Наименование» длиннее 50 символов') WHERE length(NEW.OurName) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: ИНН» длиннее 50 символов') WHERE length(NEW.OurINN) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Наименование Банка» длиннее 50 символов') WHERE length(NEW.OurBank) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: БИК» длиннее 50 символов') WHERE length(NEW.OurBIK) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Корр. счет» длиннее 50 символов') WHERE length(NEW.OurKorrSch) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Расчетный счет» длиннее 50 символов') WHERE length(NEW.OurRs) > 50;
    SELECT RAISE(ABORT, 'Поле «ФИО ответственного лица» длиннее 50 символов') WHERE length(NEW.OurFIO) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Телефон» длиннее 50 символов') WHERE length(NEW.OurTel) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Номер» длиннее 50 символов') WHERE length(NEW.OurIMNS) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: ИНН» длиннее 50 символов') WHERE length(NEW.MNSINN) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Наименование Банка» длиннее 50 символов') WHERE length(NEW.MNSBank) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: БИК» длиннее 50 символов') WHERE length(NEW.MNSBIK) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Корр. счет» длиннее 50 символов') WHERE length(NEW.MNSKorrSch) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Расчетный счет» длиннее 50 символов') WHERE length(NEW.MNSRs) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Наименование» длиннее 50 символов') WHERE length(NEW.MNSNAME) > 50;
    SELECT RAISE(ABORT, 'Не указана ставка НсП') WHERE NEW.NsP IS NULL;
    SELECT RAISE(ABORT, 'Ставка НсП должна быть целым числом десятитысячных долей')
     WHERE typeof(NEW.NsP) <> 'integer';
    SELECT RAISE(ABORT, 'Ставка НсП должна быть от 0 до 1') WHERE NEW.NsP < 0 OR NEW.NsP > 10000;
END;

CREATE TRIGGER SETUP_Check_Update BEFORE UPDATE ON SETUP
BEGIN
    SELECT RAISE(ABORT, 'Реквизиты должны быть текстом без нулевых символов')
     WHERE 'blob' IN (typeof(NEW.OurName), typeof(NEW.OurINN), typeof(NEW.OurBank), typeof(NEW.OurBIK),
                      typeof(NEW.OurKorrSch), typeof(NEW.OurRs), typeof(NEW.OurFIO), typeof(NEW.OurTel),
                      typeof(NEW.OurIMNS), typeof(NEW.MNSINN), typeof(NEW.MNSBank), typeof(NEW.MNSBIK),
                      typeof(NEW.MNSKorrSch), typeof(NEW.MNSRs), typeof(NEW.MNSNAME))
        OR instr(coalesce(NEW.OurName, '') || coalesce(NEW.OurINN, '') || coalesce(NEW.OurBank, '')
                 || coalesce(NEW.OurBIK, '') || coalesce(NEW.OurKorrSch, '') || coalesce(NEW.OurRs, '')
                 || coalesce(NEW.OurFIO, '') || coalesce(NEW.OurTel, '') || coalesce(NEW.OurIMNS, '')
                 || coalesce(NEW.MNSINN, '') || coalesce(NEW.MNSBank, '') || coalesce(NEW.MNSBIK, '')
                 || coalesce(NEW.MNSKorrSch, '') || coalesce(NEW.MNSRs, '') || coalesce(NEW.MNSNAME, ''),
                 char(0)) > 0;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Наименование» длиннее 50 символов') WHERE length(NEW.OurName) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: ИНН» длиннее 50 символов') WHERE length(NEW.OurINN) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Наименование Банка» длиннее 50 символов') WHERE length(NEW.OurBank) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: БИК» длиннее 50 символов') WHERE length(NEW.OurBIK) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Корр. счет» длиннее 50 символов') WHERE length(NEW.OurKorrSch) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Расчетный счет» длиннее 50 символов') WHERE length(NEW.OurRs) > 50;
    SELECT RAISE(ABORT, 'Поле «ФИО ответственного лица» длиннее 50 символов') WHERE length(NEW.OurFIO) > 50;
    SELECT RAISE(ABORT, 'Поле «Наши реквизиты: Телефон» длиннее 50 символов') WHERE length(NEW.OurTel) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Номер» длиннее 50 символов') WHERE length(NEW.OurIMNS) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: ИНН» длиннее 50 символов') WHERE length(NEW.MNSINN) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Наименование Банка» длиннее 50 символов') WHERE length(NEW.MNSBank) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: БИК» длиннее 50 символов') WHERE length(NEW.MNSBIK) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Корр. счет» длиннее 50 символов') WHERE length(NEW.MNSKorrSch) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Расчетный счет» длиннее 50 символов') WHERE length(NEW.MNSRs) > 50;
    SELECT RAISE(ABORT, 'Поле «Реквизиты МНС: Наименование» длиннее 50 символов') WHERE length(NEW.MNSNAME) > 50;
    SELECT RAISE(ABORT, 'Не указана ставка НсП') WHERE NEW.NsP IS NULL;
    SELECT RAISE(ABORT, 'Ставка НсП должна быть целым числом десятитысячных долей')
     WHERE typeof(NEW.NsP) <> 'integer';
    SELECT RAISE(ABORT, 'Ставка НсП должна быть от 0 до 1') WHERE NEW.NsP < 0 OR NEW.NsP > 10000;
END;

CREATE TRIGGER SETUP_Check_Delete BEFORE DELETE ON SETUP
BEGIN
    SELECT RAISE(ABORT, 'Строку настроек SETUP удалить нельзя');
END;

-- ORDER_COUNT ---------------------------------------------------------------
-- Exactly one row, moved by the orders' triggers.

CREATE TRIGGER ORDER_COUNT_Check_Insert BEFORE INSERT ON ORDER_COUNT
BEGIN
    SELECT RAISE(ABORT, 'Число заказов хранится в одной строке ORDER_COUNT: вторую строку добавить нельзя')
     WHERE EXISTS (SELECT 1 FROM ORDER_COUNT);
END;

CREATE TRIGGER ORDER_COUNT_Check_Delete BEFORE DELETE ON ORDER_COUNT
BEGIN
    SELECT RAISE(ABORT, 'Строку числа заказов ORDER_COUNT удалить нельзя');
END;

-- AVANS ---------------------------------------------------------------------
-- Advances change only as Add_Avans and DElete_Avans change them: a new row
-- is the advance V_Get_new shows, with its month and amount; a row is never
-- changed; only the latest advance (V_Get_Old) is deleted. So an advance is
-- never negative, never in a month that has not ended, and the lock date
-- only moves month by month.

CREATE TRIGGER AVANS_Check_Insert BEFORE INSERT ON AVANS
BEGIN
    SELECT RAISE(ABORT, 'Поле «Дата аванса» должно содержать дату в виде ГГГГ-ММ-ДД')
     WHERE NOT coalesce(typeof(NEW.Data) = 'text' AND NEW.Data = date(NEW.Data, '+0 days'), 0);
    SELECT RAISE(ABORT, 'Не указана сумма аванса') WHERE NEW.SUMMA IS NULL;
    SELECT RAISE(ABORT, 'Сумма аванса должна быть целым числом десятитысячных долей рубля')
     WHERE typeof(NEW.SUMMA) <> 'integer';
    SELECT RAISE(ABORT, 'Сумма аванса не может быть отрицательной') WHERE NEW.SUMMA < 0;
    -- Add_Avans, in the middle of its call (its row present), writes what
    -- V_Get_new shows; any other writer is held to V_Get_new here. CASE
    -- leaves the month unsummed in the first case.
    SELECT RAISE(ABORT, 'Аванс начисляется только процедурой Add_Avans: за очередной месяц и в сумме, которые показывает V_Get_new')
     WHERE CASE WHEN EXISTS (SELECT 1 FROM Add_Avans) THEN 0
                ELSE NOT EXISTS (SELECT 1 FROM V_Get_new WHERE NewDate = NEW.Data AND SUMM = NEW.SUMMA)
           END;
END;

CREATE TRIGGER AVANS_Check_Update BEFORE UPDATE ON AVANS
BEGIN
    SELECT RAISE(ABORT, 'Начисленный аванс не изменяется: последний аванс можно только откатить процедурой DElete_Avans');
END;

CREATE TRIGGER AVANS_Check_Delete BEFORE DELETE ON AVANS
BEGIN
    SELECT RAISE(ABORT, 'Удалить можно только последний аванс (процедура DElete_Avans)')
     WHERE OLD.ID_AVANS IS NOT (SELECT ID_AVANS FROM AVANS ORDER BY Data DESC, ID_AVANS DESC LIMIT 1);
END;

-- TABLE_CHANGES ---------------------------------------------------------------
-- Every row written to a table moves its count (changes.sql), so that a
-- program reading from that table sees another program's change to it.

CREATE TRIGGER DISTRIBUTOR_Changes_Insert AFTER INSERT ON DISTRIBUTOR
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'DISTRIBUTOR';
END;

CREATE TRIGGER DISTRIBUTOR_Changes_Update AFTER UPDATE ON DISTRIBUTOR
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'DISTRIBUTOR';
END;

CREATE TRIGGER DISTRIBUTOR_Changes_Delete AFTER DELETE ON DISTRIBUTOR
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'DISTRIBUTOR';
END;

CREATE TRIGGER GOOD_Changes_Insert AFTER INSERT ON GOOD
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'GOOD';
END;

CREATE TRIGGER GOOD_Changes_Update AFTER UPDATE ON GOOD
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'GOOD';
END;

CREATE TRIGGER GOOD_Changes_Delete AFTER DELETE ON GOOD
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'GOOD';
END;

CREATE TRIGGER ORDER_Changes_Insert AFTER INSERT ON "ORDER"
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'ORDER';
END;

CREATE TRIGGER ORDER_Changes_Update AFTER UPDATE ON "ORDER"
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'ORDER';
END;

CREATE TRIGGER ORDER_Changes_Delete AFTER DELETE ON "ORDER"
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'ORDER';
END;

CREATE TRIGGER ORDER_COUNT_Changes_Insert AFTER INSERT ON ORDER_COUNT
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'ORDER_COUNT';
END;

CREATE TRIGGER ORDER_COUNT_Changes_Update AFTER UPDATE ON ORDER_COUNT
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'ORDER_COUNT';
END;

CREATE TRIGGER ORDER_COUNT_Changes_Delete AFTER DELETE ON ORDER_COUNT
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'ORDER_COUNT';
END;

CREATE TRIGGER ORDER_LINE_Changes_Insert AFTER INSERT ON ORDER_LINE
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'ORDER_LINE';
END;

CREATE TRIGGER ORDER_LINE_Changes_Update AFTER UPDATE ON ORDER_LINE
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'ORDER_LINE';
END;

CREATE TRIGGER ORDER_LINE_Changes_Delete AFTER DELETE ON ORDER_LINE
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'ORDER_LINE';
END;

CREATE TRIGGER AVANS_Changes_Insert AFTER INSERT ON AVANS
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'AVANS';
END;

CREATE TRIGGER AVANS_Changes_Update AFTER UPDATE ON AVANS
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'AVANS';
END;

CREATE TRIGGER AVANS_Changes_Delete AFTER DELETE ON AVANS
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'AVANS';
END;

CREATE TRIGGER SETUP_Changes_Insert AFTER INSERT ON SETUP
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'SETUP';
END;

CREATE TRIGGER SETUP_Changes_Update AFTER UPDATE ON SETUP
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'SETUP';
END;

CREATE TRIGGER SETUP_Changes_Delete AFTER DELETE ON SETUP
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = 'SETUP';
END;
