#include "dataset/JetServerFunctions.h"

QStringList jetServerFunctionStatements()
{
    // One overload per kind of operand, picked by the server from the
    // operands' types: two texts join, integers stay exact (without the
    // integer overload the server would prefer floating point for them).
    return {
        QStringLiteral("CREATE FUNCTION jet_plus(text, text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                       "AS $$ SELECT $1 || $2 $$"),
        QStringLiteral("CREATE FUNCTION jet_plus(integer, integer) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT "
                       "AS $$ SELECT $1::bigint + $2 $$"),
        QStringLiteral("CREATE FUNCTION jet_plus(bigint, bigint) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT "
                       "AS $$ SELECT $1 + $2 $$"),
        QStringLiteral("CREATE FUNCTION jet_plus(numeric, numeric) RETURNS double precision LANGUAGE sql "
                       "IMMUTABLE STRICT AS $$ SELECT $1::double precision + $2::double precision $$"),
        QStringLiteral("CREATE FUNCTION jet_plus(double precision, double precision) RETURNS double precision "
                       "LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 + $2 $$"),
        // A text beside a number must read as a number, as in Jet: a date
        // held as text plus a number of days is refused rather than joined.
        QStringLiteral("CREATE FUNCTION jet_plus(text, bigint) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT "
                       "AS $$ SELECT $1::double precision + $2 $$"),
        QStringLiteral("CREATE FUNCTION jet_plus(bigint, text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT "
                       "AS $$ SELECT $1 + $2::double precision $$"),
        QStringLiteral("CREATE FUNCTION jet_plus(text, double precision) RETURNS double precision LANGUAGE sql "
                       "IMMUTABLE STRICT AS $$ SELECT $1::double precision + $2 $$"),
        QStringLiteral("CREATE FUNCTION jet_plus(double precision, text) RETURNS double precision LANGUAGE sql "
                       "IMMUTABLE STRICT AS $$ SELECT $1 + $2::double precision $$"),
        QStringLiteral(R"(CREATE FUNCTION jet_mid(value text, start bigint, length bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $body$
BEGIN
    IF start < 1 OR length < 0 THEN
        RAISE EXCEPTION 'Invalid procedure call or argument: Mid$ starts at 1 and takes no negative length';
    END IF;
    RETURN substr(value, least(start, 2147483647)::integer, least(length, 2147483647)::integer);
END
$body$)"),
        QStringLiteral(R"(CREATE FUNCTION jet_mid(value text, start bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $body$
BEGIN
    IF start < 1 THEN
        RAISE EXCEPTION 'Invalid procedure call or argument: Mid$ starts at 1 and takes no negative length';
    END IF;
    RETURN substr(value, least(start, 2147483647)::integer);
END
$body$)"),
        // Jet reads a number given to Mid$ as its text.
        QStringLiteral("CREATE FUNCTION jet_mid(bigint, bigint, bigint) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                       "AS $$ SELECT jet_mid($1::text, $2, $3) $$"),
        QStringLiteral("CREATE FUNCTION jet_mid(bigint, bigint) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                       "AS $$ SELECT jet_mid($1::text, $2) $$"),
        // A text that does not read whole as a stored date comes back as it
        // is, as on SQLite.
        QStringLiteral(R"(CREATE FUNCTION jet_format(value text, pattern text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $body$
DECLARE
    day date;
    rest text := lower(pattern);
    piece text;
    written text := '';
BEGIN
    IF value !~ '^\d{4}-\d{2}-\d{2}([ T]([01]\d|2[0-3]):[0-5]\d:[0-5]\d(\.\d+)?)?$' THEN
        RETURN value;
    END IF;
    BEGIN
        day := substr(value, 1, 10)::date;
    EXCEPTION WHEN others THEN
        RETURN value;
    END;
    WHILE rest <> '' LOOP
        piece := substring(rest from '^(d+|m+|y+)');
        IF piece IS NULL OR piece NOT IN ('dd', 'mm', 'mmmm', 'yyyy') THEN
            RAISE EXCEPTION 'Format: the date pattern may only join dd, mm, mmmm and yyyy';
        END IF;
        rest := substr(rest, length(piece) + 1);
        written := written || CASE piece
            WHEN 'dd' THEN to_char(day, 'DD')
            WHEN 'mm' THEN to_char(day, 'MM')
            WHEN 'yyyy' THEN to_char(day, 'YYYY')
            ELSE (ARRAY['enero', 'febrero', 'marzo', 'abril', 'mayo', 'junio', 'julio', 'agosto',
                        'septiembre', 'octubre', 'noviembre', 'diciembre'])[extract(month FROM day)::integer]
        END;
    END LOOP;
    RETURN written;
END
$body$)"),
    };
}
