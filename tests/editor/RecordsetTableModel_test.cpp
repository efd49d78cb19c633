// The grid model against a database that refuses a delete: the view hears of a removal only after
// the database has deleted the row, so a refused delete leaves the row count, the view's current
// row and selection, and a pending edit of another row as they were.

#include "EditorTestDatabase.h"

#include "db/CADORecordset.h"
#include "editor/RecordsetTableModel.h"

#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class RecordsetTableModelTest : public QObject
{
    Q_OBJECT

private slots:
    void refusedDeleteLeavesTheViewAsItWas()
    {
        EditorTestDatabase db;
        QVERIFY2(db.ok(), db.error().c_str());
        QVERIFY(db.exec("CREATE TRIGGER keep_first BEFORE DELETE ON g_ZuanKong WHEN old.ZuanKongXuHao = 1 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        CADORecordset rs(&db.database());
        QVERIFY(rs.Open("SELECT * FROM g_ZuanKong WHERE GongChengXuHao = 1 ORDER BY ZuanKongXuHao"));
        RecordsetTableModel model;
        model.setRecordset(&rs);
        QTableView view;
        view.setModel(&model);
        const int rows = model.rowCount();
        QVERIFY(rows >= 3);
        const int code = model.findField("ZuanKongBianHao");
        view.setCurrentIndex(model.index(2, code));
        view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // A pending edit of row 2, not yet written.
        QVERIFY(model.setData(model.index(2, code), QStringLiteral("ZK-改")));

        QSignalSpy aboutToRemove(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy failed(&model, &RecordsetTableModel::commitFailed);
        QVERIFY(!model.removeRows(0, 1));

        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(aboutToRemove.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains("refused"));
        QCOMPARE(view.currentIndex(), model.index(2, code));
        QVERIFY(view.selectionModel()->isRowSelected(0, QModelIndex()));
        QCOMPARE(model.data(model.index(2, code)).toString(), QStringLiteral("ZK-改"));
        QCOMPARE(db.value("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::to_string(rows));
    }

    void deletedRowLeavesOnceTheDatabaseDeletedIt()
    {
        EditorTestDatabase db;
        QVERIFY2(db.ok(), db.error().c_str());
        CADORecordset rs(&db.database());
        QVERIFY(rs.Open("SELECT * FROM g_ZuanKong WHERE GongChengXuHao = 1 ORDER BY ZuanKongXuHao"));
        RecordsetTableModel model;
        model.setRecordset(&rs);
        const int rows = model.rowCount();
        const int code = model.findField("ZuanKongBianHao");
        const QString second = model.data(model.index(1, code)).toString();
        // Each announcement sees the row still there, the count after it one less.
        std::vector<int> countsBefore;
        connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [&] { countsBefore.push_back(model.rowCount()); });
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(countsBefore, std::vector<int>{rows});
        QCOMPARE(model.rowCount(), rows - 1);
        QCOMPARE(model.data(model.index(0, code)).toString(), second);
        QCOMPARE(db.value("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::to_string(rows - 1));
    }

    void anEditOfARowRewrittenElsewhereWritesNothing()
    {
        EditorTestDatabase db;
        QVERIFY2(db.ok(), db.error().c_str());
        CADORecordset rs(&db.database());
        QVERIFY(rs.Open("SELECT * FROM g_ZuanKongTJ WHERE GongChengXuHao = 1 ORDER BY ShunXuHao"));
        RecordsetTableModel model;
        model.setRecordset(&rs);
        // A statistics run rewrites the table: the first row's rowid is now another row's.
        QVERIFY(db.exec("DELETE FROM g_ZuanKongTJ; INSERT INTO g_ZuanKongTJ (GongChengXuHao, BiaoZhunXuHao, "
                        "ShunXuHao, ShuLiang, DanJia, XiShu, JinE) VALUES (1, 0, 1, 7.0, 40.0, 1.0, 280.0)"));
        const int quantity = model.findField("ShuLiang");
        QVERIFY(model.setData(model.index(0, quantity), QStringLiteral("12")));
        QSignalSpy failed(&model, &RecordsetTableModel::commitFailed);
        QVERIFY(!model.commitPendingEdit());
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("记录已被其他程序修改或删除，请刷新后重试。")));
        QCOMPARE(db.value("SELECT ShuLiang || '/' || JinE FROM g_ZuanKongTJ"), std::string("7.0/280.0"));
        QVERIFY(model.hasPendingEdit());
    }

    // A written row names the fields whose stored values it changed, so that the rows following
    // them (a hole's detail rows) can be read again: a value typed again as it was is no change,
    // and a new row changes none.
    void aWrittenRowNamesTheFieldsItChanged()
    {
        EditorTestDatabase db;
        QVERIFY2(db.ok(), db.error().c_str());
        CADORecordset rs(&db.database());
        QVERIFY(rs.Open("SELECT * FROM g_ZuanKong WHERE GongChengXuHao = 1 ORDER BY ZuanKongXuHao"));
        RecordsetTableModel model;
        model.setRecordset(&rs);
        const int number = model.findField("ZuanKongXuHao");
        const QString first = model.data(model.index(0, number), Qt::EditRole).toString();
        const struct
        {
            const char* name;
            bool newRow;
            std::vector<std::pair<const char*, QString>> typed;
            QStringList changed;
        } cases[] = {
            {"number typed as it was", false, {{"ZuanKongXuHao", first}, {"ShuiWeiShenDu", "3.5"}}, {"ShuiWeiShenDu"}},
            {"new number", false, {{"ZuanKongXuHao", "77"}}, {"ZuanKongXuHao"}},
            {"new row", true, {{"BiaoZhunXuHao", "0"}, {"GongChengXuHao", "1"}, {"ZuanKongXuHao", "88"}}, {}},
        };
        for (const auto& c : cases) {
            const int row = c.newRow ? model.appendRow() : 0;
            QVERIFY2(row >= 0, c.name);
            for (const auto& [field, text] : c.typed)
                QVERIFY2(model.setData(model.index(row, model.findField(field)), text), c.name);
            QSignalSpy written(&model, &RecordsetTableModel::rowCommitted);
            QVERIFY2(model.commitPendingEdit(), c.name);
            QCOMPARE(written.count(), 1);
            QCOMPARE(written.at(0).at(1).toStringList(), c.changed);
        }
    }
};

QTEST_MAIN(RecordsetTableModelTest)
#include "RecordsetTableModel_test.moc"
