-- =====================================================================================
-- Template project and work categories of a fresh fee database.
--
-- g_GongCheng and g_GongChengCommon: the template project (GongChengXuHao -1), one row per
-- work category 0..14. A new project copies the rows of its chosen categories and then writes
-- its own code, name, temperature, elevations and investment; the grade YTDengJi comes from
-- the template only (1 乙级, the grade the project dialog starts with). The template carries
-- no project code and no name: a user code equal to a template code would open the template
-- as a project and its re-initialisation would delete the template rows.
--
-- x_BiaoZhun: the work categories 0..14 and row -3 for the administrator password. The
-- password is NULL (an empty text stored by the program is NULL as well), so the built-in
-- default applies until an administrator sets one; a non-null empty text would make the
-- empty password valid.
-- =====================================================================================

INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC, QiWen, QiShiGaoCheng, ZhongZhiGaoCheng, TouZeE, YTDengJi) VALUES
  (-1,  0, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1,  1, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1,  2, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1,  3, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1,  4, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1,  5, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1,  6, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1,  7, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1,  8, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1,  9, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1, 10, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1, 11, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1, 12, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1, 13, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1),
  (-1, 14, NULL, NULL, 20.0, 0.0, 0.0, 200.0, 1);

INSERT INTO g_GongChengCommon (GongChengXuHao, BiaoZhunXuHao) VALUES
  (-1,  0), (-1,  1), (-1,  2), (-1,  3), (-1,  4), (-1,  5), (-1,  6), (-1,  7),
  (-1,  8), (-1,  9), (-1, 10), (-1, 11), (-1, 12), (-1, 13), (-1, 14);

INSERT INTO x_BiaoZhun (BiaoZhunXuHao, BiaoZhunMiaoShu) VALUES
  (-3, NULL),
  ( 0, '岩土工程勘察'),
  ( 1, '室内试验'),
  ( 2, '工程测量'),
  ( 3, '岩土工程设计与检测监测'),
  ( 4, '水文地质勘察'),
  ( 5, '工程水文气象勘察'),
  ( 6, '工程物探'),
  ( 7, '煤炭专业'),
  ( 8, '水利水电专业'),
  ( 9, '电力专业'),
  (10, '长输管道专业'),
  (11, '铁路专业'),
  (12, '公路专业'),
  (13, '通信专业'),
  (14, '海洋工程专业');
