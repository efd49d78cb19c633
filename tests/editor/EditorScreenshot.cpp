// Saves a picture of an open 钻孔表 window (project rows, Chinese captions, info pane and
// buttons) to the PNG file named by the first argument. With "dropdown" as the second argument
// the 水域类型 cell of a row is being edited with its coded-value list dropped down, and the
// picture is of the whole screen (the list is a window of its own). With "levels" it is a 土层表
// window of soil and rock layers whose grade cell is being edited with the soil levels dropped
// down, after a rock layer's levels were shown. Run it under a display server (Xvfb) or with
// QT_QPA_PLATFORM=offscreen.

#include "EditorTestDatabase.h"

#include "db/FeeSession.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "support/RecordingMessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_screenshot OUTPUT.png [dropdown]\n");
        return 2;
    }
    const std::string mode = argc > 2 ? argv[2] : "";
    const bool levels = mode == "levels";
    const bool dropDown = mode == "dropdown" || levels;
    EditorTestDatabase db(levels ? std::vector<std::string>{"coded_lists.sql"} : std::vector<std::string>{"editor_rows.sql"});
    if (!db.ok()) {
        std::fprintf(stderr, "%s\n", db.error().c_str());
        return 1;
    }
    // A few more holes, so the window shows a page of rows.
    std::string rows;
    const char* sites[] = {"平原", "岩溶", "滑坡", "沙漠", "泥石流"};
    if (levels) {
        rows = "INSERT INTO u_YanShiFZCD (GongChengXuHao, BiaoZhunXuHao, JiBieXuHao, JiBieFuHao, YanShiMiaoShu) VALUES "
               "(1, 0, 3, 'Ⅲ', '软岩');"
               "INSERT INTO u_TuZhiFZCD (GongChengXuHao, BiaoZhunXuHao, JiBieXuHao, JiBieFuHao, TuZhiMiaoShu) VALUES "
               "(1, 0, 3, 'Ⅲ', '可塑状态的粘性土、稍密至中密的砂土');"
               "INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, TuCengBianHao, "
               "JiBieXuHao) VALUES (0, 1, 3, 1, '2', 3), (0, 1, 4, 0, '4-1', 3), (0, 1, 5, 1, '5', 1);";
    }
    for (int i = 4; i <= 18 && !levels; ++i) {
        rows += "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, ShuiWeiShenDu, "
                "ChangDiMiaoShu) VALUES (0, 1, " + std::to_string(i) + ", 'ZK" + std::to_string(i) + "', " +
                std::to_string(0.5 * i) + ", '" + sites[i % 5] + "');";
        rows += "UPDATE g_ZuanKong SET ShuiLeiXing = " + std::to_string(i % 5) + ", ShiFouShuiShangZuoYe = " +
                std::to_string(i % 5 == 0 ? 0 : 1) + " WHERE ZuanKongXuHao = " + std::to_string(i) + ";";
    }
    if (!db.exec(rows)) {
        std::fprintf(stderr, "%s\n", db.error().c_str());
        return 1;
    }

    RecordingMessageService messages;
    FeeSession fee(db.database());
    CTQ_MainView view(db.database(), fee);
    view.setWindowTitle(QString::fromUtf8(levels ? "土层表" : "钻孔表"));
    view.SetMessageService(&messages);
    view.resize(1100, 640);
    view.show();
    CTQ_MainView::TableRequest request;
    request.tableName = levels ? "g_TuCeng" : "g_ZuanKong";
    request.title = levels ? "土层表" : "钻孔表";
    request.projectNo = 1;
    request.projectCode = EditorProjectCode(1);
    const bool loaded = view.LoadTable(request);
    if (dropDown) {
        view.move(0, 0);
        RecordsetTableModel* model = view.GetModel();
        if (levels) {
            // The rock layer's grade cell first: its levels must not describe the soil layers.
            view.GetGrid()->setCurrentIndex(model->index(1, model->findField("JiBieXuHao")));
        }
        const QModelIndex cell = levels ? model->index(2, model->findField("JiBieXuHao"))
                                        : model->index(3, model->findField("ShuiLeiXing"));
        view.GetGrid()->setCurrentIndex(cell);
        view.GetGrid()->scrollTo(cell);
        view.GetGrid()->edit(cell);
        QTimer::singleShot(150, &app, [&] {
            for (QComboBox* combo : view.GetGrid()->viewport()->findChildren<QComboBox*>())
                if (combo->isVisible())
                    combo->showPopup();
        });
    }
    QTimer::singleShot(600, &app, [&] {
        const QPixmap shot = dropDown && QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->grabWindow(0)
                                 : view.grab();
        const bool saved = shot.save(QString::fromLocal8Bit(argv[1]), "PNG");
        std::printf("loaded=%d rows=%d messages=%zu saved=%d font=%s\n", loaded ? 1 : 0,
                    view.GetModel() ? view.GetModel()->rowCount() : -1, messages.shown().size(), saved ? 1 : 0,
                    qPrintable(view.font().family()));
        app.exit(saved && loaded ? 0 : 1);
    });
    return app.exec();
}
