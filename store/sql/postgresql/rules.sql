-- The store on a PostgreSQL server: the rules of the tables, the same rules
-- with the same messages as the file's (store/sql/rules.sql).
--
-- Every rule is a BEFORE trigger whose function refuses with RAISE EXCEPTION
-- '<message>', so a refused statement changes nothing and the program shows
-- the Russian message. The checks run in the file's order, so the first rule
-- broken names the same cause on both engines.
--
-- What the column types already do: a text cannot hold a NUL character on
-- the server, and a date column holds only whole dates that exist. The
-- procedures take dates as text and check their form themselves
-- (tarvo_iso_date), so the program's dates are refused with the file's
-- messages; a date written directly is read by the server's own date input.
--
-- Closed period: an advance for a month closes every order dated before the
-- first day of the next month (tarvo_lock_date). Sessions write at the same
-- time, so the rule is taken with a transaction-level advisory lock: the
-- writers of orders and lines hold it shared, the writers of advances
-- (Add_Avans, DElete_Avans, any write of AVANS) exclusive. The lock comes
-- before the rule reads AVANS or the orders, and each statement of a
-- function reads what was committed when it starts; so a line is either
-- refused as closed or committed before the advance reads the month's
-- lines, and never left inside a closed month outside its advance.

CREATE FUNCTION tarvo_period_shared() RETURNS void LANGUAGE sql AS
$$ SELECT pg_advisory_xact_lock_shared(7340001) $$;

CREATE FUNCTION tarvo_period_exclusive() RETURNS void LANGUAGE sql AS
$$ SELECT pg_advisory_xact_lock(7340001) $$;

-- The first day of the month after the latest advance's month; NULL, locking
-- nothing, while there is no advance.
CREATE FUNCTION tarvo_lock_date() RETURNS date LANGUAGE sql STABLE AS
$$ SELECT (date_trunc('month', max(Data)) + interval '1 month')::date FROM AVANS $$;

-- True for a date inside the closed period.
CREATE FUNCTION tarvo_closed(d date) RETURNS boolean LANGUAGE sql STABLE AS
$$ SELECT coalesce(d < tarvo_lock_date(), false) $$;

-- A date given as text in the one form "YYYY-MM-DD", a day that exists;
-- NULL stays NULL when `required` is false. Year 0000 is a day of that form
-- outside the range (the file reads it as a date too).
CREATE FUNCTION tarvo_iso_date(value text, required boolean, form_message text, range_message text)
RETURNS date LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    d date;
BEGIN
    IF value IS NULL THEN
        IF required THEN
            RAISE EXCEPTION '%', form_message;
        END IF;
        RETURN NULL;
    END IF;
    IF value !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
        RAISE EXCEPTION '%', form_message;
    END IF;
    BEGIN
        d := make_date(CASE WHEN substr(value, 1, 4) = '0000' THEN 2000 ELSE substr(value, 1, 4)::int END,
                       substr(value, 6, 2)::int, substr(value, 9, 2)::int);
    EXCEPTION WHEN others THEN
        RAISE EXCEPTION '%', form_message;
    END;
    IF substr(value, 1, 4) = '0000' OR d < date '1900-01-01' THEN
        RAISE EXCEPTION '%', range_message;
    END IF;
    RETURN d;
END $$;

-- DISTRIBUTOR ---------------------------------------------------------------

CREATE FUNCTION tarvo_check_distributor(fio text, address text, phone text) RETURNS void
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF fio IS NULL OR trim(fio) = '' THEN
        RAISE EXCEPTION 'Не указано ФИО дистрибьютора';
    END IF;
    IF length(fio) > 50 THEN
        RAISE EXCEPTION 'Поле «ФИО» длиннее 50 символов';
    END IF;
    IF length(address) > 250 THEN
        RAISE EXCEPTION 'Поле «Адрес» длиннее 250 символов';
    END IF;
    IF length(phone) > 50 THEN
        RAISE EXCEPTION 'Поле «Телефон» длиннее 50 символов';
    END IF;
END $$;

CREATE FUNCTION DISTRIBUTOR_Check() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        IF EXISTS (SELECT 1 FROM "ORDER" WHERE ID_DISTRIBUTOR = OLD.ID_DISTRIBUTOR) THEN
            RAISE EXCEPTION 'Нельзя удалить дистрибьютора: у него есть заказы';
        END IF;
        RETURN OLD;
    END IF;
    IF TG_OP = 'UPDATE' AND NEW.ID_DISTRIBUTOR IS DISTINCT FROM OLD.ID_DISTRIBUTOR THEN
        RAISE EXCEPTION 'Код дистрибьютора не изменяется';
    END IF;
    PERFORM tarvo_check_distributor(NEW.FIO, NEW.ADDRESS, NEW.PHONE);
    IF NEW.BIRTHDAY NOT BETWEEN date '1900-01-01' AND date '9999-12-31' THEN
        RAISE EXCEPTION 'Дата рождения должна быть от 01.01.1900 до 31.12.9999';
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER DISTRIBUTOR_Check BEFORE INSERT OR UPDATE OR DELETE ON DISTRIBUTOR
FOR EACH ROW EXECUTE FUNCTION DISTRIBUTOR_Check();

-- GOOD ----------------------------------------------------------------------

CREATE FUNCTION GOOD_Check() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        IF EXISTS (SELECT 1 FROM ORDER_LINE WHERE ID_GOOD = OLD.ID_GOOD) THEN
            RAISE EXCEPTION 'Нельзя удалить товар: на него ссылаются строки заказов';
        END IF;
        RETURN OLD;
    END IF;
    IF TG_OP = 'UPDATE' AND NEW.ID_GOOD IS DISTINCT FROM OLD.ID_GOOD THEN
        RAISE EXCEPTION 'Код товара не изменяется';
    END IF;
    IF NEW.GOOD_NAME IS NULL OR trim(NEW.GOOD_NAME) = '' THEN
        RAISE EXCEPTION 'Не указано наименование товара';
    END IF;
    IF length(NEW.GOOD_NAME) > 50 THEN
        RAISE EXCEPTION 'Поле «Наименование товара» длиннее 50 символов';
    END IF;
    IF NEW.PRICE IS NULL THEN
        RAISE EXCEPTION 'Не указана цена товара';
    END IF;
    IF NEW.PRICE < 0 THEN
        RAISE EXCEPTION 'Цена товара не может быть отрицательной';
    END IF;
    IF NEW.PRICE > 9000000000 THEN
        RAISE EXCEPTION 'Цена товара не может превышать 900 000 руб.';
    END IF;
    IF NEW.NsP IS NULL OR NEW.NsP NOT IN (0, 1) THEN
        RAISE EXCEPTION 'Признак «Облагается НсП» должен быть 0 или 1';
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER GOOD_Check BEFORE INSERT OR UPDATE OR DELETE ON GOOD
FOR EACH ROW EXECUTE FUNCTION GOOD_Check();

-- ORDER ---------------------------------------------------------------------

CREATE FUNCTION ORDER_Check() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM tarvo_period_shared();
    IF TG_OP = 'DELETE' THEN
        IF tarvo_closed(OLD.DATE) THEN
            RAISE EXCEPTION 'Период по месяц последнего аванса включительно закрыт: заказ этого периода удалить нельзя';
        END IF;
        RETURN OLD;
    END IF;
    IF TG_OP = 'UPDATE' THEN
        IF NEW.ID_ORDER IS DISTINCT FROM OLD.ID_ORDER THEN
            RAISE EXCEPTION 'Номер заказа не изменяется';
        END IF;
        IF tarvo_closed(OLD.DATE) THEN
            RAISE EXCEPTION 'Период по месяц последнего аванса включительно закрыт: заказ этого периода изменить нельзя';
        END IF;
    END IF;
    IF NEW.DATE IS NULL THEN
        RAISE EXCEPTION 'Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД';
    END IF;
    IF NEW.DATE NOT BETWEEN date '1900-01-01' AND date '9999-12-31' THEN
        RAISE EXCEPTION 'Дата заказа должна быть от 01.01.1900 до 31.12.9999';
    END IF;
    IF TG_OP = 'UPDATE' AND tarvo_closed(NEW.DATE) THEN
        RAISE EXCEPTION 'Период по месяц последнего аванса включительно закрыт: заказ нельзя перенести в этот период';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = NEW.ID_DISTRIBUTOR) THEN
        RAISE EXCEPTION 'Дистрибьютор заказа не найден';
    END IF;
    IF TG_OP = 'INSERT' AND tarvo_closed(NEW.DATE) THEN
        RAISE EXCEPTION 'Период по месяц последнего аванса включительно закрыт: заказ с такой датой добавить нельзя';
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER ORDER_Check BEFORE INSERT OR UPDATE OR DELETE ON "ORDER"
FOR EACH ROW EXECUTE FUNCTION ORDER_Check();

-- ORDER_LINE ----------------------------------------------------------------
-- The orders window writes lines directly, so the closed period is guarded
-- here and not only in the procedures. An order's lines go with it (ON
-- DELETE CASCADE); the order itself was checked, and when its lines go it
-- is already gone, so they pass.

CREATE FUNCTION ORDER_LINE_Check() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM tarvo_period_shared();
    IF TG_OP = 'DELETE' THEN
        IF tarvo_closed((SELECT DATE FROM "ORDER" WHERE ID_ORDER = OLD.ID_ORDER)) THEN
            RAISE EXCEPTION 'Период по месяц последнего аванса включительно закрыт: строку заказа этого периода удалить нельзя';
        END IF;
        RETURN OLD;
    END IF;
    IF TG_OP = 'UPDATE' THEN
        IF NEW.ID_ORDER_LINE IS DISTINCT FROM OLD.ID_ORDER_LINE THEN
            RAISE EXCEPTION 'Код строки заказа не изменяется';
        END IF;
        IF tarvo_closed((SELECT DATE FROM "ORDER" WHERE ID_ORDER = OLD.ID_ORDER)) THEN
            RAISE EXCEPTION 'Период по месяц последнего аванса включительно закрыт: строку заказа этого периода изменить нельзя';
        END IF;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM "ORDER" WHERE ID_ORDER = NEW.ID_ORDER) THEN
        RAISE EXCEPTION 'Заказ строки не найден';
    END IF;
    IF tarvo_closed((SELECT DATE FROM "ORDER" WHERE ID_ORDER = NEW.ID_ORDER)) THEN
        IF TG_OP = 'INSERT' THEN
            RAISE EXCEPTION 'Период по месяц последнего аванса включительно закрыт: строку заказа этого периода добавить нельзя';
        END IF;
        RAISE EXCEPTION 'Период по месяц последнего аванса включительно закрыт: строку нельзя перенести в заказ этого периода';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM GOOD WHERE ID_GOOD = NEW.ID_GOOD) THEN
        RAISE EXCEPTION 'Товар строки не найден';
    END IF;
    IF NEW.QUANTITY IS NULL THEN
        RAISE EXCEPTION 'Не указано количество';
    END IF;
    IF NEW.QUANTITY < 0 THEN
        RAISE EXCEPTION 'Количество не может быть отрицательным';
    END IF;
    IF NEW.QUANTITY > 100000 THEN
        RAISE EXCEPTION 'Количество не может превышать 100 000';
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER ORDER_LINE_Check BEFORE INSERT OR UPDATE OR DELETE ON ORDER_LINE
FOR EACH ROW EXECUTE FUNCTION ORDER_LINE_Check();

-- SETUP ---------------------------------------------------------------------
-- Exactly one row, so the queries that cross-join SETUP neither drop nor
-- repeat lines (the index SETUP_ONE holds it under concurrency too).

CREATE FUNCTION SETUP_Check() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        RAISE EXCEPTION 'Строку настроек SETUP удалить нельзя';
    END IF;
    IF TG_OP = 'INSERT' AND EXISTS (SELECT 1 FROM SETUP) THEN
        RAISE EXCEPTION 'Настройки хранятся в одной строке SETUP: вторую строку добавить нельзя';
    END IF;
    IF length(NEW.OurName) > 50 THEN
        RAISE EXCEPTION 'Поле «Наши реквизиты: Наименование» длиннее 50 символов';
    END IF;
    IF length(NEW.OurINN) > 50 THEN
        RAISE EXCEPTION 'Поле «Наши реквизиты: ИНН» длиннее 50 символов';
    END IF;
    IF length(NEW.OurBank) > 50 THEN
        RAISE EXCEPTION 'Поле «Наши реквизиты: Наименование Банка» длиннее 50 символов';
    END IF;
    IF length(NEW.OurBIK) > 50 THEN
        RAISE EXCEPTION 'Поле «Наши реквизиты: БИК» длиннее 50 символов';
    END IF;
    IF length(NEW.OurKorrSch) > 50 THEN
        RAISE EXCEPTION 'Поле «Наши реквизиты: Корр. счет» длиннее 50 символов';
    END IF;
    IF length(NEW.OurRs) > 50 THEN
        RAISE EXCEPTION 'Поле «Наши реквизиты: Расчетный счет» длиннее 50 символов';
    END IF;
    IF length(NEW.OurFIO) > 50 THEN
        RAISE EXCEPTION 'Поле «ФИО ответственного лица» длиннее 50 символов';
    END IF;
    IF length(NEW.OurTel) > 50 THEN
        RAISE EXCEPTION 'Поле «Наши реквизиты: Телефон» длиннее 50 символов';
    END IF;
    IF length(NEW.OurIMNS) > 50 THEN
        RAISE EXCEPTION 'Поле «Реквизиты МНС: Номер» длиннее 50 символов';
    END IF;
    IF length(NEW.MNSINN) > 50 THEN
        RAISE EXCEPTION 'Поле «Реквизиты МНС: ИНН» длиннее 50 символов';
    END IF;
    IF length(NEW.MNSBank) > 50 THEN
        RAISE EXCEPTION 'Поле «Реквизиты МНС: Наименование Банка» длиннее 50 символов';
    END IF;
    IF length(NEW.MNSBIK) > 50 THEN
        RAISE EXCEPTION 'Поле «Реквизиты МНС: БИК» длиннее 50 символов';
    END IF;
    IF length(NEW.MNSKorrSch) > 50 THEN
        RAISE EXCEPTION 'Поле «Реквизиты МНС: Корр. счет» длиннее 50 символов';
    END IF;
    IF length(NEW.MNSRs) > 50 THEN
        RAISE EXCEPTION 'Поле «Реквизиты МНС: Расчетный счет» длиннее 50 символов';
    END IF;
    IF length(NEW.MNSNAME) > 50 THEN
        RAISE EXCEPTION 'Поле «Реквизиты МНС: Наименование» длиннее 50 символов';
    END IF;
    IF NEW.NsP IS NULL THEN
        RAISE EXCEPTION 'Не указана ставка НсП';
    END IF;
    IF NEW.NsP < 0 OR NEW.NsP > 10000 THEN
        RAISE EXCEPTION 'Ставка НсП должна быть от 0 до 1';
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER SETUP_Check BEFORE INSERT OR UPDATE OR DELETE ON SETUP
FOR EACH ROW EXECUTE FUNCTION SETUP_Check();

-- AVANS ---------------------------------------------------------------------
-- Advances change only as Add_Avans and DElete_Avans change them: a new row
-- is the advance V_Get_new shows, with its month and amount; a row is never
-- changed; only the latest advance (V_Get_Old) is deleted, one at a time.

CREATE FUNCTION AVANS_Check() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM tarvo_period_exclusive();
    IF TG_OP = 'UPDATE' THEN
        RAISE EXCEPTION 'Начисленный аванс не изменяется: последний аванс можно только откатить процедурой DElete_Avans';
    END IF;
    IF TG_OP = 'DELETE' THEN
        IF OLD.ID_AVANS IS DISTINCT FROM (SELECT ID_AVANS FROM AVANS ORDER BY Data DESC, ID_AVANS DESC LIMIT 1) THEN
            RAISE EXCEPTION 'Удалить можно только последний аванс (процедура DElete_Avans)';
        END IF;
        RETURN OLD;
    END IF;
    IF NEW.Data IS NULL THEN
        RAISE EXCEPTION 'Поле «Дата аванса» должно содержать дату в виде ГГГГ-ММ-ДД';
    END IF;
    IF NEW.SUMMA IS NULL THEN
        RAISE EXCEPTION 'Не указана сумма аванса';
    END IF;
    IF NEW.SUMMA < 0 THEN
        RAISE EXCEPTION 'Сумма аванса не может быть отрицательной';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM V_Get_new WHERE NewDate = NEW.Data AND SUMM = NEW.SUMMA) THEN
        RAISE EXCEPTION 'Аванс начисляется только процедурой Add_Avans: за очередной месяц и в сумме, которые показывает V_Get_new';
    END IF;
    RETURN NEW;
END $$;

CREATE TRIGGER AVANS_Check BEFORE INSERT OR UPDATE OR DELETE ON AVANS
FOR EACH ROW EXECUTE FUNCTION AVANS_Check();

-- A row trigger sees the rows its own statement deleted before; so that one
-- statement cannot delete the latest advance and then the one before it,
-- a statement deletes one advance at most.
CREATE FUNCTION AVANS_Delete_One() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF (SELECT count(*) FROM avans_deleted) > 1 THEN
        RAISE EXCEPTION 'Удалить можно только последний аванс (процедура DElete_Avans)';
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER AVANS_Delete_One AFTER DELETE ON AVANS
REFERENCING OLD TABLE AS avans_deleted
FOR EACH STATEMENT EXECUTE FUNCTION AVANS_Delete_One();

-- ORDER_COUNT ---------------------------------------------------------------
-- The number of orders follows every order added or deleted. The row is
-- updated by every writer of orders, so their commits follow one another,
-- as the file's writers do.

CREATE FUNCTION ORDER_Count() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        UPDATE ORDER_COUNT SET ORDERS = ORDERS + 1;
    ELSE
        UPDATE ORDER_COUNT SET ORDERS = ORDERS - 1;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER ORDER_Count AFTER INSERT OR DELETE ON "ORDER"
    FOR EACH ROW EXECUTE FUNCTION ORDER_Count();

-- Exactly one row.
CREATE FUNCTION ORDER_COUNT_Check() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        IF EXISTS (SELECT 1 FROM ORDER_COUNT) THEN
            RAISE EXCEPTION 'Число заказов хранится в одной строке ORDER_COUNT: вторую строку добавить нельзя';
        END IF;
        RETURN NEW;
    END IF;
    RAISE EXCEPTION 'Строку числа заказов ORDER_COUNT удалить нельзя';
END $$;

CREATE TRIGGER ORDER_COUNT_Check BEFORE INSERT OR DELETE ON ORDER_COUNT
    FOR EACH ROW EXECUTE FUNCTION ORDER_COUNT_Check();

-- TABLE_CHANGES ---------------------------------------------------------------
-- Every statement that writes a table moves its count once (the file's
-- triggers move it per row: either way it moves with every change).

CREATE FUNCTION tarvo_count_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE TABLE_CHANGES SET CHANGES = CHANGES + 1 WHERE TABLE_NAME = TG_ARGV[0];
    RETURN NULL;
END $$;

CREATE TRIGGER DISTRIBUTOR_Changes AFTER INSERT OR UPDATE OR DELETE ON DISTRIBUTOR
    FOR EACH STATEMENT EXECUTE FUNCTION tarvo_count_change('DISTRIBUTOR');

CREATE TRIGGER GOOD_Changes AFTER INSERT OR UPDATE OR DELETE ON GOOD
    FOR EACH STATEMENT EXECUTE FUNCTION tarvo_count_change('GOOD');

CREATE TRIGGER ORDER_Changes AFTER INSERT OR UPDATE OR DELETE ON "ORDER"
    FOR EACH STATEMENT EXECUTE FUNCTION tarvo_count_change('ORDER');

CREATE TRIGGER ORDER_COUNT_Changes AFTER INSERT OR UPDATE OR DELETE ON ORDER_COUNT
    FOR EACH STATEMENT EXECUTE FUNCTION tarvo_count_change('ORDER_COUNT');

CREATE TRIGGER ORDER_LINE_Changes AFTER INSERT OR UPDATE OR DELETE ON ORDER_LINE
    FOR EACH STATEMENT EXECUTE FUNCTION tarvo_count_change('ORDER_LINE');

CREATE TRIGGER AVANS_Changes AFTER INSERT OR UPDATE OR DELETE ON AVANS
    FOR EACH STATEMENT EXECUTE FUNCTION tarvo_count_change('AVANS');

CREATE TRIGGER SETUP_Changes AFTER INSERT OR UPDATE OR DELETE ON SETUP
    FOR EACH STATEMENT EXECUTE FUNCTION tarvo_count_change('SETUP');
