-- =====================================================================================
-- Configuration rows of a fresh fee database:
--   u_PeiZhi   one layout row (scheme -1) per table window's table: 10 project data tables,
--              10 statistics tables, 27 library tables (the user and the standard window of
--              a library table share one row);
--   g_ZiDuan   the Chinese caption of every column of those tables, for categories 0 and 1
--              (the same text in both, because a window keeps the captions it read last);
--   g_DuiZhao  the coded-value lists that no classification table produces.
--
-- u_PeiZhi columns: ShiFouXianShi hidden columns (split at "|"; the editor fills hidden
-- GongChengXuHao and BiaoZhunXuHao of a new row itself); PaiXu the ORDER BY list; TableInfo
-- info lines split at "|"; KuanDu one width in points per column in column order, each
-- followed by "|"; YuMing the columns offered for batch editing, split at ",".
-- Statistics tables offer no batch editing: a value written by the batch would not recompute
-- the amount JinE.
-- =====================================================================================

-- ------------------------------------------------------------------ u_PeiZhi
-- project data tables
-- 土层表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_TuCeng', 'GongChengXuHao|BiaoZhunXuHao', 'TuCengLeiXingXuHao',
   '土层表：每个土层编号一行，钻孔、探井和原位测试明细按土层序号引用本表|土石类型：1土，0石；密实度、状态、湿度三列按土石类型提供土层或岩层的描述|岩土等级决定钻探和原位测试采用的基价等级（Ⅰ～Ⅶ）；导入的土层均为等级1，请逐层核定',
   '48|40|90|52|60|84|84|84|72|52|', 'TuShiLeiXing,JiBieXuHao,MiShiDu,TuZhuangTai,TuShiDu,DiXiaShuiWei');
-- 钻孔表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_ZuanKong', 'GongChengXuHao|BiaoZhunXuHao', 'ZuanKongXuHao',
   '钻孔表：每个钻孔一行，钻孔明细表按钻孔序号关联本表；删除或重编钻孔序号时明细随之变化|是否参与统计：1参与，0不参与；是否旧孔：1为已有钻孔，只计入“全部钻孔”一遍统计|是否垂直孔：0为水平孔或斜孔；坑道内、线路上、水上、夜间作业填1时计附加调整系数|水域类型：1滨海，2湖江河（按水位深度取系数），3塘、沼泽地，4积水区（含水稻田）；水上作业为1时生效|场地描述为岩溶、洞穴、泥石流、滑坡、沙漠、山前洪积裙或复杂场地时计复杂场地系数',
   '48|40|48|72|64|60|52|66|60|60|52|52|72|110|', 'ShiFouCanYu,ShiFouJiuZK,ShiFouChuiZhi,ShiFouKengDao,ShiFouXianLuZuoYe,ShiFouShuiShangZuoYe,ShiFouYeJianZuoYe,ShuiLeiXing,ShuiWeiShenDu,ChangDiMiaoShu');
-- 探井表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_TanJing', 'GongChengXuHao|BiaoZhunXuHao', 'TanJingXuHao',
   '探井表：每个探井一行，探井明细表按探井序号关联本表|是否参与统计：1参与，0不参与；是否旧孔：1为已有钻孔，只计入“全部钻孔”一遍统计|线路上作业填1、场地描述为复杂场地时计附加调整系数',
   '48|40|48|72|64|52|66|60|110|', 'ShiFouCanYu,ShiFouJiuZK,ShiFouXianLuZuoYe,ShuiWeiShenDu,ChangDiMiaoShu');
-- 取样表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_QuYang', 'GongChengXuHao|BiaoZhunXuHao', 'TuYangXuHao',
   '取样表：每个试样一行；试样编号为“孔号-样号-取样类别”|取样器须选定后才能计价，导入的试样没有取样器，可用批量处理设置|是否参与统计：1参与，0不参与|水域类型：1滨海，2湖江河（按水位深度取系数），3塘、沼泽地，4积水区（含水稻田）；水上作业为1时生效',
   '48|40|48|150|64|64|90|66|60|52|52|72|110|', 'QuYangQiXuHao,ShiFouCanYu,ShiFouXianLuZuoYe,ShiFouShuiShangZuoYe,ShiFouYeJianZuoYe,ShuiLeiXing,ShuiWeiShenDu,ChangDiMiaoShu');
-- 原位测试表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_YuanWeiCS', 'GongChengXuHao|BiaoZhunXuHao', 'YuanWeiXuHao',
   '原位测试表：标贯、十字板按孔一行，动探、静探按孔和类型一行；明细表一按测试序号关联本表|类型序号取自岩土工程勘察类型表；静探测试编号含“双桥”“加测孔压”时分别计双桥和孔压基价|是否参与统计：1参与，0不参与；是否旧孔：1为已有钻孔，只计入“全部钻孔”一遍统计|水域类型：1滨海，2湖江河（按水位深度取系数），3塘、沼泽地，4积水区（含水稻田）；水上作业为1时生效',
   '48|40|90|90|160|64|52|66|60|52|72|110|', 'XuHao,ShiFouCanYu,ShiFouJiuZK,ShiFouXianLuZuoYe,ShiFouShuiShangZuoYe,ShuiLeiXing,ShuiWeiShenDu,ChangDiMiaoShu');
-- 钻孔明细表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_ZuanKongMX', 'GongChengXuHao|BiaoZhunXuHao', 'ZuanKongXuHao,CengXuHao',
   '钻孔明细表：每个钻孔按深度分层，一层一行，起止深度以米计|土层序号取自土层表，决定该层的土石类型和岩土等级|特殊钻进填1表示跟管钻进、泥浆护壁、基岩无水干钻或基岩破碎带钻进取芯',
   '48|40|48|48|64|64|90|72|72|60|', 'TuCengLeiXingXuHao,TuCengZuanTanLeiXing');
-- 探井明细表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_TanJingMX', 'GongChengXuHao|BiaoZhunXuHao', 'TanJingXuHao,CengXuHao',
   '探井明细表：每个探井按深度分层，一层一行，起止深度以米计|土层序号取自土层表',
   '48|40|48|48|64|64|90|', 'TuCengLeiXingXuHao');
-- 原位测试明细表一
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_YuanWeiMX1', 'GongChengXuHao|BiaoZhunXuHao', 'YuanWeiXuHao,CengXuHao',
   '原位测试明细表一：每个测试的测试段，一段一行，起止深度以米计|动探、静探按米计量，标贯、十字板按次计量',
   '48|40|90|90|48|64|64|90|', 'TuCengLeiXingXuHao');
-- 原位测试明细表二
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_YuanWeiMX2', 'GongChengXuHao|BiaoZhunXuHao', 'YuanWeiXuHao,CengXuHao',
   '原位测试明细表二：原位测试的补充记录，不参与统计',
   '48|40|90|90|48|64|64|', 'XuHao');
-- 室内试验表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_ShiNeiSY', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '室内试验表：每个试样的每个试验项目一行|项数为计费数量；现场试验填1时计现场试验增加费|试验编号以“-002”“-回弹指数”“-四级荷载”“-重塑土”结尾时计相应的增加基价',
   '48|40|44|220|120|40|52|66|', 'ShiYanXiangMuXuHao,XiangShu,ShiFouXianChang,ShiFouCanYu');

-- statistics tables
-- 钻孔单孔统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_ZuanKongDKTJ', 'GongChengXuHao|BiaoZhunXuHao', 'ZuanKongXuHao,ShunXuHao',
   '钻孔单孔统计表：按钻孔、深度区间、岩土等级统计钻探进尺（米）|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|48|52|60|90|64|64|60|72|', NULL);
-- 钻孔统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_ZuanKongTJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '钻孔统计表：全部参与统计的钻孔按深度区间和岩土等级汇总的进尺（米）|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|52|60|90|64|64|60|72|', NULL);
-- 探井单孔统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_TanJingDKTJ', 'GongChengXuHao|BiaoZhunXuHao', 'TanJingXuHao,ShunXuHao',
   '探井单孔统计表：按探井、深度区间、岩土等级统计掘进深度（米）|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|48|52|60|90|64|64|60|72|', NULL);
-- 探井统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_TanJingTJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '探井统计表：全部参与统计的探井按深度区间和岩土等级汇总（米）|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|52|60|90|64|64|60|72|', NULL);
-- 标贯统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_BiaoGuanTJ', 'GongChengXuHao|BiaoZhunXuHao', 'LeiXingXuHao,ShunXuHao',
   '标贯统计表：标准贯入试验按次统计|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|90|52|60|90|64|64|60|72|', NULL);
-- 动探统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_DongTanTJ', 'GongChengXuHao|BiaoZhunXuHao', 'LeiXingXuHao,ShunXuHao',
   '动探统计表：轻型、重型、超重型圆锥动力触探按米统计|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|90|52|60|90|64|64|60|72|', NULL);
-- 静探统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_JingTanTJ', 'GongChengXuHao|BiaoZhunXuHao', 'LeiXingXuHao,ShunXuHao',
   '静探统计表：单桥、双桥、加测孔压静力触探按米统计，双桥和孔压采用单桥基价乘相应系数|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|90|52|60|90|64|64|60|72|', NULL);
-- 十字板剪切统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_ShiZiBanTJ', 'GongChengXuHao|BiaoZhunXuHao', 'LeiXingXuHao,ShunXuHao',
   '十字板剪切统计表：十字板剪切试验按次统计|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|90|52|60|90|64|64|60|72|', NULL);
-- 取样统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_QuYangTJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '取样统计表：按取样器和深度区间统计取样件数|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|90|90|64|64|60|72|', NULL);
-- 室内试验统计表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'g_ShiNeiSYTJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '室内试验统计表：按试验项目统计项数|金额＝附加系数×单价×数量，数量、单价、系数取3位小数，金额取1位小数|本表由“数据统计”生成，重新统计将覆盖本表；修改数量、单价或系数后金额随之重算',
   '40|48|44|120|64|64|60|72|', NULL);

-- library tables
-- 浮动系数表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_FuDongXS', 'GongChengXuHao|BiaoZhunXuHao', 'TouZiQiShiZhi',
   '浮动系数表：投资额（万元）落在起始值（含）与终止值（不含）之间时采用该行，终止值-1表示无上限|浮动系数以小数表示（0.2即20％），总系数＝(1＋浮动系数)×(1＋附加浮动系数)|各行须按投资额由小到大的顺序录入',
   '40|48|84|84|60|66|', 'FuDongXiShu,FuDongXiShu2');
-- 技术比例表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_JiShuBL', 'GongChengXuHao', 'BiaoZhunXuHao,JiShuBiLi DESC',
   '技术比例表：技术工作收费＝实物工作收费×技术工作比例，比例以小数表示（1.2即120％）|工作类别0按勘察等级（甲级、乙级、丙级）各一行，工作类别1（室内试验）一行',
   '40|48|60|72|', 'JiShuBiLi');
-- 气温调整系数表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_QiWenXS', 'GongChengXuHao|BiaoZhunXuHao', 'KaiShiQiWen',
   '气温调整系数表：工程平均气温落在起止范围内时采用该调整系数|符号：>=、<=含界值，>、<不含界值',
   '40|48|64|48|64|48|60|', 'TiaoZhengXiShu');
-- 高程调整系数表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_GaoChengXS', 'GongChengXuHao|BiaoZhunXuHao', 'KaiShiGaoCheng',
   '高程调整系数表：工程平均高程落在起止范围内时采用该调整系数|符号：>=、<=含界值，>、<不含界值',
   '40|48|64|48|64|48|60|', 'TiaoZhengXiShu');
-- 各阶段比例系数表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_TiaoZhengSX', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '各阶段比例系数表：各勘察阶段的收费比例，仅供查阅，不参与统计',
   '40|48|44|120|60|', 'BiLiXiShu');
-- 专业调整系数表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_ZhuanYeTZXS', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '专业调整系数表：各专业的调整系数，仅供查阅，不参与统计',
   '40|48|44|120|60|', 'TiaoZhengXiShu');
-- 作业准备比例系数表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_ZhunBeiBL', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '作业准备比例系数表：作业准备费的比例，仅供查阅，不参与统计',
   '40|48|44|200|60|', 'ZhunBeiBiLi');
-- 岩土工程调整系数表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_YTKTYYWFJTZXS', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '岩土工程调整系数表：钻探、取样、原位测试的附加调整系数，按顺序号查找第一条符合的记录|多个系数同时存在时不连乘：附加调整系数＝各系数之和－系数个数＋1|深度序号仅对水上作业（湖江河）按水深取值有意义，其余记录也须填写一个存在的深度序号',
   '40|48|44|90|200|100|90|60|', 'XuHao,ShenDuXuHao,TiaoZhengXiShu');
-- 土质复杂程度表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_TuZhiFZCD', 'GongChengXuHao|BiaoZhunXuHao', 'JiBieXuHao',
   '土质复杂程度表：松散地层的岩土等级及其描述|等级序号与石质复杂程度表共用，统计表的等级符号取自本表',
   '40|48|52|48|260|', NULL);
-- 石质复杂程度表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_YanShiFZCD', 'GongChengXuHao|BiaoZhunXuHao', 'JiBieXuHao',
   '石质复杂程度表：岩石地层的岩土等级及其描述|等级序号与土质复杂程度表共用',
   '40|48|52|48|260|', NULL);
-- 深度划分表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_ShenDuHF', 'GongChengXuHao|BiaoZhunXuHao', 'ShenDuXuHao',
   '深度划分表：钻探、探井、取样和原位测试的深度区间，各基价表按深度序号引用本表|起始符号>=或>，终止符号<=或<；终止值9999表示无上限',
   '40|48|90|72|48|72|48|', 'QiShiFuHao,ZhongZhiFuHao');
-- 压力划分表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_YaLiHF', 'GongChengXuHao|BiaoZhunXuHao', 'YaLiHuaFenXuHao',
   '压力划分表：室内试验的压力区间（kPa）',
   '40|48|48|80|48|80|48|', 'QiShiFuHao,ZhongZhiFuHao');
-- 岩土工程勘察类型表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_KanChaLX', 'GongChengXuHao|BiaoZhunXuHao', 'XuHao',
   '岩土工程勘察类型表：钻孔、探井、取样、室内试验及各种原位测试的类型和子类|导入和统计按类型描述、子类描述查找类型序号，请勿改动这些名称',
   '40|48|90|200|100|', NULL);
-- 室内试验项目表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_ShiNeiSYXM', 'GongChengXuHao|BiaoZhunXuHao', 'ShiYanXiangMuXuHao',
   '室内试验项目表：试验类型1土工、2水质、3岩样加工、4岩石物理力学、5岩石化学，决定采用的基价表|导入按项目名称和试验方法查找项目序号，缺少时使用固定的项目序号，请勿改动已有序号',
   '40|48|120|72|160|110|', 'ShiYanLeiXing');
-- 阶段表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_JieDuan', 'GongChengXuHao|BiaoZhunXuHao', 'JieDuanXuHao',
   '阶段表：勘察阶段名称，仅供查阅',
   '40|48|48|120|', NULL);
-- 专业表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_ZhuanYe', 'GongChengXuHao|BiaoZhunXuHao', 'ZhuanYeXuHao',
   '专业表：专业名称，仅供查阅',
   '40|48|48|120|', NULL);
-- 取样器表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_QuYangQi', 'GongChengXuHao|BiaoZhunXuHao', 'QuYangQiXuHao',
   '取样器表：取样类别1取土、2取石、3取水|扰动取土、取岩芯样、人工取样、取水不分深度计价',
   '40|48|90|60|120|80|80|80|80|', 'TuShiFenLei');
-- 钻孔基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_ZuanKongJJ', 'GongChengXuHao|BiaoZhunXuHao', 'TuShiHuaFen DESC,TuShiLeiBie,ShunXuHao',
   '钻孔基价表：每米钻探的收费基价，按深度序号、土石划分（1土，0石）和岩土等级取值|100米以下每20米一档，按上一档基价的1.2倍计，已列为普通深度区间',
   '40|48|44|90|52|60|72|', 'TuShiHuaFen,TuShiLeiBie,ShenDuXuHao,ShouFeiJiJia');
-- 探井基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_TanJingJJ', 'GongChengXuHao|BiaoZhunXuHao', 'TuShiHuaFen DESC,TuShiLeiBie,ShunXuHao',
   '探井基价表：每米掘进的收费基价，按深度序号和岩土等级取值|顺序号-1为超深记录：其深度区间的起始值为起算深度，土石划分为每档深度（米），收费基价为每档的倍数',
   '40|48|44|90|52|60|72|', 'TuShiHuaFen,TuShiLeiBie,ShenDuXuHao,ShouFeiJiJia');
-- 取样基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_QuYangJJ', 'GongChengXuHao|BiaoZhunXuHao', 'QuYangQiXuHao,ShunXuHao',
   '取样基价表：每件试样的收费基价，按取样器和深度序号取值',
   '40|48|44|90|90|72|', 'QuYangQiXuHao,ShenDuXuHao,ShouFeiJiJia');
-- 原位测试基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_YuanWeiCSJJ', 'GongChengXuHao|BiaoZhunXuHao', 'XuHao,TuShiHuaFen DESC,TuShiLeiBie,ShenDuXuHao',
   '原位测试基价表：按类型序号、深度序号、土石划分（1土，0石）和岩土等级取值|动探、静探按米计价，标贯、十字板按次计价；双桥、加测孔压采用单桥基价',
   '40|48|90|90|52|60|72|', 'XuHao,TuShiHuaFen,TuShiLeiBie,ShenDuXuHao,ShouFeiJiJia');
-- 室内试验项目增加基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_ShiNeiSYZJJJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShunXuHao',
   '室内试验项目增加基价表：试验编号带特定后缀时加收的基价|项目序号1、增加条件“现场试验”一行为现场试验的附加调整系数',
   '40|48|44|120|100|100|78|78|', 'ZengJiaJiJia1,ZengJiaJiJia2');
-- 水质试验基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_ShuiZhiFXJJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShiYanXiangMuXuHao',
   '水质试验基价表：试验类型为2的试验项目的基价',
   '40|48|120|64|', 'JiJia');
-- 土工试验基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_TuGongSYJJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShiYanXiangMuXuHao',
   '土工试验基价表：试验类型为1的试验项目的基价',
   '40|48|120|64|', 'JiJia');
-- 岩样加工基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_YanYangJGJJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShiYanXiangMuXuHao',
   '岩样加工基价表：试验类型为3的试验项目的基价',
   '40|48|120|64|', 'JiJia');
-- 岩石物理力学分析基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_YanShiWLFXJJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShiYanXiangMuXuHao',
   '岩石物理力学分析基价表：试验类型为4的试验项目的基价',
   '40|48|120|64|', 'JiJia');
-- 岩石化学分析基价表
INSERT INTO u_PeiZhi (FangAn, BiaoMing, ShiFouXianShi, PaiXu, TableInfo, KuanDu, YuMing) VALUES
  (-1, 'u_YanShiHXFXJJ', 'GongChengXuHao|BiaoZhunXuHao', 'ShiYanXiangMuXuHao',
   '岩石化学分析基价表：试验类型为5的试验项目的基价',
   '40|48|120|64|', 'JiJia');

-- ------------------------------------------------------------------ g_ZiDuan
-- category 0
INSERT INTO g_ZiDuan (MingCheng, ShuoMing, ZiDuanKuanDu, BiaoZhunXuHao) VALUES
  ('BiLiXiShu', '比例系数', 60, 0),
  ('BiaoZhunXuHao', '工作类别', 48, 0),
  ('CengXuHao', '分层序号', 48, 0),
  ('ChangDiMiaoShu', '场地描述', 110, 0),
  ('DanJia', '单价(元)', 64, 0),
  ('DiXiaShuiWei', '地下水位', 72, 0),
  ('EndLength', '器具长度止值(mm)', 80, 0),
  ('FuDongXiShu', '浮动系数', 60, 0),
  ('FuDongXiShu2', '附加浮动系数', 66, 0),
  ('GongChengXuHao', '工程序号', 40, 0),
  ('JiBieFuHao', '等级符号', 48, 0),
  ('JiBieXuHao', '岩土等级', 52, 0),
  ('JiJia', '基价(元)', 64, 0),
  ('JiShuBiLi', '技术工作比例', 72, 0),
  ('JieDuanMingCheng', '阶段名称', 120, 0),
  ('JieDuanXuHao', '阶段序号', 48, 0),
  ('JieShuShenDu', '终止深度(m)', 64, 0),
  ('JinE', '金额(元)', 72, 0),
  ('KaiShiGaoCheng', '起始高程(m)', 64, 0),
  ('KaiShiQiWen', '起始气温(℃)', 64, 0),
  ('KaiShiShenDu', '起始深度(m)', 64, 0),
  ('LeiXingMiaoShu1', '类型描述', 200, 0),
  ('LeiXingMiaoShu2', '子类描述', 100, 0),
  ('LeiXingXuHao', '勘察类型', 90, 0),
  ('MiShiDu', '密实度/坚硬程度', 84, 0),
  ('MuMiaoShu1', '增加条件一', 100, 0),
  ('MuMiaoShu2', '增加条件二', 100, 0),
  ('QiJuZhiJingEndValue', '器具直径止值(mm)', 80, 0),
  ('QiJuZhiJingStartValue', '器具直径起值(mm)', 80, 0),
  ('QiShiFuHao', '起始符号', 48, 0),
  ('QuYangQiXuHao', '取样器', 90, 0),
  ('QuYangShenDu', '取样深度(m)', 64, 0),
  ('ShenDuHuaFenXuHao', '深度区间', 90, 0),
  ('ShenDuQiShiZhi', '深度起始值(m)', 72, 0),
  ('ShenDuXuHao', '深度序号', 90, 0),
  ('ShenDuZhongZhiZhi', '深度终止值(m)', 72, 0),
  ('ShiFouCanYu', '是否参与统计', 66, 0),
  ('ShiFouChuiZhi', '是否垂直孔', 60, 0),
  ('ShiFouJiuZK', '是否旧孔', 52, 0),
  ('ShiFouKengDao', '坑道内作业', 60, 0),
  ('ShiFouShuiShangZuoYe', '水上作业', 52, 0),
  ('ShiFouXianChang', '现场试验', 52, 0),
  ('ShiFouXianLuZuoYe', '线路上作业', 60, 0),
  ('ShiFouYeJianZuoYe', '夜间作业', 52, 0),
  ('ShiNeiXiangMuXuHao', '试验项目', 120, 0),
  ('ShiYanBiaoHao', '试验编号', 220, 0),
  ('ShiYanLeiXing', '试验类型', 72, 0),
  ('ShiYanXiangMuXuHao', '试验项目', 120, 0),
  ('ShouFeiJiJia', '收费基价(元)', 72, 0),
  ('ShuLiang', '数量', 64, 0),
  ('ShuiLeiXing', '水域类型', 72, 0),
  ('ShuiWeiJieShuShenDu', '水位终止深度(m)', 72, 0),
  ('ShuiWeiKaiShiShenDu', '水位起始深度(m)', 72, 0),
  ('ShuiWeiShenDu', '水位深度(m)', 64, 0),
  ('ShunXuHao', '顺序号', 44, 0),
  ('StartLength', '器具长度起值(mm)', 80, 0),
  ('TanJingBianHao', '探井编号', 72, 0),
  ('TanJingXuHao', '探井序号', 48, 0),
  ('TiaoZhengXiShu', '调整系数', 60, 0),
  ('TouZiQiShiZhi', '投资起始值(万元)', 84, 0),
  ('TouZiZhongZhiZhi', '投资终止值(万元)', 84, 0),
  ('TuCengBianHao', '土层编号', 60, 0),
  ('TuCengLeiXingXuHao', '土层序号', 90, 0),
  ('TuCengZuanTanLeiXing', '特殊钻进', 60, 0),
  ('TuShiDu', '湿度/风化程度', 84, 0),
  ('TuShiFenLei', '取样类别', 60, 0),
  ('TuShiHuaFen', '土石划分', 52, 0),
  ('TuShiLeiBie', '岩土等级', 60, 0),
  ('TuShiLeiXing', '土石类型', 52, 0),
  ('TuShiLeiXingXuHao', '岩土等级', 60, 0),
  ('TuYangBianHao', '试样编号', 150, 0),
  ('TuYangXuHao', '试样序号', 48, 0),
  ('TuZhiMiaoShu', '土质描述', 260, 0),
  ('TuZhuangTai', '状态/完整程度', 84, 0),
  ('XiShu', '附加系数', 60, 0),
  ('XiangMu1', '勘察等级', 60, 0),
  ('XiangMuMiaoShu1', '项目名称', 160, 0),
  ('XiangMuMiaoShu2', '试验方法', 110, 0),
  ('XiangMuMingCheng', '取样器名称', 120, 0),
  ('XiangShu', '项数', 40, 0),
  ('XuHao', '类型序号', 90, 0),
  ('YaLiHuaFenXuHao', '压力序号', 48, 0),
  ('YaLiQiShiZhi', '压力起始值(kPa)', 80, 0),
  ('YaLiZhongZhiZhi', '压力终止值(kPa)', 80, 0),
  ('YanShiMiaoShu', '岩质描述', 260, 0),
  ('YuanWeiBianHao', '测试编号', 160, 0),
  ('YuanWeiXuHao', '测试序号', 90, 0),
  ('ZengJiaJiJia1', '增加基价一(元)', 78, 0),
  ('ZengJiaJiJia2', '增加基价二(元)', 78, 0),
  ('ZhongZhiFuHao', '终止符号', 48, 0),
  ('ZhongZhiGaoCheng', '终止高程(m)', 64, 0),
  ('ZhongZhiQiWen', '终止气温(℃)', 64, 0),
  ('ZhuanYeMingCheng', '专业名称', 120, 0),
  ('ZhuanYeXuHao', '专业序号', 48, 0),
  ('ZhunBeiBiLi', '准备比例', 60, 0),
  ('ZuanKongBianHao', '钻孔编号', 72, 0),
  ('ZuanKongXuHao', '钻孔序号', 48, 0),
  ('ZuoYeMiaoShu', '作业描述', 200, 0);

-- category 1
INSERT INTO g_ZiDuan (MingCheng, ShuoMing, ZiDuanKuanDu, BiaoZhunXuHao) VALUES
  ('BiLiXiShu', '比例系数', 60, 1),
  ('BiaoZhunXuHao', '工作类别', 48, 1),
  ('CengXuHao', '分层序号', 48, 1),
  ('ChangDiMiaoShu', '场地描述', 110, 1),
  ('DanJia', '单价(元)', 64, 1),
  ('DiXiaShuiWei', '地下水位', 72, 1),
  ('EndLength', '器具长度止值(mm)', 80, 1),
  ('FuDongXiShu', '浮动系数', 60, 1),
  ('FuDongXiShu2', '附加浮动系数', 66, 1),
  ('GongChengXuHao', '工程序号', 40, 1),
  ('JiBieFuHao', '等级符号', 48, 1),
  ('JiBieXuHao', '岩土等级', 52, 1),
  ('JiJia', '基价(元)', 64, 1),
  ('JiShuBiLi', '技术工作比例', 72, 1),
  ('JieDuanMingCheng', '阶段名称', 120, 1),
  ('JieDuanXuHao', '阶段序号', 48, 1),
  ('JieShuShenDu', '终止深度(m)', 64, 1),
  ('JinE', '金额(元)', 72, 1),
  ('KaiShiGaoCheng', '起始高程(m)', 64, 1),
  ('KaiShiQiWen', '起始气温(℃)', 64, 1),
  ('KaiShiShenDu', '起始深度(m)', 64, 1),
  ('LeiXingMiaoShu1', '类型描述', 200, 1),
  ('LeiXingMiaoShu2', '子类描述', 100, 1),
  ('LeiXingXuHao', '勘察类型', 90, 1),
  ('MiShiDu', '密实度/坚硬程度', 84, 1),
  ('MuMiaoShu1', '增加条件一', 100, 1),
  ('MuMiaoShu2', '增加条件二', 100, 1),
  ('QiJuZhiJingEndValue', '器具直径止值(mm)', 80, 1),
  ('QiJuZhiJingStartValue', '器具直径起值(mm)', 80, 1),
  ('QiShiFuHao', '起始符号', 48, 1),
  ('QuYangQiXuHao', '取样器', 90, 1),
  ('QuYangShenDu', '取样深度(m)', 64, 1),
  ('ShenDuHuaFenXuHao', '深度区间', 90, 1),
  ('ShenDuQiShiZhi', '深度起始值(m)', 72, 1),
  ('ShenDuXuHao', '深度序号', 90, 1),
  ('ShenDuZhongZhiZhi', '深度终止值(m)', 72, 1),
  ('ShiFouCanYu', '是否参与统计', 66, 1),
  ('ShiFouChuiZhi', '是否垂直孔', 60, 1),
  ('ShiFouJiuZK', '是否旧孔', 52, 1),
  ('ShiFouKengDao', '坑道内作业', 60, 1),
  ('ShiFouShuiShangZuoYe', '水上作业', 52, 1),
  ('ShiFouXianChang', '现场试验', 52, 1),
  ('ShiFouXianLuZuoYe', '线路上作业', 60, 1),
  ('ShiFouYeJianZuoYe', '夜间作业', 52, 1),
  ('ShiNeiXiangMuXuHao', '试验项目', 120, 1),
  ('ShiYanBiaoHao', '试验编号', 220, 1),
  ('ShiYanLeiXing', '试验类型', 72, 1),
  ('ShiYanXiangMuXuHao', '试验项目', 120, 1),
  ('ShouFeiJiJia', '收费基价(元)', 72, 1),
  ('ShuLiang', '数量', 64, 1),
  ('ShuiLeiXing', '水域类型', 72, 1),
  ('ShuiWeiJieShuShenDu', '水位终止深度(m)', 72, 1),
  ('ShuiWeiKaiShiShenDu', '水位起始深度(m)', 72, 1),
  ('ShuiWeiShenDu', '水位深度(m)', 64, 1),
  ('ShunXuHao', '顺序号', 44, 1),
  ('StartLength', '器具长度起值(mm)', 80, 1),
  ('TanJingBianHao', '探井编号', 72, 1),
  ('TanJingXuHao', '探井序号', 48, 1),
  ('TiaoZhengXiShu', '调整系数', 60, 1),
  ('TouZiQiShiZhi', '投资起始值(万元)', 84, 1),
  ('TouZiZhongZhiZhi', '投资终止值(万元)', 84, 1),
  ('TuCengBianHao', '土层编号', 60, 1),
  ('TuCengLeiXingXuHao', '土层序号', 90, 1),
  ('TuCengZuanTanLeiXing', '特殊钻进', 60, 1),
  ('TuShiDu', '湿度/风化程度', 84, 1),
  ('TuShiFenLei', '取样类别', 60, 1),
  ('TuShiHuaFen', '土石划分', 52, 1),
  ('TuShiLeiBie', '岩土等级', 60, 1),
  ('TuShiLeiXing', '土石类型', 52, 1),
  ('TuShiLeiXingXuHao', '岩土等级', 60, 1),
  ('TuYangBianHao', '试样编号', 150, 1),
  ('TuYangXuHao', '试样序号', 48, 1),
  ('TuZhiMiaoShu', '土质描述', 260, 1),
  ('TuZhuangTai', '状态/完整程度', 84, 1),
  ('XiShu', '附加系数', 60, 1),
  ('XiangMu1', '勘察等级', 60, 1),
  ('XiangMuMiaoShu1', '项目名称', 160, 1),
  ('XiangMuMiaoShu2', '试验方法', 110, 1),
  ('XiangMuMingCheng', '取样器名称', 120, 1),
  ('XiangShu', '项数', 40, 1),
  ('XuHao', '类型序号', 90, 1),
  ('YaLiHuaFenXuHao', '压力序号', 48, 1),
  ('YaLiQiShiZhi', '压力起始值(kPa)', 80, 1),
  ('YaLiZhongZhiZhi', '压力终止值(kPa)', 80, 1),
  ('YanShiMiaoShu', '岩质描述', 260, 1),
  ('YuanWeiBianHao', '测试编号', 160, 1),
  ('YuanWeiXuHao', '测试序号', 90, 1),
  ('ZengJiaJiJia1', '增加基价一(元)', 78, 1),
  ('ZengJiaJiJia2', '增加基价二(元)', 78, 1),
  ('ZhongZhiFuHao', '终止符号', 48, 1),
  ('ZhongZhiGaoCheng', '终止高程(m)', 64, 1),
  ('ZhongZhiQiWen', '终止气温(℃)', 64, 1),
  ('ZhuanYeMingCheng', '专业名称', 120, 1),
  ('ZhuanYeXuHao', '专业序号', 48, 1),
  ('ZhunBeiBiLi', '准备比例', 60, 1),
  ('ZuanKongBianHao', '钻孔编号', 72, 1),
  ('ZuanKongXuHao', '钻孔序号', 48, 1),
  ('ZuoYeMiaoShu', '作业描述', 200, 1);

-- ------------------------------------------------------------------ g_DuiZhao
-- Entries are read in stored order. In a coded entry the value comes first, then two
-- blanks, a TAB (char(9)) and the description; the value alone is stored in the cell. Lists tagged in
-- FuJiaXinXi1 are sub-lists: g_TuCeng shows tag 0 for soil rows and tag 1 for rock rows.
-- soil or rock of a layer type (g_TuCeng column 3) and of statistics rows
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'TuShiLeiXing', 1, '1  ' || char(9) || '土', NULL),
  (0, 'TuShiLeiXing', 2, '0  ' || char(9) || '石', NULL);
-- soil or rock of a price row; the beyond-depth row of u_TanJingJJ keeps its step width here
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'TuShiHuaFen', 1, '1  ' || char(9) || '土', NULL),
  (0, 'TuShiHuaFen', 2, '0  ' || char(9) || '石', NULL);
-- soil layers: density (tag 0 serves soil rows)
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'MiShiDu', 1, '松散', '0'),
  (0, 'MiShiDu', 2, '稍密', '0'),
  (0, 'MiShiDu', 3, '中密', '0'),
  (0, 'MiShiDu', 4, '密实', '0');
-- rock layers: hardness (tag 1 serves rock rows)
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'MiShiDu', 1, '极软岩', '1'),
  (0, 'MiShiDu', 2, '软岩', '1'),
  (0, 'MiShiDu', 3, '较软岩', '1'),
  (0, 'MiShiDu', 4, '较硬岩', '1'),
  (0, 'MiShiDu', 5, '坚硬岩', '1');
-- soil layers: state
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'TuZhuangTai', 1, '流塑', '0'),
  (0, 'TuZhuangTai', 2, '软塑', '0'),
  (0, 'TuZhuangTai', 3, '可塑', '0'),
  (0, 'TuZhuangTai', 4, '硬塑', '0'),
  (0, 'TuZhuangTai', 5, '坚硬', '0');
-- rock layers: integrity
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'TuZhuangTai', 1, '极破碎', '1'),
  (0, 'TuZhuangTai', 2, '破碎', '1'),
  (0, 'TuZhuangTai', 3, '较破碎', '1'),
  (0, 'TuZhuangTai', 4, '较完整', '1'),
  (0, 'TuZhuangTai', 5, '完整', '1');
-- soil layers: moisture
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'TuShiDu', 1, '稍湿', '0'),
  (0, 'TuShiDu', 2, '湿', '0'),
  (0, 'TuShiDu', 3, '很湿', '0'),
  (0, 'TuShiDu', 4, '饱和', '0');
-- rock layers: weathering
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'TuShiDu', 1, '全风化', '1'),
  (0, 'TuShiDu', 2, '强风化', '1'),
  (0, 'TuShiDu', 3, '中等风化', '1'),
  (0, 'TuShiDu', 4, '微风化', '1'),
  (0, 'TuShiDu', 5, '未风化', '1');
-- investigation grades of u_JiShuBL (the stored text is the grade itself)
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'XiangMu1', 1, '甲级', '0'),
  (0, 'XiangMu1', 2, '乙级', '0'),
  (0, 'XiangMu1', 3, '丙级', '0');
-- work categories of u_JiShuBL (only these two carry library rows)
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'BiaoZhunXuHao', 1, '0  ' || char(9) || '岩土工程勘察', NULL),
  (0, 'BiaoZhunXuHao', 2, '1  ' || char(9) || '室内试验', NULL);
-- flags
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ShiFouCanYu', 1, '1  ' || char(9) || '参与统计', NULL),
  (0, 'ShiFouCanYu', 2, '0  ' || char(9) || '不参与统计', NULL);
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ShiFouJiuZK', 1, '0  ' || char(9) || '新钻孔', NULL),
  (0, 'ShiFouJiuZK', 2, '1  ' || char(9) || '已有钻孔', NULL);
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ShiFouChuiZhi', 1, '1  ' || char(9) || '垂直孔', NULL),
  (0, 'ShiFouChuiZhi', 2, '0  ' || char(9) || '水平孔或斜孔', NULL);
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ShiFouKengDao', 1, '0  ' || char(9) || '否', NULL),
  (0, 'ShiFouKengDao', 2, '1  ' || char(9) || '是', NULL);
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ShiFouXianLuZuoYe', 1, '0  ' || char(9) || '否', NULL),
  (0, 'ShiFouXianLuZuoYe', 2, '1  ' || char(9) || '是', NULL);
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ShiFouShuiShangZuoYe', 1, '0  ' || char(9) || '否', NULL),
  (0, 'ShiFouShuiShangZuoYe', 2, '1  ' || char(9) || '是', NULL);
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ShiFouYeJianZuoYe', 1, '0  ' || char(9) || '否', NULL),
  (0, 'ShiFouYeJianZuoYe', 2, '1  ' || char(9) || '是', NULL);
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (1, 'ShiFouXianChang', 1, '0  ' || char(9) || '否', NULL),
  (1, 'ShiFouXianChang', 2, '1  ' || char(9) || '是', NULL);
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'TuCengZuanTanLeiXing', 1, '0  ' || char(9) || '一般钻进', NULL),
  (0, 'TuCengZuanTanLeiXing', 2, '1  ' || char(9) || '跟管钻进、泥浆护壁、基岩无水干钻、基岩破碎带钻进取芯', NULL);
-- water kinds of work on water
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ShuiLeiXing', 1, '0  ' || char(9) || '无', NULL),
  (0, 'ShuiLeiXing', 2, '1  ' || char(9) || '滨海', NULL),
  (0, 'ShuiLeiXing', 3, '2  ' || char(9) || '湖江河', NULL),
  (0, 'ShuiLeiXing', 4, '3  ' || char(9) || '塘、沼泽地', NULL),
  (0, 'ShuiLeiXing', 5, '4  ' || char(9) || '积水区（含水稻田）', NULL);
-- site descriptions that count as a complex site (the whole text must match)
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ChangDiMiaoShu', 1, '岩溶', NULL),
  (0, 'ChangDiMiaoShu', 2, '洞穴', NULL),
  (0, 'ChangDiMiaoShu', 3, '泥石流', NULL),
  (0, 'ChangDiMiaoShu', 4, '滑坡', NULL),
  (0, 'ChangDiMiaoShu', 5, '沙漠', NULL),
  (0, 'ChangDiMiaoShu', 6, '山前洪积裙', NULL),
  (0, 'ChangDiMiaoShu', 7, '复杂场地', NULL);
-- sampling kinds of u_QuYangQi
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'TuShiFenLei', 1, '1  ' || char(9) || '取土', NULL),
  (0, 'TuShiFenLei', 2, '2  ' || char(9) || '取石', NULL),
  (0, 'TuShiFenLei', 3, '3  ' || char(9) || '取水', NULL);
-- laboratory kinds: choose the price table
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (1, 'ShiYanLeiXing', 1, '1  ' || char(9) || '土工试验', NULL),
  (1, 'ShiYanLeiXing', 2, '2  ' || char(9) || '水质分析', NULL),
  (1, 'ShiYanLeiXing', 3, '3  ' || char(9) || '岩样加工', NULL),
  (1, 'ShiYanLeiXing', 4, '4  ' || char(9) || '岩石物理力学分析', NULL),
  (1, 'ShiYanLeiXing', 5, '5  ' || char(9) || '岩石化学分析', NULL);
-- bound signs of bands
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'QiShiFuHao', 1, '>=  ' || char(9) || '大于等于起始值', NULL),
  (0, 'QiShiFuHao', 2, '>  ' || char(9) || '大于起始值', NULL);
INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES
  (0, 'ZhongZhiFuHao', 1, '<  ' || char(9) || '小于终止值', NULL),
  (0, 'ZhongZhiFuHao', 2, '<=  ' || char(9) || '小于等于终止值', NULL);
