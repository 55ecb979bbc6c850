-- The Vestamar database at the current schema version. A missing vestamar.db
-- is created from this file in one transaction; an existing file is changed
-- only by the migration steps of SchemaMigration (see README.md here).
--
-- Declared column types tell the dataset layer how to read and write a column;
-- SQLite's storage class is given beside each:
--   INTEGER   whole number (auto-numbers are INTEGER PRIMARY KEY)
--   MONEY     fixed-point amount: the integer count of ten-thousandths
--   DATETIME  text 'yyyy-MM-dd HH:mm:ss'
--   BOOLEAN   integer 0 or 1
--   REAL      floating-point number
--   TEXT      text
-- Links between tables are kept by the program, not by foreign keys.

-- Bills of exchange. Each keeps a copy of its client's, company's and
-- currency's data as they stood when the bill was last saved.
CREATE TABLE vestamar (
    codigo                     INTEGER PRIMARY KEY,
    cod_cliente                INTEGER,
    nombre_cliente             TEXT,
    domicilio_cliente          TEXT,
    poblacion_cliente          TEXT,
    codpostal_cliente          TEXT,
    provincia_cliente          TEXT,
    cod_banco_cliente          TEXT,
    nombre_banco_cliente       TEXT,
    cod_sucursal_cliente       TEXT,
    nombre_sucursal_cliente    TEXT,
    dc_cliente                 TEXT,
    numero_cuenta_cliente      TEXT,
    poblacion_sucursal_cliente TEXT,
    cod_empresa                MONEY,
    nombre_empresa             TEXT,
    domicilio_empresa          TEXT,
    poblacion_empresa          TEXT,
    cod_pos_empresa            TEXT,
    provincia_empresa          TEXT,
    cif_empresa                TEXT,
    pp                         TEXT,
    lugar_lib                  TEXT,
    cod_moneda                 TEXT,
    moneda                     TEXT,
    periodic                   INTEGER,
    n_venc                     INTEGER,
    fecha_lib                  DATETIME,
    fecha_venc                 DATETIME,
    fecha_acepto               DATETIME,
    imp_venc                   MONEY,
    imp_venc_enletras          TEXT,
    expresadoa                 TEXT,
    clausulas                  TEXT,
    imp_domi                   TEXT,
    emitido                    TEXT,
    f_emision                  DATETIME
);

-- Instalments of a bill, one row per due date.
CREATE TABLE vencimientos (
    letra      INTEGER,
    linea      INTEGER,
    f_acepto   DATETIME,
    fecha_venc DATETIME,
    imp_venc   MONEY,
    imprimir   BOOLEAN,
    m180dias   BOOLEAN,
    impreso    DATETIME
);
CREATE UNIQUE INDEX idx_vencimientos_letra ON vencimientos (letra, linea);
CREATE INDEX idx_vencimientos_fecha_venc ON vencimientos (fecha_venc);

-- Clients (drawees).
CREATE TABLE clientes (
    codigo             INTEGER PRIMARY KEY,
    nombre             TEXT,
    apellidos          TEXT,
    cif                TEXT,
    domicilio          TEXT,
    poblacion          TEXT,
    cod_pos            TEXT,
    provincia          TEXT,
    entidad            TEXT,
    nombre_entidad     TEXT,
    oficina            TEXT,
    nombre_oficina     TEXT,
    dc                 TEXT,
    cc                 TEXT,
    poblacion_sucursal TEXT
);

-- Companies (drawers).
CREATE TABLE empresas (
    codigo    INTEGER PRIMARY KEY,
    nombre    TEXT,
    domicilio TEXT,
    poblacion TEXT,
    provincia TEXT,
    cod_pos   TEXT,
    cif       TEXT
);

-- Currencies; genero is a key of generos.
CREATE TABLE monedas (
    codigo    TEXT PRIMARY KEY,
    concepto  TEXT,
    genero    TEXT,
    simbolo   TEXT,
    decimales BOOLEAN
);

-- Banks and their branches.
CREATE TABLE bancos (
    codigo TEXT PRIMARY KEY,
    nombre TEXT
);

CREATE TABLE sucursales (
    banco     TEXT,
    codigo    TEXT,
    nombre    TEXT,
    telefono1 TEXT,
    telefono2 TEXT,
    fax       TEXT,
    poblacion TEXT
);
CREATE UNIQUE INDEX idx_sucursales_banco ON sucursales (banco, codigo);

-- Print formats: orientation (0 portrait, otherwise landscape) and margins,
-- in the report's unit (millimetres).
CREATE TABLE formatos (
    codigo   INTEGER PRIMARY KEY,
    concepto TEXT,
    posicion INTEGER,
    mleft    REAL,
    mright   REAL,
    mtop     REAL,
    mbottom  REAL
);

-- Where each report element lands for a format.
CREATE TABLE posicionelementos (
    formato INTEGER,
    objeto  TEXT,
    x       REAL,
    y       REAL,
    width   REAL,
    height  REAL
);
CREATE INDEX idx_posicionelementos_formato ON posicionelementos (formato);

-- Reference lists, read only: they come with the database.
CREATE TABLE periodicidades (
    meses       INTEGER PRIMARY KEY,
    descripcion TEXT
);
INSERT INTO periodicidades (meses, descripcion) VALUES
    (1, 'Mensual'),
    (2, 'Bimestral'),
    (3, 'Trimestral'),
    (4, 'Cuatrimestral'),
    (6, 'Semestral'),
    (12, 'Anual');

CREATE TABLE generos (
    codigo      TEXT PRIMARY KEY,
    descripcion TEXT
);
INSERT INTO generos (codigo, descripcion) VALUES
    ('M', 'Masculino'),
    ('F', 'Femenino');

CREATE TABLE clausulas (
    codigo INTEGER PRIMARY KEY,
    texto  TEXT
);
INSERT INTO clausulas (codigo, texto) VALUES
    (1, 'Sin gastos'),
    (2, 'Con gastos'),
    (3, 'No a la orden'),
    (4, 'Sin protesto');

-- A starting print format and the currency every new bill proposes.
INSERT INTO formatos (codigo, concepto, posicion, mleft, mright, mtop, mbottom)
    VALUES (1, 'Formato estándar', 0, 0, 0, 0, 0);
INSERT INTO monedas (codigo, concepto, genero, simbolo, decimales)
    VALUES ('EUR', 'EUROS', 'M', '€', 1);
