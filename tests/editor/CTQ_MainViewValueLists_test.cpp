// The table window's coded-value columns: cells show their entries and store numbers, the lists
// follow the classification tables, the value list pane, and the soil/rock rules of g_TuCeng.

#include "TableWindow.h"

#include "editor/CValueListBox.h"

#include <QComboBox>

namespace
{
const std::vector<std::string> kListFixtures = {"coded_lists.sql"};

QComboBox* openCombo(TableWindow& w, int row, const char* field)
{
    w.grid().setCurrentIndex(w.index(row, field));
    w.grid().edit(w.index(row, field));
    for (QComboBox* combo : w.grid().viewport()->findChildren<QComboBox*>()) {
        if (combo->isVisible())
            return combo;
    }
    return nullptr;
}

QStringList entries(TableWindow& w, int row, const char* field)
{
    return w.index(row, field).data(RecordsetTableModel::ValueListRole).toStringList();
}
} // namespace

class CTQ_MainViewValueListsTest : public QObject
{
    Q_OBJECT

private slots:
    void codedColumnShowsItsTextAndStoresTheNumber();
    void typedNumberAndEnterMoveOnAsInAnyCell();
    void valueListPaneShowsTheCurrentColumnsEntries();
    void classificationEditRebuildsItsList();
    void keyColumnOfAClassificationTableOffersNoList();
    void mappedColumnsHaveTheirListAtLoad();
    void complexityFollowsSoilOrRock();
    void layerPropertiesFollowSoilOrRock();
    void levelsDescribeEachRowByItsOwnKind();
    void arrowKeysInAClosedListMoveBetweenRows_data();
    void arrowKeysInAClosedListMoveBetweenRows();
    void altDownOrF4OpensTheList_data();
    void altDownOrF4OpensTheList();
    void altDownOrF4OpensTheListOfACellNotInEdit_data();
    void altDownOrF4OpensTheListOfACellNotInEdit();
    void typingReplacesACodedCellAndOnlyListValuesAreTaken_data();
    void typingReplacesACodedCellAndOnlyListValuesAreTaken();
};

void CTQ_MainViewValueListsTest::codedColumnShowsItsTextAndStoresTheNumber()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    // The stored 1 shows as its entry; the value itself is unchanged.
    QCOMPARE(w.shown(0, "ShiFouChuiZhi"), QStringLiteral("1 垂直孔"));
    QCOMPARE(w.cell(0, "ShiFouChuiZhi"), QStringLiteral("1"));
    QComboBox* combo = openCombo(w, 0, "ShiFouChuiZhi");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QCOMPARE(w.cell(0, "ShiFouChuiZhi"), QStringLiteral("0"));
    QCOMPARE(w.shown(0, "ShiFouChuiZhi"), QStringLiteral("0 水平孔或斜孔"));
    w.grid().setCurrentIndex(w.index(1, "ZuanKongBianHao"));
    QCOMPARE(w.db.value("SELECT ShiFouChuiZhi FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK1'"), std::string("0"));
    QVERIFY(w.messages.shown().empty());
}

void CTQ_MainViewValueListsTest::typedNumberAndEnterMoveOnAsInAnyCell()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.grid().setCurrentIndex(w.index(0, "ShiFouChuiZhi"));
    // The key opens the drop-down with the typed digit; Enter stores it and goes to the next cell.
    QTest::keyClick(&w.grid(), '0');
    QComboBox* combo = nullptr;
    for (QComboBox* c : w.grid().viewport()->findChildren<QComboBox*>())
        if (c->isVisible())
            combo = c;
    QVERIFY(combo);
    QCOMPARE(combo->lineEdit()->text(), QStringLiteral("0"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(w.cell(0, "ShiFouChuiZhi"), QStringLiteral("0"));
    QCOMPARE(w.grid().currentIndex(), w.index(0, "ShiFouJiuZK"));
}

void CTQ_MainViewValueListsTest::valueListPaneShowsTheCurrentColumnsEntries()
{
    TableWindow w({"UPDATE g_ZuanKong SET ShuiLeiXing = 2 WHERE ZuanKongBianHao = 'ZK2'"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    CValueListBox* pane = w.view.GetValueList();
    w.grid().setCurrentIndex(w.index(1, "ShuiLeiXing"));
    QCOMPARE(pane->count(), 5);
    // The entry of the cell's value is selected.
    QCOMPARE(pane->currentItem()->text(), QStringLiteral("2  \t湖江河"));
    QVERIFY(pane->GetHorizontalExtent() > 0);
    // A column without a list empties the pane.
    w.grid().setCurrentIndex(w.index(1, "ZuanKongBianHao"));
    QCOMPARE(pane->count(), 0);

    // A double click on an entry stores its number in the cell.
    w.grid().setCurrentIndex(w.index(1, "ShuiLeiXing"));
    pane->setCurrentRow(4);
    emit pane->itemDoubleClicked(pane->currentItem());
    QCOMPARE(w.cell(1, "ShuiLeiXing"), QStringLiteral("4"));
}

void CTQ_MainViewValueListsTest::classificationEditRebuildsItsList()
{
    TableWindow w({}, kListFixtures);
    QVERIFY(w.ok);
    QVERIFY(w.load("u_KanChaLX", "勘察类型表"));
    w.type(0, "LeiXingMiaoShu2", QStringLiteral("N63.5"));
    // Leaving the row writes it, and the list in g_DuiZhao follows at once.
    w.grid().setCurrentIndex(w.index(1, "XuHao"));
    QCOMPARE(w.db.column("SELECT MingCheng FROM g_DuiZhao WHERE YuMing = 'XuHao' ORDER BY BianHao"),
             (std::vector<std::string>{"1  \t标准贯入试验—N63.5", "2  \t静力触探试验—双桥"}));

    // Another window reads the new list.
    TableWindow tests({}, kListFixtures);
    QVERIFY(tests.ok);
    tests.db.exec("DELETE FROM g_DuiZhao");
    QVERIFY(tests.load("g_YuanWeiCS", "原位测试表"));
    tests.grid().setCurrentIndex(tests.index(0, "XuHao"));
    QCOMPARE(entries(tests, 0, "XuHao"), (QStringList{QStringLiteral("1  \t标准贯入试验"),
                                                      QStringLiteral("2  \t静力触探试验—双桥")}));
    QCOMPARE(tests.shown(0, "XuHao"), QStringLiteral("1 标准贯入试验"));
}

void CTQ_MainViewValueListsTest::keyColumnOfAClassificationTableOffersNoList()
{
    TableWindow w({"INSERT INTO g_DuiZhao (YuMing, BianHao, MingCheng) VALUES ('ShenDuXuHao', 1, '1  ' || char(9) || 'x')"},
                  kListFixtures);
    QVERIFY(w.ok);
    QVERIFY(w.load("u_ShenDuHF", "深度划分表"));
    QVERIFY(entries(w, 0, "ShenDuXuHao").isEmpty());
    w.grid().setCurrentIndex(w.index(0, "ShenDuXuHao"));
    QVERIFY(entries(w, 0, "ShenDuXuHao").isEmpty());
    QCOMPARE(w.view.GetValueList()->count(), 0);
    // Its sign columns do offer theirs.
    QCOMPARE(entries(w, 0, "QiShiFuHao").size(), 2);
}

void CTQ_MainViewValueListsTest::mappedColumnsHaveTheirListAtLoad()
{
    // The depth list as a depth window kept it, and a statistics row of band 3.
    TableWindow w({"INSERT INTO g_ZuanKongTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, TuShiLeiXing, "
                   "TuShiLeiXingXuHao, ShenDuHuaFenXuHao, ShuLiang, DanJia, XiShu, JinE) "
                   "VALUES (1, 0, 1, 1, 1, 3, 10, 25, 1, 250)",
                   "INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng) VALUES "
                   "(0, 'ShenDuXuHao', 1, '1  ' || char(9) || '0.0≤D＜2.0'), "
                   "(0, 'ShenDuXuHao', 2, '3  ' || char(9) || '2.0＜D≤5.5')"},
                  kListFixtures);
    QVERIFY(w.ok);
    // Mend: the statistics window shows the band texts of its rows from the first load, before any
    // cell was entered (the old mapping held only for a window without rows).
    QVERIFY(w.load("g_ZuanKongTJ", "钻孔统计表"));
    QCOMPARE(w.shown(0, "ShenDuHuaFenXuHao"), QStringLiteral("3 2.0＜D≤5.5"));
    // Entering the column rebuilds the list from the project's depth bands.
    w.grid().setCurrentIndex(w.index(0, "ShenDuHuaFenXuHao"));
    QCOMPARE(entries(w, 0, "ShenDuHuaFenXuHao").size(), 4);
    QCOMPARE(w.db.value("SELECT count(*) FROM g_DuiZhao WHERE YuMing = 'ShenDuXuHao'"), std::string("4"));
}

void CTQ_MainViewValueListsTest::complexityFollowsSoilOrRock()
{
    TableWindow w({"INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, TuCengBianHao) "
                   "VALUES (0, 1, 3, NULL, '4')"},
                  kListFixtures);
    QVERIFY(w.ok);
    QVERIFY(w.load("g_TuCeng", "土层表"));
    // Rows: 1 soil, 2 rock, 3 neither.
    w.grid().setCurrentIndex(w.index(0, "JiBieXuHao"));
    QCOMPARE(entries(w, 0, "JiBieXuHao"), (QStringList{QStringLiteral("1  \tⅠ—流塑软土"), QStringLiteral("2  \tⅡ")}));
    w.grid().setCurrentIndex(w.index(1, "JiBieXuHao"));
    QCOMPARE(entries(w, 1, "JiBieXuHao"), QStringList{QStringLiteral("5  \tⅤ—极软岩")});
    QVERIFY(w.messages.shown().empty());
    w.grid().setCurrentIndex(w.index(2, "JiBieXuHao"));
    QCOMPARE(w.messages.texts(), std::vector<std::string>{"请先选择土石类型.\n"});
    QVERIFY(entries(w, 2, "JiBieXuHao").isEmpty());
}

void CTQ_MainViewValueListsTest::layerPropertiesFollowSoilOrRock()
{
    TableWindow w({}, kListFixtures);
    QVERIFY(w.ok);
    QVERIFY(w.load("g_TuCeng", "土层表"));
    // A soil row (土石类型 1) reads the entries tagged "0", a rock row those tagged "1".
    w.grid().setCurrentIndex(w.index(0, "MiShiDu"));
    QCOMPARE(entries(w, 0, "MiShiDu").size(), 4);
    QCOMPARE(entries(w, 0, "MiShiDu").front(), QStringLiteral("松散"));
    w.grid().setCurrentIndex(w.index(1, "MiShiDu"));
    QCOMPARE(entries(w, 1, "MiShiDu").front(), QStringLiteral("极软岩"));
    // The soil/rock column itself offers 土 and 石.
    QCOMPARE(entries(w, 1, "TuShiLeiXing").size(), 2);
}

void CTQ_MainViewValueListsTest::levelsDescribeEachRowByItsOwnKind()
{
    // Regression: after a rock row's level list was built, every row of the column was described
    // by the rock levels ("2 Ⅱ—较软岩" on a soil layer), and a statistics table described a level
    // number that is a soil and a rock level by neither.
    TableWindow w({"INSERT INTO u_YanShiFZCD (GongChengXuHao, BiaoZhunXuHao, JiBieXuHao, JiBieFuHao, YanShiMiaoShu) "
                   "VALUES (1, 0, 2, 'Ⅱ', '较软岩')",
                   "INSERT INTO g_ZuanKongTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, TuShiLeiXing, TuShiLeiXingXuHao) "
                   "VALUES (1, 0, 1, 1, 1), (1, 0, 2, 0, 2), (1, 0, 3, 1, 2)"},
                  kListFixtures);
    QVERIFY(w.ok);
    QVERIFY(w.load("g_TuCeng", "土层表"));
    // Rows: 0 soil level 2, 1 rock level 5.
    w.grid().setCurrentIndex(w.index(0, "JiBieXuHao"));
    QCOMPARE(w.shown(0, "JiBieXuHao"), QStringLiteral("2 Ⅱ"));
    w.grid().setCurrentIndex(w.index(1, "JiBieXuHao"));
    QCOMPARE(w.shown(1, "JiBieXuHao"), QStringLiteral("5 Ⅴ—极软岩"));
    QCOMPARE(w.shown(0, "JiBieXuHao"), QStringLiteral("2 Ⅱ"));
    // A soil layer made rock is described by the rock levels at once.
    QVERIFY(w.model().setData(w.index(0, "TuShiLeiXing"), QStringLiteral("0")));
    QCOMPARE(w.shown(0, "JiBieXuHao"), QStringLiteral("2 Ⅱ—较软岩"));
    w.view.CloseTable();

    // Both lists are in g_DuiZhao now: each row is described by its kind from the load on.
    const struct
    {
        const char* table;
        const char* title;
        const char* field;
        std::vector<QString> shown;
    } cases[] = {
        {"g_TuCeng", "土层表", "JiBieXuHao", {QStringLiteral("2 Ⅱ—较软岩"), QStringLiteral("5 Ⅴ—极软岩")}},
        {"g_ZuanKongTJ", "钻孔统计表", "TuShiLeiXingXuHao",
         {QStringLiteral("1 Ⅰ—流塑软土"), QStringLiteral("2 Ⅱ—较软岩"), QStringLiteral("2 Ⅱ")}},
    };
    for (const auto& c : cases) {
        QVERIFY(w.load(c.table, c.title));
        for (size_t row = 0; row < c.shown.size(); ++row)
            QCOMPARE(w.shown(int(row), c.field), c.shown[row]);
        // Moving through the rows rebuilds the current row's list; no other row changes its text.
        for (size_t row = 0; row < c.shown.size(); ++row) {
            w.grid().setCurrentIndex(w.index(int(row), c.field));
            for (size_t other = 0; other < c.shown.size(); ++other)
                QCOMPARE(w.shown(int(other), c.field), c.shown[other]);
        }
        w.view.CloseTable();
    }
    QVERIFY(w.messages.shown().empty());
}

void CTQ_MainViewValueListsTest::arrowKeysInAClosedListMoveBetweenRows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 1;
    QTest::newRow("Up") << int(Qt::Key_Up) << 2 << 1;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 2;
}

void CTQ_MainViewValueListsTest::arrowKeysInAClosedListMoveBetweenRows()
{
    // Regression: a click opened the cell's list and Down then stepped to the next entry, which
    // was stored (a grade went from 2 to 3) instead of moving to the next row.
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(int, to);
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    const std::string before = w.db.value("SELECT group_concat(ShiFouChuiZhi, '/') FROM g_ZuanKong");
    QComboBox* combo = openCombo(w, from, "ShiFouChuiZhi");
    QVERIFY(combo);
    combo->lineEdit()->setFocus();
    QTest::keyClick(combo->lineEdit(), Qt::Key(key));
    QApplication::processEvents();
    QCOMPARE(w.grid().currentIndex(), w.index(to, "ShiFouChuiZhi"));
    QVERIFY(!w.model().hasPendingEdit());
    QCOMPARE(w.db.value("SELECT group_concat(ShiFouChuiZhi, '/') FROM g_ZuanKong"), before);
    QVERIFY(w.messages.shown().empty());
}

void CTQ_MainViewValueListsTest::altDownOrF4OpensTheList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
}

void CTQ_MainViewValueListsTest::altDownOrF4OpensTheList()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QComboBox* combo = openCombo(w, 0, "ShiFouChuiZhi");
    QVERIFY(combo);
    combo->lineEdit()->setFocus();
    QTest::keyClick(combo->lineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(combo->view()->isVisible());
    // In the open list Down steps through the entries; Enter takes one.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(w.cell(0, "ShiFouChuiZhi"), QStringLiteral("0"));
    QCOMPARE(w.grid().currentIndex().row(), 0);
}

void CTQ_MainViewValueListsTest::altDownOrF4OpensTheListOfACellNotInEdit_data()
{
    altDownOrF4OpensTheList_data();
}

void CTQ_MainViewValueListsTest::altDownOrF4OpensTheListOfACellNotInEdit()
{
    // Regression: on a coded cell reached with the arrow keys (current, not in edit) F4 did
    // nothing and Alt+Down moved to the next row; only F2 and then F4 opened the list.
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.arrowTo("ShiFouChuiZhi");
    QVERIFY(!w.grid().openEditor());
    QTest::keyClick(&w.grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    auto* combo = qobject_cast<QComboBox*>(w.grid().openEditor());
    QVERIFY(combo);
    QTRY_VERIFY(combo->view()->isVisible());
    QCOMPARE(w.grid().currentIndex(), w.index(0, "ShiFouChuiZhi"));
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(w.cell(0, "ShiFouChuiZhi"), QStringLiteral("0"));
    QCOMPARE(w.grid().currentIndex().row(), 0);

    // A cell without a list opens nothing.
    QTest::keyClick(w.keyTarget(), Qt::Key_Escape);
    w.arrowTo("ZuanKongBianHao");
    QTest::keyClick(&w.grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!qobject_cast<QComboBox*>(w.grid().openEditor()));
    QVERIFY(w.messages.shown().empty());
}

void CTQ_MainViewValueListsTest::typingReplacesACodedCellAndOnlyListValuesAreTaken_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    // Regression: over a value outside the list the typed 1 was appended (71) and stored without a word.
    QTest::newRow("typed over a value outside the list")
        << "TuShiLeiXing" << QStringLiteral("7") << QStringLiteral("1") << QStringLiteral("1") << QString();
    QTest::newRow("value outside the list refused")
        << "TuShiLeiXing" << QStringLiteral("1") << QStringLiteral("71") << QStringLiteral("1")
        << QStringLiteral("“土石类型”的数据必须是下拉列表中的一项。");
    QTest::newRow("emptied") << "TuShiLeiXing" << QStringLiteral("1") << QString() << QString() << QString();
    // A list of descriptions alone only suggests words.
    QTest::newRow("description column takes free text")
        << "MiShiDu" << QStringLiteral("松散") << QStringLiteral("稍密~中密") << QStringLiteral("稍密~中密") << QString();
    // The classification table's own key column offers no list and takes any number.
    QTest::newRow("key column typed freely")
        << "TuCengLeiXingXuHao" << QStringLiteral("1") << QStringLiteral("9") << QStringLiteral("9") << QString();
}

void CTQ_MainViewValueListsTest::typingReplacesACodedCellAndOnlyListValuesAreTaken()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    const QByteArray name = field.toUtf8();
    TableWindow w({"UPDATE g_TuCeng SET " + field.toStdString() + " = '" + before.toStdString() +
                   "' WHERE TuCengBianHao = '1'"},
                  kListFixtures);
    QVERIFY(w.ok);
    QVERIFY(w.load("g_TuCeng", "土层表"));
    w.arrowTo(name.constData());
    if (typed.isEmpty()) {
        QTest::keyClick(&w.grid(), Qt::Key_F2);
        QTest::keyClick(w.keyTarget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.keyTarget(), Qt::Key_Delete);
    } else {
        w.typeKeys(typed);
    }
    QCOMPARE(w.editorText(), typed);
    QTest::keyClick(w.keyTarget(), Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(w.cell(0, name.constData()), message.isEmpty() ? stored : before);
    if (message.isEmpty()) {
        QVERIFY(w.messages.shown().empty());
        QTest::keyClick(&w.grid(), Qt::Key_Down);
        QCOMPARE(QString::fromStdString(w.db.value("SELECT " + field.toStdString() +
                                                   " FROM g_TuCeng WHERE TuCengBianHao = '1'")),
                 stored);
    } else {
        QCOMPARE(w.messages.texts(), std::vector<std::string>{message.toStdString()});
    }
}

QTEST_MAIN(CTQ_MainViewValueListsTest)
#include "CTQ_MainViewValueLists_test.moc"
