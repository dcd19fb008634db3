-- The store on a PostgreSQL server: the stored procedures, called by the
-- same statements as in the file (store/sql/procedures.sql):
--     INSERT INTO Good_Insert VALUES (?, ?, ?)
--     INSERT INTO Add_Avans DEFAULT VALUES
-- A procedure is a view of its name whose columns are its parameters, in
-- order, with an INSTEAD OF INSERT trigger that does the work; one without
-- parameters has a single column whose default marks a call without
-- arguments, and refuses any value given for it (NULL included).
-- A refusal is RAISE EXCEPTION '<message>'; the call is one statement, so
-- nothing of a refused call is written.
--
-- Parameters are text where the file reads their form: dates ("YYYY-MM-DD",
-- checked by tarvo_iso_date), the price in roubles (exact decimal text, as
-- the program binds it; a number the server is given arrives as its
-- decimal text) and the tax flag (0 or 1; the server's "true" and "false"
-- for a bound boolean). Keys are bigint.

-- DISTRIBUTOR ---------------------------------------------------------------
-- A distributor without a phone keeps the text "<Нет телефона>".

CREATE VIEW Distributor_Insert AS
SELECT NULL::text AS P_FIO, NULL::text AS P_ADDRESS, NULL::text AS P_PHONE, NULL::text AS P_BIRTHDAY
 WHERE false;

CREATE FUNCTION Distributor_Insert_Run() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_phone text := coalesce(nullif(NEW.P_PHONE, ''), '<Нет телефона>');
BEGIN
    PERFORM tarvo_check_distributor(NEW.P_FIO, NEW.P_ADDRESS, v_phone);
    INSERT INTO DISTRIBUTOR (FIO, ADDRESS, PHONE, BIRTHDAY)
    VALUES (NEW.P_FIO, NEW.P_ADDRESS, v_phone,
            tarvo_iso_date(NEW.P_BIRTHDAY, false,
                           'Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД',
                           'Дата рождения должна быть от 01.01.1900 до 31.12.9999'));
    RETURN NEW;
END $$;

CREATE TRIGGER Distributor_Insert_Run INSTEAD OF INSERT ON Distributor_Insert
FOR EACH ROW EXECUTE FUNCTION Distributor_Insert_Run();

CREATE VIEW Distributor_Update AS
SELECT NULL::text AS P_FIO, NULL::text AS P_ADDRESS, NULL::text AS P_PHONE, NULL::text AS P_BIRTHDAY,
       NULL::bigint AS P_ID_DISTRIBUTOR
 WHERE false;

CREATE FUNCTION Distributor_Update_Run() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_phone text := coalesce(nullif(NEW.P_PHONE, ''), '<Нет телефона>');
BEGIN
    IF NOT EXISTS (SELECT 1 FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR) THEN
        RAISE EXCEPTION 'Дистрибьютор с таким кодом не найден';
    END IF;
    PERFORM tarvo_check_distributor(NEW.P_FIO, NEW.P_ADDRESS, v_phone);
    UPDATE DISTRIBUTOR
       SET FIO = NEW.P_FIO,
           ADDRESS = NEW.P_ADDRESS,
           PHONE = v_phone,
           BIRTHDAY = tarvo_iso_date(NEW.P_BIRTHDAY, false,
                                     'Поле «Дата рождения» должно содержать дату в виде ГГГГ-ММ-ДД',
                                     'Дата рождения должна быть от 01.01.1900 до 31.12.9999')
     WHERE ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR;
    RETURN NEW;
END $$;

CREATE TRIGGER Distributor_Update_Run INSTEAD OF INSERT ON Distributor_Update
FOR EACH ROW EXECUTE FUNCTION Distributor_Update_Run();

CREATE VIEW Distributor_Delete AS
SELECT NULL::bigint AS P_ID_DISTRIBUTOR WHERE false;

CREATE FUNCTION Distributor_Delete_Run() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR) THEN
        RAISE EXCEPTION 'Дистрибьютор с таким кодом не найден';
    END IF;
    DELETE FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR;
    RETURN NEW;
END $$;

CREATE TRIGGER Distributor_Delete_Run INSTEAD OF INSERT ON Distributor_Delete
FOR EACH ROW EXECUTE FUNCTION Distributor_Delete_Run();

-- GOOD ----------------------------------------------------------------------
-- The price in roubles is read as digits, never as a floating-point number:
-- at most six whole digits and four decimals; more decimals are refused,
-- never rounded. GOOD_Write writes a new good without a key, else the good
-- of that key; it is no procedure of its own, Good_Insert and Good_Update
-- call it.

CREATE FUNCTION GOOD_Write(p_name text, p_price text, p_nsp text, p_id bigint) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_text text := trim(p_price);
    v_units text;
    v_decimals text;
    v_price bigint;
    v_flag smallint;
BEGIN
    IF v_text IS NULL THEN
        RAISE EXCEPTION 'Не указана цена товара';
    END IF;
    IF v_text LIKE '-%' THEN
        RAISE EXCEPTION 'Цена товара не может быть отрицательной';
    END IF;
    v_units := split_part(v_text, '.', 1);
    v_decimals := CASE WHEN position('.' IN v_text) > 0 THEN substr(v_text, position('.' IN v_text) + 1) ELSE '' END;
    IF v_units || v_decimals = '' OR v_units !~ '^[0-9]*$' OR v_decimals !~ '^[0-9]*$' THEN
        RAISE EXCEPTION 'Цена товара должна быть числом';
    END IF;
    IF length(ltrim(v_units, '0')) > 6 THEN
        RAISE EXCEPTION 'Цена товара не может превышать 900 000 руб.';
    END IF;
    IF length(rtrim(v_decimals, '0')) > 4 THEN
        RAISE EXCEPTION 'Цена товара может иметь не более четырёх знаков после запятой';
    END IF;
    v_price := coalesce(nullif(v_units, '')::bigint, 0) * 10000 + substr(v_decimals || '0000', 1, 4)::bigint;
    -- Any other flag is left NULL, for the rule of GOOD to refuse after it
    -- has checked the name, as in the file.
    v_flag := CASE lower(trim(p_nsp)) WHEN '1' THEN 1 WHEN 'true' THEN 1 WHEN '0' THEN 0 WHEN 'false' THEN 0 END;
    IF p_id IS NULL THEN
        INSERT INTO GOOD (GOOD_NAME, PRICE, NsP) VALUES (p_name, v_price, v_flag);
    ELSE
        UPDATE GOOD SET GOOD_NAME = p_name, PRICE = v_price, NsP = v_flag WHERE ID_GOOD = p_id;
    END IF;
END $$;

CREATE VIEW Good_Insert AS
SELECT NULL::text AS P_GOOD_NAME, NULL::text AS P_PRICE, NULL::text AS P_NsP WHERE false;

CREATE FUNCTION Good_Insert_Run() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM GOOD_Write(NEW.P_GOOD_NAME, NEW.P_PRICE, NEW.P_NsP, NULL);
    RETURN NEW;
END $$;

CREATE TRIGGER Good_Insert_Run INSTEAD OF INSERT ON Good_Insert
FOR EACH ROW EXECUTE FUNCTION Good_Insert_Run();

CREATE VIEW Good_Update AS
SELECT NULL::text AS P_GOOD_NAME, NULL::text AS P_PRICE, NULL::text AS P_NSP, NULL::bigint AS P_ID_GOOD
 WHERE false;

CREATE FUNCTION Good_Update_Run() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM GOOD WHERE ID_GOOD = NEW.P_ID_GOOD) THEN
        RAISE EXCEPTION 'Товар с таким кодом не найден';
    END IF;
    PERFORM GOOD_Write(NEW.P_GOOD_NAME, NEW.P_PRICE, NEW.P_NSP, NEW.P_ID_GOOD);
    RETURN NEW;
END $$;

CREATE TRIGGER Good_Update_Run INSTEAD OF INSERT ON Good_Update
FOR EACH ROW EXECUTE FUNCTION Good_Update_Run();

CREATE VIEW Good_Delete AS
SELECT NULL::bigint AS P_ID_GOOD WHERE false;

-- Refused by the GOOD table while order lines refer to the good.
CREATE FUNCTION Good_Delete_Run() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM GOOD WHERE ID_GOOD = NEW.P_ID_GOOD) THEN
        RAISE EXCEPTION 'Товар с таким кодом не найден';
    END IF;
    DELETE FROM GOOD WHERE ID_GOOD = NEW.P_ID_GOOD;
    RETURN NEW;
END $$;

CREATE TRIGGER Good_Delete_Run INSTEAD OF INSERT ON Good_Delete
FOR EACH ROW EXECUTE FUNCTION Good_Delete_Run();

-- ORDER ---------------------------------------------------------------------
-- The closed period is guarded by the ORDER and ORDER_LINE tables; an
-- order's date is read here, after the checks the file makes first.

CREATE VIEW Order_Insert AS
SELECT NULL::text AS P_DATE, NULL::bigint AS P_ID_DISTRIBUTOR WHERE false;

CREATE FUNCTION Order_Insert_Run() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO "ORDER" (DATE, ID_DISTRIBUTOR)
    VALUES (tarvo_iso_date(NEW.P_DATE, true, 'Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД',
                           'Дата заказа должна быть от 01.01.1900 до 31.12.9999'),
            NEW.P_ID_DISTRIBUTOR);
    RETURN NEW;
END $$;

CREATE TRIGGER Order_Insert_Run INSTEAD OF INSERT ON Order_Insert
FOR EACH ROW EXECUTE FUNCTION Order_Insert_Run();

CREATE VIEW Order_Update AS
SELECT NULL::text AS P_DATE, NULL::bigint AS P_ID_DISTRIBUTOR, NULL::bigint AS P_ID_ORDER WHERE false;

CREATE FUNCTION Order_Update_Run() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM tarvo_period_shared();
    IF NOT EXISTS (SELECT 1 FROM "ORDER" WHERE ID_ORDER = NEW.P_ID_ORDER) THEN
        RAISE EXCEPTION 'Заказ с таким номером не найден';
    END IF;
    IF tarvo_closed((SELECT DATE FROM "ORDER" WHERE ID_ORDER = NEW.P_ID_ORDER)) THEN
        RAISE EXCEPTION 'Период по месяц последнего аванса включительно закрыт: заказ этого периода изменить нельзя';
    END IF;
    UPDATE "ORDER"
       SET DATE = tarvo_iso_date(NEW.P_DATE, true, 'Поле «Дата заказа» должно содержать дату в виде ГГГГ-ММ-ДД',
                                 'Дата заказа должна быть от 01.01.1900 до 31.12.9999'),
           ID_DISTRIBUTOR = NEW.P_ID_DISTRIBUTOR
     WHERE ID_ORDER = NEW.P_ID_ORDER;
    RETURN NEW;
END $$;

CREATE TRIGGER Order_Update_Run INSTEAD OF INSERT ON Order_Update
FOR EACH ROW EXECUTE FUNCTION Order_Update_Run();

CREATE VIEW Order_Delete AS
SELECT NULL::bigint AS P_ID_ORDER WHERE false;

-- Deletes the order together with its lines (ON DELETE CASCADE).
CREATE FUNCTION Order_Delete_Run() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM "ORDER" WHERE ID_ORDER = NEW.P_ID_ORDER) THEN
        RAISE EXCEPTION 'Заказ с таким номером не найден';
    END IF;
    DELETE FROM "ORDER" WHERE ID_ORDER = NEW.P_ID_ORDER;
    RETURN NEW;
END $$;

CREATE TRIGGER Order_Delete_Run INSTEAD OF INSERT ON Order_Delete
FOR EACH ROW EXECUTE FUNCTION Order_Delete_Run();

-- AVANS ---------------------------------------------------------------------
-- Both take the closed period's lock exclusively before they read the
-- orders, so no order or line is being written while the month closes.

-- Appends the advance V_Get_new shows; it becomes the last row of V_AVANS
-- and closes its month and every earlier one.
CREATE VIEW Add_Avans AS
SELECT 'без параметров'::text AS NO_PARAMETERS WHERE false;
ALTER VIEW Add_Avans ALTER COLUMN NO_PARAMETERS SET DEFAULT 'без параметров';

CREATE FUNCTION Add_Avans_Run() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.NO_PARAMETERS IS DISTINCT FROM 'без параметров' THEN
        RAISE EXCEPTION 'Процедура Add_Avans вызывается без параметров';
    END IF;
    PERFORM tarvo_period_exclusive();
    IF NOT EXISTS (SELECT 1 FROM V_Get_new) THEN
        RAISE EXCEPTION 'Начислять нечего: нет завершившегося месяца после последнего аванса с заказами облагаемых НсП товаров';
    END IF;
    INSERT INTO AVANS (Data, SUMMA) SELECT NewDate, SUMM FROM V_Get_new;
    RETURN NEW;
END $$;

CREATE TRIGGER Add_Avans_Run INSTEAD OF INSERT ON Add_Avans
FOR EACH ROW EXECUTE FUNCTION Add_Avans_Run();

-- Deletes the advance V_Get_Old shows, which opens its month again.
CREATE VIEW DElete_Avans AS
SELECT 'без параметров'::text AS NO_PARAMETERS WHERE false;
ALTER VIEW DElete_Avans ALTER COLUMN NO_PARAMETERS SET DEFAULT 'без параметров';

CREATE FUNCTION DElete_Avans_Run() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.NO_PARAMETERS IS DISTINCT FROM 'без параметров' THEN
        RAISE EXCEPTION 'Процедура DElete_Avans вызывается без параметров';
    END IF;
    PERFORM tarvo_period_exclusive();
    IF NOT EXISTS (SELECT 1 FROM AVANS) THEN
        RAISE EXCEPTION 'Откатывать нечего: нет ни одного аванса';
    END IF;
    DELETE FROM AVANS
     WHERE ID_AVANS = (SELECT ID_AVANS FROM AVANS ORDER BY Data DESC, ID_AVANS DESC LIMIT 1);
    RETURN NEW;
END $$;

CREATE TRIGGER DElete_Avans_Run INSTEAD OF INSERT ON DElete_Avans
FOR EACH ROW EXECUTE FUNCTION DElete_Avans_Run();
