-- =====================================================================================
-- The investigation source database of the sibling product, editions before
-- "QUIRN9.0(工勘版)", as SQLite, for test fixtures of the import. See source_schema.sql for
-- edition 9.0 and the conventions of both files.
--
-- Differences from edition 9.0:
--   * version.version is any text other than "QUIRN9.0(工勘版)";
--   * no t_YanShi, t_ShuiZhiJianFX or z_y_JingTanSQ: rock and water samples are rows of
--     z_c_QuYang with QYLX 2 (取岩) and 3 (取水), and all static cone readings are in
--     z_y_JingTan;
--   * z_y_BiaoGuan.BGYZCD is in metres;
--   * the layer numbers TCZCBH/TCYCBH/TCCYCBH are declared as integers here (text in
--     source_schema.sql), so that fixtures cover both ways the import reads them.
-- =====================================================================================

CREATE TABLE version (
    version     VARCHAR(50) COLLATE NOCASE        -- edition text, first row
);

CREATE TABLE x_GongCheng (
    GCBH        VARCHAR(50) COLLATE NOCASE,       -- project code
    GCMC        VARCHAR(255) COLLATE NOCASE,      -- project name
    GCSY        INTEGER,                          -- project index inside this database
    GCBZ        SMALLINT                          -- standard: 0 工民建, 1 铁路, 2 公路, 3 水利, else 公用
);

-- Holes: boreholes and test pits.
CREATE TABLE z_ZuanKong (
    GCSY        INTEGER,
    ZKBH        VARCHAR(50) COLLATE NOCASE,       -- hole code
    ZKLX        VARCHAR(50) COLLATE NOCASE,       -- hole kind: 斜钻孔, 已成钻孔, 探井, 取土试样探井, ...
    ZKSFCY      SMALLINT,                         -- 1 takes part
    ZKH         DOUBLE,                           -- coordinates, used to order the holes
    ZKV         DOUBLE,
    ZKBG        DOUBLE,                           -- collar elevation (m)
    ZKHSBG      DOUBLE,                           -- water level elevation (m)
    ZKSD        DOUBLE,                           -- hole depth (m)
    ZKTJSD      DOUBLE                            -- pit depth (m)
);
CREATE INDEX ix_z_ZuanKong ON z_ZuanKong (GCSY, ZKBH);

-- Layers of each hole.
CREATE TABLE z_g_TuCeng (
    GCSY        INTEGER,
    ZKBH        VARCHAR(50) COLLATE NOCASE,
    TCCDSD      DOUBLE,                           -- layer bottom depth (m)
    TCHD        DOUBLE,                           -- layer thickness (m)
    TCZCBH      SMALLINT,                         -- main layer number (integer in this variant)
    TCYCBH      SMALLINT,                         -- sub layer number
    TCCYCBH     SMALLINT,                         -- sub-sub layer number
    TCLM        VARCHAR(50) COLLATE NOCASE,       -- kind name; 硬质岩石 and 软质岩石 are rock
    TCMSD       VARCHAR(50),                      -- soil: density
    TCKSX       VARCHAR(50),                      -- soil: state
    TCSID       VARCHAR(50),                      -- soil: moisture
    TCJYCD      VARCHAR(50),                      -- rock: hardness
    TCZTX       VARCHAR(50),                      -- rock: integrity
    TCFHCD      VARCHAR(50)                       -- rock: weathering
);
CREATE INDEX ix_z_g_TuCeng ON z_g_TuCeng (GCSY, ZKBH, TCCDSD);

-- Samples with their routine soil tests (a result above 0.0001 in magnitude = test done).
CREATE TABLE z_c_QuYang (
    GCSY        INTEGER,
    CY          SMALLINT,                         -- 1 takes part
    ZKBH        VARCHAR(50) COLLATE NOCASE,
    QYBH        VARCHAR(50) COLLATE NOCASE,       -- sample number
    QYSD        DOUBLE,                           -- sampling depth (m)
    QYLX        SMALLINT,                         -- 0 取土不扰动, 1 取土扰动, 2 取岩, 3 取水
    QYZLMD      DOUBLE,                           -- density
    QYBZ        DOUBLE,                           -- specific gravity
    QYHSL       DOUBLE,                           -- moisture content
    QYYX        DOUBLE,                           -- liquid limit
    QYSY        DOUBLE,                           -- plastic limit
    QYZYPZL     DOUBLE,                           -- free swell
    QYPZYL      DOUBLE                            -- swelling pressure
);
CREATE INDEX ix_z_c_QuYang ON z_c_QuYang (GCSY, ZKBH, QYBH);



-- Laboratory tests, one row per test of a sample.
CREATE TABLE z_c_KeFen (                          -- grain size
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE,
    KLSYFF      VARCHAR(50) COLLATE NOCASE        -- method: 密度计法, 比重计法, 筛析法 ...
);
CREATE TABLE z_c_KeFenCSXM (                      -- grain size fractions
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE,
    KLLJ        DOUBLE                            -- grain diameter (mm)
);
CREATE TABLE z_c_GuJie (                          -- standard consolidation
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE,
    GJSYFF      VARCHAR(50) COLLATE NOCASE,       -- method: 常规, 慢速, 快速 ...
    GJHTZS      DOUBLE                            -- rebound index
);
CREATE TABLE z_c_ZhiJian (                        -- direct shear
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE,
    ZJSYFF      VARCHAR(50) COLLATE NOCASE        -- method: 快剪, 慢剪, 固结快剪
);
CREATE TABLE z_c_SanZhou (                        -- triaxial compression
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE,
    SYFF        VARCHAR(50) COLLATE NOCASE        -- method: 不固结不排水剪, 固结不排水剪, 固结排水剪
);
CREATE TABLE z_c_SanZhouCSXM (                    -- triaxial stages
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE,
    SHKXYL      DOUBLE,                           -- pore pressure
    SHKXDS      DOUBLE
);
CREATE TABLE z_c_GaoGuJie (                       -- high-pressure consolidation
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE
);
CREATE TABLE z_c_ShiXian (                        -- loess collapsibility
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE,
    SXXS        DOUBLE,                           -- collapsibility coefficient
    SXXS_       SMALLINT,                         -- 1 measured
    SXZXS       DOUBLE,                           -- self-weight collapsibility coefficient
    SXZXS_      SMALLINT,                         -- 1 measured
    SXQSYL      DOUBLE                            -- initial collapse pressure
);
CREATE TABLE z_c_PengZhangTu (                    -- expansive soil
    GCSY INTEGER, CY SMALLINT, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE,
    PZZYPZL     DOUBLE,                           -- free swell
    PZPZLV1 DOUBLE, PZPZLV2 DOUBLE, PZPZLV3 DOUBLE,     -- swelling ratios
    PZPZYLP1 DOUBLE, PZPZYLP2 DOUBLE, PZPZYLP3 DOUBLE,  -- swelling pressures
    PZSSXS      DOUBLE                            -- shrinkage
);
CREATE TABLE z_c_ShuiZhi (                        -- water analysis
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, QYBH VARCHAR(50) COLLATE NOCASE,
    SZSW        DOUBLE,
    SZQN VARCHAR(50), SZKW VARCHAR(50), SZSD VARCHAR(50),
    SZTMD VARCHAR(50), SZHZD VARCHAR(50), SZPDJG VARCHAR(50),
    SZSA        VARCHAR(50),                      -- sample label text
    SZQSSD      DOUBLE                            -- sampling depth (m)
);

-- In-situ readings, one row per reading.
CREATE TABLE z_y_BiaoGuan (                       -- standard penetration
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, CY SMALLINT,
    BGDSD       DOUBLE,                           -- reading depth (m)
    BGYZCD      DOUBLE                            -- penetration length (m in these editions)
);
CREATE TABLE z_y_DongTan (                        -- dynamic cone penetration
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, CY SMALLINT,
    DTDSD       DOUBLE,
    DTLX        SMALLINT,                         -- 1 轻型, 2 重型, 3 超重型
    DTJS        DOUBLE                            -- blow count
);
CREATE TABLE z_y_JingTan (                        -- static cone penetration
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, CY SMALLINT,
    JTDSD       DOUBLE,
    JTLX        SMALLINT,                         -- 1 单桥, 2 双桥, 3 多桥
    JTKXYL      DOUBLE,                           -- pore pressure
    JTBGRZL     DOUBLE,                           -- single-bridge reading
    JTZTZL      DOUBLE,                           -- double/multi-bridge readings
    JTCMZ       DOUBLE
);
CREATE INDEX ix_z_y_JingTan ON z_y_JingTan (GCSY, ZKBH, JTDSD);
CREATE TABLE z_y_ShiZiBan (                       -- vane shear
    GCSY INTEGER, ZKBH VARCHAR(50) COLLATE NOCASE, CY SMALLINT,
    SZBSD       DOUBLE
);
