-- =====================================================================================
-- The fee database: every table of the program's own SQLite file.
--
--   g_  project data tables, statistics tables, g_TJResult, project records, and the
--       field-caption (g_ZiDuan) and coded-value (g_DuiZhao) tables
--   u_  library tables (prices, coefficients, classifications) and the layout table u_PeiZhi
--   x_BiaoZhun  work categories; its row -3 holds the administrator password
--
-- Rows whose GongChengXuHao is -1 are template and standard-library rows; a new project gets
-- its own copy of them.
--
-- Declared types decide how the recordset reads and writes a column:
--   SMALLINT    16-bit integer. Every integer column the program reads or writes as a
--               16-bit value (sequence numbers, flags, codes) must be SMALLINT: a 16-bit read
--               of a 32-bit column gives 0 and fails.
--   INTEGER     32-bit integer (only u_PeiZhi.FangAn).
--   DOUBLE      8-byte float (depths in m, prices in yuan, coefficients).
--   VARCHAR(n)  text of at most n characters.
--   LONGTEXT    long text (only in u_PeiZhi, whose lists can grow long).
-- Library tables and g_GongCheng/g_GongChengCommon use only SMALLINT, INTEGER, DOUBLE and
-- VARCHAR: copying template rows to a project carries only those types (a long-text, date,
-- boolean or currency column would arrive empty in the copy).
--
-- Every number column carries a CHECK: DOUBLE takes a finite number or NULL (9e999 is SQLite's
-- infinity), SMALLINT and INTEGER a whole number or NULL. Text and infinities never reach a
-- computation, whatever path writes the row. No check holds an IN list of three or more values:
-- SQLite builds a temporary index for such a list on every row written, a quarter of the time of
-- a statistics run; so NULL is taken by "OR x IS NULL". Each check begins with "typeof(x)", which
-- the program reads from SQLite's message to name the column.
--
-- Mend: prices, ratios and coefficients of the library took any number, and a technical-work
-- ratio of -1.2 gave a negative fee. They mean nothing below 0 and carry a second check,
-- "CHECK (x >= 0)" (a floating fraction "CHECK (x >= -1)": its factor 1 + x stays at or above 0);
-- SQLite's message names the column in the same way. 0 itself is taken: a coefficient of 0 may be
-- meant. Bounds (depths, temperatures, elevations, investments) carry none. A fee database made
-- before these checks keeps working: the statistics and the reports refuse a negative figure
-- when they read it, naming its table and row.
--
-- Every text column is COLLATE NOCASE: the program compares and sorts codes and descriptions
-- without regard to letter case, and unique keys over text behave the same way.
--
-- Column order matters: grid columns follow the table's column order, and the editor reads
-- some cells by position (g_TuCeng: TuShiLeiXing at 3, MiShiDu/TuZhuangTai/TuShiDu at 5/6/7;
-- the soil/rock column stands immediately left of a grade column TuShiLeiBie or
-- TuShiLeiXingXuHao).
--
-- Some columns must exist in only one of two tables that the program joins and reads
-- with bare column names: u_ShenDuHF, u_QuYangQi, u_ShiNeiSYXM and u_KanChaLX have no
-- ShunXuHao; g_ShiNeiSY has no ShiYanLeiXing/XiangMuMiaoShu1/2; the hole-condition columns
-- live in g_ZuanKong, the interval columns (and TuCengZuanTanLeiXing) in g_ZuanKongMX.
--
-- All tables are rowid tables (the recordset updates and deletes rows through the rowid).
-- Foreign keys need "PRAGMA foreign_keys = ON" on every connection.
-- =====================================================================================

PRAGMA foreign_keys = ON;

-- ------------------------------------------------------------------ project records

-- One row per project and chosen work category. Template rows (GongChengXuHao -1) carry no
-- project code: a user code equal to a template code would otherwise resolve to project -1.
CREATE TABLE g_GongCheng (
    GongChengXuHao      SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,            -- project number; -1 template
    BiaoZhunXuHao       SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,            -- work category 0..14
    GCBH                VARCHAR(50) COLLATE NOCASE,   -- project code
    GCMC                VARCHAR(255) COLLATE NOCASE,  -- project name
    QiWen               DOUBLE CHECK (typeof(QiWen) IN ('real', 'integer') AND abs(QiWen) < 9e999 OR QiWen IS NULL),                       -- mean air temperature (deg C)
    QiShiGaoCheng       DOUBLE CHECK (typeof(QiShiGaoCheng) IN ('real', 'integer') AND abs(QiShiGaoCheng) < 9e999 OR QiShiGaoCheng IS NULL),                       -- lowest site elevation (m)
    ZhongZhiGaoCheng    DOUBLE CHECK (typeof(ZhongZhiGaoCheng) IN ('real', 'integer') AND abs(ZhongZhiGaoCheng) < 9e999 OR ZhongZhiGaoCheng IS NULL),                       -- highest site elevation (m)
    TouZeE              DOUBLE CHECK (typeof(TouZeE) IN ('real', 'integer') AND abs(TouZeE) < 9e999 OR TouZeE IS NULL),                       -- investment (10 000 yuan)
    YTDengJi            SMALLINT CHECK (typeof(YTDengJi) IN ('integer', 'null')),                     -- investigation grade: 0 甲级, 1 乙级, 2 丙级
    CONSTRAINT uq_g_GongCheng UNIQUE (GongChengXuHao, BiaoZhunXuHao)
);

-- Companion of g_GongCheng with the same (project, category) rows; only its keys are used.
CREATE TABLE g_GongChengCommon (
    GongChengXuHao      SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao       SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    CONSTRAINT uq_g_GongChengCommon UNIQUE (GongChengXuHao, BiaoZhunXuHao)
);

-- ------------------------------------------------------------------ project data tables

-- 土层表: the project's layer types. Positions 3, 5, 6 and 7 are read by the editor.
CREATE TABLE g_TuCeng (
    BiaoZhunXuHao       SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,            -- [0] category (0)
    GongChengXuHao      SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,            -- [1]
    TuCengLeiXingXuHao  SMALLINT CHECK (typeof(TuCengLeiXingXuHao) IN ('integer', 'null')) NOT NULL,            -- [2] layer type number 1..n
    TuShiLeiXing        SMALLINT CHECK (typeof(TuShiLeiXing) IN ('integer', 'null')),                     -- [3] 1 soil, 0 rock
    TuCengBianHao       VARCHAR(50) COLLATE NOCASE,   -- [4] layer code ("3", "3-2", "3-2-1")
    MiShiDu             VARCHAR(50) COLLATE NOCASE,   -- [5] soil density / rock hardness
    TuZhuangTai         VARCHAR(50) COLLATE NOCASE,   -- [6] soil state / rock integrity
    TuShiDu             VARCHAR(50) COLLATE NOCASE,   -- [7] soil moisture / rock weathering
    DiXiaShuiWei        VARCHAR(50) COLLATE NOCASE,   -- [8] ground water
    JiBieXuHao          SMALLINT CHECK (typeof(JiBieXuHao) IN ('integer', 'null')),                     -- [9] complexity grade (u_TuZhiFZCD / u_YanShiFZCD)
    CONSTRAINT uq_g_TuCeng UNIQUE (GongChengXuHao, BiaoZhunXuHao, TuCengLeiXingXuHao)
);

-- 钻孔表: boreholes. Imports write only a few columns; the flags keep their defaults
-- (vertical, new, taking part, no special conditions).
CREATE TABLE g_ZuanKong (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    ZuanKongXuHao        SMALLINT CHECK (typeof(ZuanKongXuHao) IN ('integer', 'null')) NOT NULL,           -- hole number (a deep test pit may add 0)
    ZuanKongBianHao      VARCHAR(50) COLLATE NOCASE,  -- hole code
    ShuiWeiShenDu        DOUBLE CHECK (typeof(ShuiWeiShenDu) IN ('real', 'integer') AND abs(ShuiWeiShenDu) < 9e999 OR ShuiWeiShenDu IS NULL),                      -- water depth (m)
    ShiFouChuiZhi        SMALLINT CHECK (typeof(ShiFouChuiZhi) IN ('integer', 'null')) DEFAULT 1,          -- 1 vertical, 0 inclined or horizontal
    ShiFouJiuZK          SMALLINT CHECK (typeof(ShiFouJiuZK) IN ('integer', 'null')) DEFAULT 0,          -- 1 existing hole (left out of the new-holes pass)
    ShiFouCanYu          SMALLINT CHECK (typeof(ShiFouCanYu) IN ('integer', 'null')) DEFAULT 1,          -- 1 takes part in the statistics
    ShiFouKengDao        SMALLINT CHECK (typeof(ShiFouKengDao) IN ('integer', 'null')) DEFAULT 0,          -- 1 work in a tunnel
    ShiFouXianLuZuoYe    SMALLINT CHECK (typeof(ShiFouXianLuZuoYe) IN ('integer', 'null')) DEFAULT 0,          -- 1 work along a line
    ShiFouShuiShangZuoYe SMALLINT CHECK (typeof(ShiFouShuiShangZuoYe) IN ('integer', 'null')) DEFAULT 0,          -- 1 work on water
    ShiFouYeJianZuoYe    SMALLINT CHECK (typeof(ShiFouYeJianZuoYe) IN ('integer', 'null')) DEFAULT 0,          -- 1 night work
    ShuiLeiXing          SMALLINT CHECK (typeof(ShuiLeiXing) IN ('integer', 'null')) DEFAULT 0,          -- water kind 1 滨海, 2 湖江河, 3 塘、沼泽地, 4 积水区（含水稻田）
    ChangDiMiaoShu       VARCHAR(255) COLLATE NOCASE, -- site description (complex-site words)
    CONSTRAINT uq_g_ZuanKong UNIQUE (GongChengXuHao, BiaoZhunXuHao, ZuanKongXuHao)
);

-- 钻孔明细表: depth intervals of a borehole. The rows follow their borehole: renumbering or
-- deleting a hole carries over to its intervals.
CREATE TABLE g_ZuanKongMX (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    ZuanKongXuHao        SMALLINT CHECK (typeof(ZuanKongXuHao) IN ('integer', 'null')) NOT NULL,
    CengXuHao            SMALLINT CHECK (typeof(CengXuHao) IN ('integer', 'null')) NOT NULL,           -- interval number within the hole
    KaiShiShenDu         DOUBLE CHECK (typeof(KaiShiShenDu) IN ('real', 'integer') AND abs(KaiShiShenDu) < 9e999 OR KaiShiShenDu IS NULL),                      -- start depth (m)
    JieShuShenDu         DOUBLE CHECK (typeof(JieShuShenDu) IN ('real', 'integer') AND abs(JieShuShenDu) < 9e999 OR JieShuShenDu IS NULL),                      -- end depth (m)
    TuCengLeiXingXuHao   SMALLINT CHECK (typeof(TuCengLeiXingXuHao) IN ('integer', 'null')),                    -- layer type (g_TuCeng)
    ShuiWeiKaiShiShenDu  DOUBLE CHECK (typeof(ShuiWeiKaiShiShenDu) IN ('real', 'integer') AND abs(ShuiWeiKaiShiShenDu) < 9e999 OR ShuiWeiKaiShiShenDu IS NULL),                      -- water-level interval start (m)
    ShuiWeiJieShuShenDu  DOUBLE CHECK (typeof(ShuiWeiJieShuShenDu) IN ('real', 'integer') AND abs(ShuiWeiJieShuShenDu) < 9e999 OR ShuiWeiJieShuShenDu IS NULL),                      -- water-level interval end (m)
    TuCengZuanTanLeiXing SMALLINT CHECK (typeof(TuCengZuanTanLeiXing) IN ('integer', 'null')) DEFAULT 0,          -- 1 special drilling (casing, mud, dry, broken rock)
    CONSTRAINT uq_g_ZuanKongMX UNIQUE (GongChengXuHao, BiaoZhunXuHao, ZuanKongXuHao, CengXuHao),
    CONSTRAINT fk_g_ZuanKongMX_g_ZuanKong FOREIGN KEY (GongChengXuHao, BiaoZhunXuHao, ZuanKongXuHao)
        REFERENCES g_ZuanKong (GongChengXuHao, BiaoZhunXuHao, ZuanKongXuHao)
        ON UPDATE CASCADE ON DELETE CASCADE
);

-- 探井表: test pits.
CREATE TABLE g_TanJing (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    TanJingXuHao         SMALLINT CHECK (typeof(TanJingXuHao) IN ('integer', 'null')) NOT NULL,
    TanJingBianHao       VARCHAR(50) COLLATE NOCASE,  -- pit code
    ShuiWeiShenDu        DOUBLE CHECK (typeof(ShuiWeiShenDu) IN ('real', 'integer') AND abs(ShuiWeiShenDu) < 9e999 OR ShuiWeiShenDu IS NULL),                      -- water depth (m)
    ShiFouJiuZK          SMALLINT CHECK (typeof(ShiFouJiuZK) IN ('integer', 'null')) DEFAULT 0,
    ShiFouCanYu          SMALLINT CHECK (typeof(ShiFouCanYu) IN ('integer', 'null')) DEFAULT 1,
    ShiFouXianLuZuoYe    SMALLINT CHECK (typeof(ShiFouXianLuZuoYe) IN ('integer', 'null')) DEFAULT 0,
    ChangDiMiaoShu       VARCHAR(255) COLLATE NOCASE,
    CONSTRAINT uq_g_TanJing UNIQUE (GongChengXuHao, BiaoZhunXuHao, TanJingXuHao)
);

-- 探井明细表: depth intervals of a test pit.
CREATE TABLE g_TanJingMX (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    TanJingXuHao         SMALLINT CHECK (typeof(TanJingXuHao) IN ('integer', 'null')) NOT NULL,
    CengXuHao            SMALLINT CHECK (typeof(CengXuHao) IN ('integer', 'null')) NOT NULL,
    KaiShiShenDu         DOUBLE CHECK (typeof(KaiShiShenDu) IN ('real', 'integer') AND abs(KaiShiShenDu) < 9e999 OR KaiShiShenDu IS NULL),
    JieShuShenDu         DOUBLE CHECK (typeof(JieShuShenDu) IN ('real', 'integer') AND abs(JieShuShenDu) < 9e999 OR JieShuShenDu IS NULL),
    TuCengLeiXingXuHao   SMALLINT CHECK (typeof(TuCengLeiXingXuHao) IN ('integer', 'null')),
    CONSTRAINT uq_g_TanJingMX UNIQUE (GongChengXuHao, BiaoZhunXuHao, TanJingXuHao, CengXuHao),
    CONSTRAINT fk_g_TanJingMX_g_TanJing FOREIGN KEY (GongChengXuHao, BiaoZhunXuHao, TanJingXuHao)
        REFERENCES g_TanJing (GongChengXuHao, BiaoZhunXuHao, TanJingXuHao)
        ON UPDATE CASCADE ON DELETE CASCADE
);

-- 取样表: samples. The sample code is not unique (one import writes repeated codes under
-- new numbers). The import sets no sampler: a sample is priced once the user sets one.
CREATE TABLE g_QuYang (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    TuYangXuHao          SMALLINT CHECK (typeof(TuYangXuHao) IN ('integer', 'null')) NOT NULL,
    TuYangBianHao        VARCHAR(100) COLLATE NOCASE, -- "hole-sample-kind", e.g. ZK1-3-取土扰动
    ShuiWeiShenDu        DOUBLE CHECK (typeof(ShuiWeiShenDu) IN ('real', 'integer') AND abs(ShuiWeiShenDu) < 9e999 OR ShuiWeiShenDu IS NULL),
    QuYangShenDu         DOUBLE CHECK (typeof(QuYangShenDu) IN ('real', 'integer') AND abs(QuYangShenDu) < 9e999 OR QuYangShenDu IS NULL),                      -- sampling depth (m)
    QuYangQiXuHao        SMALLINT CHECK (typeof(QuYangQiXuHao) IN ('integer', 'null')),                    -- sampler (u_QuYangQi)
    ShiFouCanYu          SMALLINT CHECK (typeof(ShiFouCanYu) IN ('integer', 'null')) DEFAULT 1,
    ShiFouXianLuZuoYe    SMALLINT CHECK (typeof(ShiFouXianLuZuoYe) IN ('integer', 'null')) DEFAULT 0,
    ShiFouShuiShangZuoYe SMALLINT CHECK (typeof(ShiFouShuiShangZuoYe) IN ('integer', 'null')) DEFAULT 0,
    ShiFouYeJianZuoYe    SMALLINT CHECK (typeof(ShiFouYeJianZuoYe) IN ('integer', 'null')) DEFAULT 0,
    ShuiLeiXing          SMALLINT CHECK (typeof(ShuiLeiXing) IN ('integer', 'null')) DEFAULT 0,
    ChangDiMiaoShu       VARCHAR(255) COLLATE NOCASE,
    CONSTRAINT uq_g_QuYang UNIQUE (GongChengXuHao, BiaoZhunXuHao, TuYangXuHao)
);

-- 原位测试表: in-situ tests, one row per test.
CREATE TABLE g_YuanWeiCS (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    XuHao                SMALLINT CHECK (typeof(XuHao) IN ('integer', 'null')),                    -- test type (u_KanChaLX.XuHao)
    YuanWeiXuHao         SMALLINT CHECK (typeof(YuanWeiXuHao) IN ('integer', 'null')) NOT NULL,           -- test number
    YuanWeiBianHao       VARCHAR(100) COLLATE NOCASE, -- test code, e.g. ZK1-静力触探-双桥
    ShuiWeiShenDu        DOUBLE CHECK (typeof(ShuiWeiShenDu) IN ('real', 'integer') AND abs(ShuiWeiShenDu) < 9e999 OR ShuiWeiShenDu IS NULL),
    ShiFouJiuZK          SMALLINT CHECK (typeof(ShiFouJiuZK) IN ('integer', 'null')) DEFAULT 0,
    ShiFouCanYu          SMALLINT CHECK (typeof(ShiFouCanYu) IN ('integer', 'null')) DEFAULT 1,
    ShiFouXianLuZuoYe    SMALLINT CHECK (typeof(ShiFouXianLuZuoYe) IN ('integer', 'null')) DEFAULT 0,
    ShiFouShuiShangZuoYe SMALLINT CHECK (typeof(ShiFouShuiShangZuoYe) IN ('integer', 'null')) DEFAULT 0,
    ShuiLeiXing          SMALLINT CHECK (typeof(ShuiLeiXing) IN ('integer', 'null')) DEFAULT 0,
    ChangDiMiaoShu       VARCHAR(255) COLLATE NOCASE,
    CONSTRAINT uq_g_YuanWeiCS UNIQUE (GongChengXuHao, BiaoZhunXuHao, YuanWeiXuHao)
);

-- 原位测试明细表一: tested depth intervals; the rows follow their test (deletion and
-- renumbering of tests carry over).
CREATE TABLE g_YuanWeiMX1 (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    XuHao                SMALLINT CHECK (typeof(XuHao) IN ('integer', 'null')),                    -- test type of the interval's test
    YuanWeiXuHao         SMALLINT CHECK (typeof(YuanWeiXuHao) IN ('integer', 'null')) NOT NULL,
    CengXuHao            SMALLINT CHECK (typeof(CengXuHao) IN ('integer', 'null')) NOT NULL,           -- interval number within the hole
    KaiShiShenDu         DOUBLE CHECK (typeof(KaiShiShenDu) IN ('real', 'integer') AND abs(KaiShiShenDu) < 9e999 OR KaiShiShenDu IS NULL),
    JieShuShenDu         DOUBLE CHECK (typeof(JieShuShenDu) IN ('real', 'integer') AND abs(JieShuShenDu) < 9e999 OR JieShuShenDu IS NULL),
    TuCengLeiXingXuHao   SMALLINT CHECK (typeof(TuCengLeiXingXuHao) IN ('integer', 'null')),
    CONSTRAINT uq_g_YuanWeiMX1 UNIQUE (GongChengXuHao, BiaoZhunXuHao, YuanWeiXuHao, CengXuHao),
    CONSTRAINT fk_g_YuanWeiMX1_g_YuanWeiCS FOREIGN KEY (GongChengXuHao, BiaoZhunXuHao, YuanWeiXuHao)
        REFERENCES g_YuanWeiCS (GongChengXuHao, BiaoZhunXuHao, YuanWeiXuHao)
        ON UPDATE CASCADE ON DELETE CASCADE
);

-- 原位测试明细表二: kept for the engineer's own in-situ details; nothing computes from it.
CREATE TABLE g_YuanWeiMX2 (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    XuHao                SMALLINT CHECK (typeof(XuHao) IN ('integer', 'null')),
    YuanWeiXuHao         SMALLINT CHECK (typeof(YuanWeiXuHao) IN ('integer', 'null')),
    CengXuHao            SMALLINT CHECK (typeof(CengXuHao) IN ('integer', 'null')),
    KaiShiShenDu         DOUBLE CHECK (typeof(KaiShiShenDu) IN ('real', 'integer') AND abs(KaiShiShenDu) < 9e999 OR KaiShiShenDu IS NULL),
    JieShuShenDu         DOUBLE CHECK (typeof(JieShuShenDu) IN ('real', 'integer') AND abs(JieShuShenDu) < 9e999 OR JieShuShenDu IS NULL)
);
CREATE INDEX ix_g_YuanWeiMX2 ON g_YuanWeiMX2 (GongChengXuHao, BiaoZhunXuHao);

-- 室内试验表: laboratory tests (category 1). No key to u_ShiNeiSYXM: an import may write an
-- item number that the project's library lacks. XiangShu defaults to 1 because the imports
-- never write it and it is the quantity that is priced.
CREATE TABLE g_ShiNeiSY (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    ShiYanBiaoHao        VARCHAR(255) COLLATE NOCASE, -- test label, e.g. ZK1-QY1-取土不扰动-2.50含水率
    ShiYanXiangMuXuHao   SMALLINT CHECK (typeof(ShiYanXiangMuXuHao) IN ('integer', 'null')),                    -- laboratory item (u_ShiNeiSYXM)
    XiangShu             SMALLINT CHECK (typeof(XiangShu) IN ('integer', 'null')) DEFAULT 1,          -- number of items (quantity)
    ShiFouXianChang      SMALLINT CHECK (typeof(ShiFouXianChang) IN ('integer', 'null')) DEFAULT 0,          -- 1 test done on site
    ShiFouCanYu          SMALLINT CHECK (typeof(ShiFouCanYu) IN ('integer', 'null')) DEFAULT 1,
    CONSTRAINT uq_g_ShiNeiSY UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)
);

-- ------------------------------------------------------------------ statistics tables
-- Written by the statistics; ShunXuHao is not unique (in-situ sub-kinds are appended with
-- ShunXuHao starting again at 1). Quantities, prices and coefficients are stored rounded to
-- 3 decimals, JinE to 1 decimal.

CREATE TABLE g_ZuanKongDKTJ (                    -- 钻孔单孔统计表
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    ZuanKongXuHao        SMALLINT CHECK (typeof(ZuanKongXuHao) IN ('integer', 'null')),                    -- hole
    TuShiLeiXing         SMALLINT CHECK (typeof(TuShiLeiXing) IN ('integer', 'null')),                    -- 1 soil, 0 rock
    TuShiLeiXingXuHao    SMALLINT CHECK (typeof(TuShiLeiXingXuHao) IN ('integer', 'null')),                    -- grade (JiBieXuHao)
    ShenDuHuaFenXuHao    SMALLINT CHECK (typeof(ShenDuHuaFenXuHao) IN ('integer', 'null')),                    -- depth band (u_ShenDuHF.ShenDuXuHao)
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),                      -- metres
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),                      -- unit price (yuan)
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),                      -- additional adjustment coefficient
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)                       -- amount (yuan)
);
CREATE INDEX ix_g_ZuanKongDKTJ ON g_ZuanKongDKTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

CREATE TABLE g_ZuanKongTJ (                      -- 钻孔统计表
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    TuShiLeiXing         SMALLINT CHECK (typeof(TuShiLeiXing) IN ('integer', 'null')),
    TuShiLeiXingXuHao    SMALLINT CHECK (typeof(TuShiLeiXingXuHao) IN ('integer', 'null')),
    ShenDuHuaFenXuHao    SMALLINT CHECK (typeof(ShenDuHuaFenXuHao) IN ('integer', 'null')),
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)
);
CREATE INDEX ix_g_ZuanKongTJ ON g_ZuanKongTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

CREATE TABLE g_TanJingDKTJ (                     -- 探井单孔统计表
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    TanJingXuHao         SMALLINT CHECK (typeof(TanJingXuHao) IN ('integer', 'null')),
    TuShiLeiXing         SMALLINT CHECK (typeof(TuShiLeiXing) IN ('integer', 'null')),
    TuShiLeiXingXuHao    SMALLINT CHECK (typeof(TuShiLeiXingXuHao) IN ('integer', 'null')),
    ShenDuHuaFenXuHao    SMALLINT CHECK (typeof(ShenDuHuaFenXuHao) IN ('integer', 'null')),
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)
);
CREATE INDEX ix_g_TanJingDKTJ ON g_TanJingDKTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

CREATE TABLE g_TanJingTJ (                       -- 探井统计表
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    TuShiLeiXing         SMALLINT CHECK (typeof(TuShiLeiXing) IN ('integer', 'null')),
    TuShiLeiXingXuHao    SMALLINT CHECK (typeof(TuShiLeiXingXuHao) IN ('integer', 'null')),
    ShenDuHuaFenXuHao    SMALLINT CHECK (typeof(ShenDuHuaFenXuHao) IN ('integer', 'null')),
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)
);
CREATE INDEX ix_g_TanJingTJ ON g_TanJingTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

CREATE TABLE g_BiaoGuanTJ (                      -- 标贯统计表 (tests counted)
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    LeiXingXuHao         SMALLINT CHECK (typeof(LeiXingXuHao) IN ('integer', 'null')),                    -- test type (u_KanChaLX.XuHao)
    TuShiLeiXing         SMALLINT CHECK (typeof(TuShiLeiXing) IN ('integer', 'null')),
    TuShiLeiXingXuHao    SMALLINT CHECK (typeof(TuShiLeiXingXuHao) IN ('integer', 'null')),                    -- grade of the price row
    ShenDuHuaFenXuHao    SMALLINT CHECK (typeof(ShenDuHuaFenXuHao) IN ('integer', 'null')),
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)
);
CREATE INDEX ix_g_BiaoGuanTJ ON g_BiaoGuanTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

CREATE TABLE g_DongTanTJ (                       -- 动探统计表 (metres; 轻型, 重型, 超重型)
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    LeiXingXuHao         SMALLINT CHECK (typeof(LeiXingXuHao) IN ('integer', 'null')),
    TuShiLeiXing         SMALLINT CHECK (typeof(TuShiLeiXing) IN ('integer', 'null')),
    TuShiLeiXingXuHao    SMALLINT CHECK (typeof(TuShiLeiXingXuHao) IN ('integer', 'null')),
    ShenDuHuaFenXuHao    SMALLINT CHECK (typeof(ShenDuHuaFenXuHao) IN ('integer', 'null')),
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)
);
CREATE INDEX ix_g_DongTanTJ ON g_DongTanTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

CREATE TABLE g_JingTanTJ (                       -- 静探统计表 (metres; 单桥, 双桥, 加测孔压)
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    LeiXingXuHao         SMALLINT CHECK (typeof(LeiXingXuHao) IN ('integer', 'null')),
    TuShiLeiXing         SMALLINT CHECK (typeof(TuShiLeiXing) IN ('integer', 'null')),
    TuShiLeiXingXuHao    SMALLINT CHECK (typeof(TuShiLeiXingXuHao) IN ('integer', 'null')),
    ShenDuHuaFenXuHao    SMALLINT CHECK (typeof(ShenDuHuaFenXuHao) IN ('integer', 'null')),
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)
);
CREATE INDEX ix_g_JingTanTJ ON g_JingTanTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

CREATE TABLE g_ShiZiBanTJ (                      -- 十字板剪切统计表 (tests counted)
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    LeiXingXuHao         SMALLINT CHECK (typeof(LeiXingXuHao) IN ('integer', 'null')),
    TuShiLeiXing         SMALLINT CHECK (typeof(TuShiLeiXing) IN ('integer', 'null')),
    TuShiLeiXingXuHao    SMALLINT CHECK (typeof(TuShiLeiXingXuHao) IN ('integer', 'null')),
    ShenDuHuaFenXuHao    SMALLINT CHECK (typeof(ShenDuHuaFenXuHao) IN ('integer', 'null')),
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)
);
CREATE INDEX ix_g_ShiZiBanTJ ON g_ShiZiBanTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

CREATE TABLE g_QuYangTJ (                        -- 取样统计表 (samples counted)
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    QuYangQiXuHao        SMALLINT CHECK (typeof(QuYangQiXuHao) IN ('integer', 'null')),                    -- sampler
    ShenDuXuHao          SMALLINT CHECK (typeof(ShenDuXuHao) IN ('integer', 'null')),                    -- depth band
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)
);
CREATE INDEX ix_g_QuYangTJ ON g_QuYangTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

CREATE TABLE g_ShiNeiSYTJ (                      -- 室内试验统计表 (category 1)
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')),
    ShiNeiXiangMuXuHao   SMALLINT CHECK (typeof(ShiNeiXiangMuXuHao) IN ('integer', 'null')),                    -- laboratory item (u_ShiNeiSYXM.ShiYanXiangMuXuHao)
    ShuLiang             DOUBLE CHECK (typeof(ShuLiang) IN ('real', 'integer') AND abs(ShuLiang) < 9e999 OR ShuLiang IS NULL),                      -- number of items
    DanJia               DOUBLE CHECK (typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL),
    XiShu                DOUBLE CHECK (typeof(XiShu) IN ('real', 'integer') AND abs(XiShu) < 9e999 OR XiShu IS NULL),
    JinE                 DOUBLE CHECK (typeof(JinE) IN ('real', 'integer') AND abs(JinE) < 9e999 OR JinE IS NULL)
);
CREATE INDEX ix_g_ShiNeiSYTJ ON g_ShiNeiSYTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao);

-- One sum per project, category, statistics table and pass (and in-situ sub-kind); its
-- ShunXuHao is renumbered 1..n per project in two passes, so it is unique per project.
CREATE TABLE g_TJResult (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    TableName            VARCHAR(50) COLLATE NOCASE,  -- statistics table, e.g. g_ZuanKongDKTJ
    HaveJiuZuanKong      SMALLINT CHECK (typeof(HaveJiuZuanKong) IN ('integer', 'null')),                    -- 1 all holes, 0 new holes only
    dSum                 DOUBLE CHECK (typeof(dSum) IN ('real', 'integer') AND abs(dSum) < 9e999 OR dSum IS NULL),                      -- sum of the amounts (yuan)
    CONSTRAINT uq_g_TJResult UNIQUE (GongChengXuHao, ShunXuHao)
);
CREATE INDEX ix_g_TJResult ON g_TJResult (GongChengXuHao, BiaoZhunXuHao, TableName, HaveJiuZuanKong);

-- ------------------------------------------------------------------ library: classifications

-- 深度划分表: depth bands shared by every depth-priced table of a project and category
-- (drilling, test pits, sampling, in-situ tests, water depth). End 9999 = no upper bound.
CREATE TABLE u_ShenDuHF (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShenDuXuHao          SMALLINT CHECK (typeof(ShenDuXuHao) IN ('integer', 'null')) NOT NULL,
    ShenDuQiShiZhi       DOUBLE CHECK (typeof(ShenDuQiShiZhi) IN ('real', 'integer') AND abs(ShenDuQiShiZhi) < 9e999 OR ShenDuQiShiZhi IS NULL),                      -- start depth (m)
    QiShiFuHao           VARCHAR(10) COLLATE NOCASE,  -- ">=" inclusive, ">" exclusive
    ShenDuZhongZhiZhi    DOUBLE CHECK (typeof(ShenDuZhongZhiZhi) IN ('real', 'integer') AND abs(ShenDuZhongZhiZhi) < 9e999 OR ShenDuZhongZhiZhi IS NULL),                      -- end depth (m); 9999 open
    ZhongZhiFuHao        VARCHAR(10) COLLATE NOCASE,  -- "<=" inclusive, "<" exclusive
    CONSTRAINT uq_u_ShenDuHF UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShenDuXuHao)
);

-- 压力划分表: pressure bands.
CREATE TABLE u_YaLiHF (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    YaLiHuaFenXuHao      SMALLINT CHECK (typeof(YaLiHuaFenXuHao) IN ('integer', 'null')) NOT NULL,
    YaLiQiShiZhi         DOUBLE CHECK (typeof(YaLiQiShiZhi) IN ('real', 'integer') AND abs(YaLiQiShiZhi) < 9e999 OR YaLiQiShiZhi IS NULL),                      -- start pressure (kPa)
    QiShiFuHao           VARCHAR(10) COLLATE NOCASE,
    YaLiZhongZhiZhi      DOUBLE CHECK (typeof(YaLiZhongZhiZhi) IN ('real', 'integer') AND abs(YaLiZhongZhiZhi) < 9e999 OR YaLiZhongZhiZhi IS NULL),                      -- end pressure (kPa)
    ZhongZhiFuHao        VARCHAR(10) COLLATE NOCASE,
    CONSTRAINT uq_u_YaLiHF UNIQUE (GongChengXuHao, BiaoZhunXuHao, YaLiHuaFenXuHao)
);

-- 土质复杂程度表: grades of soil. The grade numbers are shared with u_YanShiFZCD, and the
-- workbooks take every grade symbol from this table, so it lists every symbol.
CREATE TABLE u_TuZhiFZCD (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    JiBieXuHao           SMALLINT CHECK (typeof(JiBieXuHao) IN ('integer', 'null')) NOT NULL,
    JiBieFuHao           VARCHAR(10) COLLATE NOCASE,  -- Ⅰ .. Ⅶ
    TuZhiMiaoShu         VARCHAR(255) COLLATE NOCASE,
    CONSTRAINT uq_u_TuZhiFZCD UNIQUE (GongChengXuHao, BiaoZhunXuHao, JiBieXuHao)
);

-- 石质复杂程度表: grades of rock.
CREATE TABLE u_YanShiFZCD (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    JiBieXuHao           SMALLINT CHECK (typeof(JiBieXuHao) IN ('integer', 'null')) NOT NULL,
    JiBieFuHao           VARCHAR(10) COLLATE NOCASE,
    YanShiMiaoShu        VARCHAR(255) COLLATE NOCASE,
    CONSTRAINT uq_u_YanShiFZCD UNIQUE (GongChengXuHao, BiaoZhunXuHao, JiBieXuHao)
);

-- 岩土工程勘察类型表: investigation types and sub-kinds (钻孔, 探井, 取样, 室内试验,
-- 标准贯入试验, 圆锥动力触探试验/轻型..., 静力触探试验/单桥..., 十字板剪切试验).
CREATE TABLE u_KanChaLX (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    XuHao                SMALLINT CHECK (typeof(XuHao) IN ('integer', 'null')) NOT NULL,
    LeiXingMiaoShu1      VARCHAR(100) COLLATE NOCASE, -- type, e.g. 静力触探试验
    LeiXingMiaoShu2      VARCHAR(100) COLLATE NOCASE, -- sub-kind, e.g. 双桥
    CONSTRAINT uq_u_KanChaLX UNIQUE (GongChengXuHao, BiaoZhunXuHao, XuHao)
);

-- 室内试验项目表: laboratory items (category 1). Imports fall back on fixed item numbers
-- when an item is missing, so the template numbering is part of the library.
CREATE TABLE u_ShiNeiSYXM (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShiYanXiangMuXuHao   SMALLINT CHECK (typeof(ShiYanXiangMuXuHao) IN ('integer', 'null')) NOT NULL,
    ShiYanLeiXing        SMALLINT CHECK (typeof(ShiYanLeiXing) IN ('integer', 'null')),                    -- 1 土工, 2 水质, 3 岩样加工, 4 岩石物理力学, 5 岩石化学
    XiangMuMiaoShu1      VARCHAR(100) COLLATE NOCASE, -- item, e.g. 标准固结
    XiangMuMiaoShu2      VARCHAR(100) COLLATE NOCASE, -- method, e.g. 快速法
    CONSTRAINT uq_u_ShiNeiSYXM UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao)
);

-- 取样器表: samplers.
CREATE TABLE u_QuYangQi (
    GongChengXuHao        SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao         SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    QuYangQiXuHao         SMALLINT CHECK (typeof(QuYangQiXuHao) IN ('integer', 'null')) NOT NULL,
    TuShiFenLei           SMALLINT CHECK (typeof(TuShiFenLei) IN ('integer', 'null')),                   -- 1 取土, 2 取石, 3 取水
    XiangMuMingCheng      VARCHAR(100) COLLATE NOCASE, -- sampler name (扰动取土, 取岩芯样, 人工取样, 取水 are priced without depth)
    QiJuZhiJingStartValue DOUBLE CHECK (typeof(QiJuZhiJingStartValue) IN ('real', 'integer') AND abs(QiJuZhiJingStartValue) < 9e999 OR QiJuZhiJingStartValue IS NULL),                     -- diameter from (mm)
    QiJuZhiJingEndValue   DOUBLE CHECK (typeof(QiJuZhiJingEndValue) IN ('real', 'integer') AND abs(QiJuZhiJingEndValue) < 9e999 OR QiJuZhiJingEndValue IS NULL),                     -- diameter to (mm)
    StartLength           DOUBLE CHECK (typeof(StartLength) IN ('real', 'integer') AND abs(StartLength) < 9e999 OR StartLength IS NULL),                     -- length from (mm)
    EndLength             DOUBLE CHECK (typeof(EndLength) IN ('real', 'integer') AND abs(EndLength) < 9e999 OR EndLength IS NULL),                     -- length to (mm)
    CONSTRAINT uq_u_QuYangQi UNIQUE (GongChengXuHao, BiaoZhunXuHao, QuYangQiXuHao)
);

-- 阶段表: investigation stages. Nothing computes from it.
CREATE TABLE u_JieDuan (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    JieDuanXuHao         SMALLINT CHECK (typeof(JieDuanXuHao) IN ('integer', 'null')) NOT NULL,
    JieDuanMingCheng     VARCHAR(100) COLLATE NOCASE,
    CONSTRAINT uq_u_JieDuan UNIQUE (GongChengXuHao, BiaoZhunXuHao, JieDuanXuHao)
);

-- 专业表: professions. Nothing computes from it.
CREATE TABLE u_ZhuanYe (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ZhuanYeXuHao         SMALLINT CHECK (typeof(ZhuanYeXuHao) IN ('integer', 'null')) NOT NULL,
    ZhuanYeMingCheng     VARCHAR(100) COLLATE NOCASE,
    CONSTRAINT uq_u_ZhuanYe UNIQUE (GongChengXuHao, BiaoZhunXuHao, ZhuanYeXuHao)
);

-- ------------------------------------------------------------------ library: coefficients

-- 浮动系数表 (category 0): read in stored (rowid) order, so rows go in by ascending
-- investment. Factor = (1 + FuDongXiShu) x (1 + FuDongXiShu2).
CREATE TABLE u_FuDongXS (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    TouZiQiShiZhi        DOUBLE CHECK (typeof(TouZiQiShiZhi) IN ('real', 'integer') AND abs(TouZiQiShiZhi) < 9e999 OR TouZiQiShiZhi IS NULL),                      -- investment from (10 000 yuan), inclusive
    TouZiZhongZhiZhi     DOUBLE CHECK (typeof(TouZiZhongZhiZhi) IN ('real', 'integer') AND abs(TouZiZhongZhiZhi) < 9e999 OR TouZiZhongZhiZhi IS NULL),                      -- investment to, exclusive; -1 no upper bound
    FuDongXiShu          DOUBLE CHECK (typeof(FuDongXiShu) IN ('real', 'integer') AND abs(FuDongXiShu) < 9e999 OR FuDongXiShu IS NULL) CHECK (FuDongXiShu >= -1),                      -- fraction (0.2 = 20 %)
    FuDongXiShu2         DOUBLE CHECK (typeof(FuDongXiShu2) IN ('real', 'integer') AND abs(FuDongXiShu2) < 9e999 OR FuDongXiShu2 IS NULL) CHECK (FuDongXiShu2 >= -1)                       -- second fraction
);
CREATE INDEX ix_u_FuDongXS ON u_FuDongXS (GongChengXuHao, BiaoZhunXuHao);

-- 技术比例表 (categories 0 and 1): technical-work ratio per grade (category 0) and for the
-- laboratory (category 1), as a fraction (1.2 = 120 %).
CREATE TABLE u_JiShuBL (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    XiangMu1             VARCHAR(20) COLLATE NOCASE,  -- 甲级 / 乙级 / 丙级 (category 0)
    JiShuBiLi            DOUBLE CHECK (typeof(JiShuBiLi) IN ('real', 'integer') AND abs(JiShuBiLi) < 9e999 OR JiShuBiLi IS NULL) CHECK (JiShuBiLi >= 0)
);
CREATE INDEX ix_u_JiShuBL ON u_JiShuBL (GongChengXuHao, BiaoZhunXuHao, XiangMu1);

-- 气温调整系数表.
CREATE TABLE u_QiWenXS (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    KaiShiQiWen          DOUBLE CHECK (typeof(KaiShiQiWen) IN ('real', 'integer') AND abs(KaiShiQiWen) < 9e999 OR KaiShiQiWen IS NULL),                      -- from (deg C)
    QiShiFuHao           VARCHAR(10) COLLATE NOCASE,
    ZhongZhiQiWen        DOUBLE CHECK (typeof(ZhongZhiQiWen) IN ('real', 'integer') AND abs(ZhongZhiQiWen) < 9e999 OR ZhongZhiQiWen IS NULL),                      -- to (deg C)
    ZhongZhiFuHao        VARCHAR(10) COLLATE NOCASE,
    TiaoZhengXiShu       DOUBLE CHECK (typeof(TiaoZhengXiShu) IN ('real', 'integer') AND abs(TiaoZhengXiShu) < 9e999 OR TiaoZhengXiShu IS NULL) CHECK (TiaoZhengXiShu >= 0)
);
CREATE INDEX ix_u_QiWenXS ON u_QiWenXS (GongChengXuHao, BiaoZhunXuHao);

-- 高程调整系数表.
CREATE TABLE u_GaoChengXS (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    KaiShiGaoCheng       DOUBLE CHECK (typeof(KaiShiGaoCheng) IN ('real', 'integer') AND abs(KaiShiGaoCheng) < 9e999 OR KaiShiGaoCheng IS NULL),                      -- from (m)
    QiShiFuHao           VARCHAR(10) COLLATE NOCASE,
    ZhongZhiGaoCheng     DOUBLE CHECK (typeof(ZhongZhiGaoCheng) IN ('real', 'integer') AND abs(ZhongZhiGaoCheng) < 9e999 OR ZhongZhiGaoCheng IS NULL),                      -- to (m)
    ZhongZhiFuHao        VARCHAR(10) COLLATE NOCASE,
    TiaoZhengXiShu       DOUBLE CHECK (typeof(TiaoZhengXiShu) IN ('real', 'integer') AND abs(TiaoZhengXiShu) < 9e999 OR TiaoZhengXiShu IS NULL) CHECK (TiaoZhengXiShu >= 0)
);
CREATE INDEX ix_u_GaoChengXS ON u_GaoChengXS (GongChengXuHao, BiaoZhunXuHao);

-- 各阶段比例系数表: ratio per investigation stage. Nothing computes from it.
CREATE TABLE u_TiaoZhengSX (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    JieDuanMingCheng     VARCHAR(100) COLLATE NOCASE,
    BiLiXiShu            DOUBLE CHECK (typeof(BiLiXiShu) IN ('real', 'integer') AND abs(BiLiXiShu) < 9e999 OR BiLiXiShu IS NULL) CHECK (BiLiXiShu >= 0),
    CONSTRAINT uq_u_TiaoZhengSX UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)
);

-- 专业调整系数表: adjustment per profession. Nothing computes from it.
CREATE TABLE u_ZhuanYeTZXS (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    ZhuanYeMingCheng     VARCHAR(100) COLLATE NOCASE,
    TiaoZhengXiShu       DOUBLE CHECK (typeof(TiaoZhengXiShu) IN ('real', 'integer') AND abs(TiaoZhengXiShu) < 9e999 OR TiaoZhengXiShu IS NULL) CHECK (TiaoZhengXiShu >= 0),
    CONSTRAINT uq_u_ZhuanYeTZXS UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)
);

-- 作业准备比例系数表: work-preparation ratios. Never copied to a project; nothing computes
-- from it.
CREATE TABLE u_ZhunBeiBL (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    ZuoYeMiaoShu         VARCHAR(255) COLLATE NOCASE,
    ZhunBeiBiLi          DOUBLE CHECK (typeof(ZhunBeiBiLi) IN ('real', 'integer') AND abs(ZhunBeiBiLi) < 9e999 OR ZhunBeiBiLi IS NULL) CHECK (ZhunBeiBiLi >= 0),
    CONSTRAINT uq_u_ZhunBeiBL UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)
);

-- 岩土工程调整系数表: additional adjustment coefficients, walked in ShunXuHao order; the
-- first row of the type and texts (and, for 湖江河, of the water-depth band) applies. Every
-- row needs a band of u_ShenDuHF of its project and category, even where depth does not
-- matter (the rows are read joined with their band).
CREATE TABLE u_YTKTYYWFJTZXS (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    XuHao                SMALLINT CHECK (typeof(XuHao) IN ('integer', 'null')),                    -- investigation type (u_KanChaLX)
    LeiXingMiaoShu1      VARCHAR(100) COLLATE NOCASE, -- factor, e.g. 水上作业
    LeiXingMiaoShu2      VARCHAR(100) COLLATE NOCASE, -- sub-factor, e.g. 湖江河
    ShenDuXuHao          SMALLINT CHECK (typeof(ShenDuXuHao) IN ('integer', 'null')),                    -- band (depth or water depth)
    TiaoZhengXiShu       DOUBLE CHECK (typeof(TiaoZhengXiShu) IN ('real', 'integer') AND abs(TiaoZhengXiShu) < 9e999 OR TiaoZhengXiShu IS NULL) CHECK (TiaoZhengXiShu >= 0),
    CONSTRAINT uq_u_YTKTYYWFJTZXS UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)
);

-- ------------------------------------------------------------------ library: base prices

-- 钻孔基价表 / 探井基价表: price per metre by depth band, soil/rock and grade. ShunXuHao -1
-- marks the one beyond-depth row: its band start is the threshold, TuShiHuaFen the step
-- width (m) and ShouFeiJiJia the multiplier per step.
CREATE TABLE u_ZuanKongJJ (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    ShenDuXuHao          SMALLINT CHECK (typeof(ShenDuXuHao) IN ('integer', 'null')),                    -- depth band (u_ShenDuHF)
    TuShiHuaFen          SMALLINT CHECK (typeof(TuShiHuaFen) IN ('integer', 'null')),                    -- 1 soil, 0 rock (beyond-depth row: step width)
    TuShiLeiBie          SMALLINT CHECK (typeof(TuShiLeiBie) IN ('integer', 'null')),                    -- grade (JiBieXuHao)
    ShouFeiJiJia         DOUBLE CHECK (typeof(ShouFeiJiJia) IN ('real', 'integer') AND abs(ShouFeiJiJia) < 9e999 OR ShouFeiJiJia IS NULL) CHECK (ShouFeiJiJia >= 0),                      -- yuan per metre (beyond-depth row: multiplier)
    CONSTRAINT uq_u_ZuanKongJJ UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)
);

CREATE TABLE u_TanJingJJ (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    ShenDuXuHao          SMALLINT CHECK (typeof(ShenDuXuHao) IN ('integer', 'null')),
    TuShiHuaFen          SMALLINT CHECK (typeof(TuShiHuaFen) IN ('integer', 'null')),
    TuShiLeiBie          SMALLINT CHECK (typeof(TuShiLeiBie) IN ('integer', 'null')),
    ShouFeiJiJia         DOUBLE CHECK (typeof(ShouFeiJiJia) IN ('real', 'integer') AND abs(ShouFeiJiJia) < 9e999 OR ShouFeiJiJia IS NULL) CHECK (ShouFeiJiJia >= 0),
    CONSTRAINT uq_u_TanJingJJ UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)
);

-- 取样基价表: price per sample by sampler and depth band.
CREATE TABLE u_QuYangJJ (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    ShenDuXuHao          SMALLINT CHECK (typeof(ShenDuXuHao) IN ('integer', 'null')),
    QuYangQiXuHao        SMALLINT CHECK (typeof(QuYangQiXuHao) IN ('integer', 'null')),
    ShouFeiJiJia         DOUBLE CHECK (typeof(ShouFeiJiJia) IN ('real', 'integer') AND abs(ShouFeiJiJia) < 9e999 OR ShouFeiJiJia IS NULL) CHECK (ShouFeiJiJia >= 0),
    CONSTRAINT uq_u_QuYangJJ UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)
);

-- 原位测试基价表: price by test type, depth band, soil/rock and grade (per metre for the
-- cone penetration tests, per test for SPT and vane shear).
CREATE TABLE u_YuanWeiCSJJ (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    XuHao                SMALLINT CHECK (typeof(XuHao) IN ('integer', 'null')),                    -- test type (u_KanChaLX)
    ShenDuXuHao          SMALLINT CHECK (typeof(ShenDuXuHao) IN ('integer', 'null')),
    TuShiHuaFen          SMALLINT CHECK (typeof(TuShiHuaFen) IN ('integer', 'null')),                    -- 1 soil, 0 rock
    TuShiLeiBie          SMALLINT CHECK (typeof(TuShiLeiBie) IN ('integer', 'null')),                    -- grade
    ShouFeiJiJia         DOUBLE CHECK (typeof(ShouFeiJiJia) IN ('real', 'integer') AND abs(ShouFeiJiJia) < 9e999 OR ShouFeiJiJia IS NULL) CHECK (ShouFeiJiJia >= 0)
);
CREATE INDEX ix_u_YuanWeiCSJJ ON u_YuanWeiCSJJ (GongChengXuHao, BiaoZhunXuHao, XuHao);

-- 室内试验项目增加基价表 (category 1): extra prices of laboratory items (item 1 with
-- 现场试验 is the on-site surcharge).
CREATE TABLE u_ShiNeiSYZJJJ (
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShunXuHao            SMALLINT CHECK (typeof(ShunXuHao) IN ('integer', 'null')) NOT NULL,
    ShiYanXiangMuXuHao   SMALLINT CHECK (typeof(ShiYanXiangMuXuHao) IN ('integer', 'null')),
    MuMiaoShu1           VARCHAR(100) COLLATE NOCASE,
    MuMiaoShu2           VARCHAR(100) COLLATE NOCASE,
    ZengJiaJiJia1        DOUBLE CHECK (typeof(ZengJiaJiJia1) IN ('real', 'integer') AND abs(ZengJiaJiJia1) < 9e999 OR ZengJiaJiJia1 IS NULL) CHECK (ZengJiaJiJia1 >= 0),
    ZengJiaJiJia2        DOUBLE CHECK (typeof(ZengJiaJiJia2) IN ('real', 'integer') AND abs(ZengJiaJiJia2) < 9e999 OR ZengJiaJiJia2 IS NULL) CHECK (ZengJiaJiJia2 >= 0),
    CONSTRAINT uq_u_ShiNeiSYZJJJ UNIQUE (GongChengXuHao, BiaoZhunXuHao, ShunXuHao)
);

-- The five laboratory price tables (category 1), chosen by u_ShiNeiSYXM.ShiYanLeiXing 1..5;
-- the first row of an item gives its price.
CREATE TABLE u_TuGongSYJJ (                      -- 土工试验基价表
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShiYanXiangMuXuHao   SMALLINT CHECK (typeof(ShiYanXiangMuXuHao) IN ('integer', 'null')),
    JiJia                DOUBLE CHECK (typeof(JiJia) IN ('real', 'integer') AND abs(JiJia) < 9e999 OR JiJia IS NULL) CHECK (JiJia >= 0)
);
CREATE INDEX ix_u_TuGongSYJJ ON u_TuGongSYJJ (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao);

CREATE TABLE u_ShuiZhiFXJJ (                     -- 水质试验基价表
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShiYanXiangMuXuHao   SMALLINT CHECK (typeof(ShiYanXiangMuXuHao) IN ('integer', 'null')),
    JiJia                DOUBLE CHECK (typeof(JiJia) IN ('real', 'integer') AND abs(JiJia) < 9e999 OR JiJia IS NULL) CHECK (JiJia >= 0)
);
CREATE INDEX ix_u_ShuiZhiFXJJ ON u_ShuiZhiFXJJ (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao);

CREATE TABLE u_YanYangJGJJ (                     -- 岩样加工基价表
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShiYanXiangMuXuHao   SMALLINT CHECK (typeof(ShiYanXiangMuXuHao) IN ('integer', 'null')),
    JiJia                DOUBLE CHECK (typeof(JiJia) IN ('real', 'integer') AND abs(JiJia) < 9e999 OR JiJia IS NULL) CHECK (JiJia >= 0)
);
CREATE INDEX ix_u_YanYangJGJJ ON u_YanYangJGJJ (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao);

CREATE TABLE u_YanShiWLFXJJ (                    -- 岩石物理力学分析基价表
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShiYanXiangMuXuHao   SMALLINT CHECK (typeof(ShiYanXiangMuXuHao) IN ('integer', 'null')),
    JiJia                DOUBLE CHECK (typeof(JiJia) IN ('real', 'integer') AND abs(JiJia) < 9e999 OR JiJia IS NULL) CHECK (JiJia >= 0)
);
CREATE INDEX ix_u_YanShiWLFXJJ ON u_YanShiWLFXJJ (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao);

CREATE TABLE u_YanShiHXFXJJ (                    -- 岩石化学分析基价表
    GongChengXuHao       SMALLINT CHECK (typeof(GongChengXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    ShiYanXiangMuXuHao   SMALLINT CHECK (typeof(ShiYanXiangMuXuHao) IN ('integer', 'null')),
    JiJia                DOUBLE CHECK (typeof(JiJia) IN ('real', 'integer') AND abs(JiJia) < 9e999 OR JiJia IS NULL) CHECK (JiJia >= 0)
);
CREATE INDEX ix_u_YanShiHXFXJJ ON u_YanShiHXFXJJ (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao);

-- ------------------------------------------------------------------ configuration

-- 数据库配置表: one layout row per table window (only scheme -1 is used). An empty PaiXu
-- would leave the window's query ending in "ORDER BY ". The list columns are split as
-- follows: ShiFouXianShi at "|", "," or TAB; TableInfo and KuanDu at "|"; YuMing at ",".
CREATE TABLE u_PeiZhi (
    FangAn               INTEGER CHECK (typeof(FangAn) IN ('integer', 'null')) NOT NULL,            -- layout scheme (-1)
    BiaoMing             VARCHAR(64) NOT NULL COLLATE NOCASE, -- table name
    ShiFouXianShi        LONGTEXT COLLATE NOCASE,     -- hidden columns
    PaiXu                VARCHAR(255) COLLATE NOCASE, -- ORDER BY text of the window's query
    TableInfo            LONGTEXT COLLATE NOCASE,     -- info lines
    KuanDu               LONGTEXT COLLATE NOCASE,     -- column widths in points, "60|80|...|"
    YuMing               LONGTEXT COLLATE NOCASE,     -- columns offered for batch editing
    CONSTRAINT uq_u_PeiZhi UNIQUE (FangAn, BiaoMing)
);

-- 数据库字段表: the Chinese caption of each column name, per category (1 for the
-- laboratory tables, 0 for the others).
CREATE TABLE g_ZiDuan (
    MingCheng            VARCHAR(64) NOT NULL COLLATE NOCASE, -- column name
    ShuoMing             VARCHAR(255) COLLATE NOCASE,         -- caption
    ZiDuanKuanDu         SMALLINT CHECK (typeof(ZiDuanKuanDu) IN ('integer', 'null')),                            -- width (not used)
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    CONSTRAINT uq_g_ZiDuan UNIQUE (MingCheng, BiaoZhunXuHao)
);

-- 数据库对照表: coded-value lists, one row per entry. The text before the first blank or TAB
-- of MingCheng is the value stored in the cell. Lists built from classification tables
-- are rewritten by the editor; no key is unique across rewrites.
CREATE TABLE g_DuiZhao (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')),                    -- category of the entry's source row
    YuMing               VARCHAR(64) COLLATE NOCASE,  -- list name (a column name)
    BianHao              SMALLINT CHECK (typeof(BianHao) IN ('integer', 'null')),                    -- position in the list, from 1
    MingCheng            VARCHAR(255) COLLATE NOCASE, -- entry text
    FuJiaXinXi1          VARCHAR(10) COLLATE NOCASE   -- tag splitting a list into sub-lists ("0".."3")
);
CREATE INDEX ix_g_DuiZhao ON g_DuiZhao (YuMing, FuJiaXinXi1, BianHao);

-- 标准表: work categories 0..14; row -3 holds the administrator password (NULL: the
-- built-in default applies).
CREATE TABLE x_BiaoZhun (
    BiaoZhunXuHao        SMALLINT CHECK (typeof(BiaoZhunXuHao) IN ('integer', 'null')) NOT NULL,
    BiaoZhunMiaoShu      VARCHAR(255) COLLATE NOCASE, -- category name; row -3: the password
    CONSTRAINT uq_x_BiaoZhun UNIQUE (BiaoZhunXuHao)
);
