// Pictures of the program during long work and at its end, into the folder named by the first
// argument: the main window halfway through "全部数据统计" with its progress bar
// (progress_statistics.png); "全部数据统计" while another program holds the fee database's write
// lock, the window painted during the wait (busy_statistics_wait.png, taken by a timer that fires
// inside the wait) and the one message at its end (busy_statistics_message.png); and the box
// that offers a workbook's folder when no program on the desktop opens the workbook
// (no_program_offer.png). The whole screen is taken, so that the window manager's frame shows.
// Run it under a display server with a window manager, e.g.
//   xvfb-run -a -s '-screen 0 1280x1024x24' bash -c 'openbox & sleep 1; shell_longwork_screenshot DIR'

#include "RunningProgram.h"

#include "app/CMakeTableDialog.h"
#include "app/CSumView.h"
#include "app/StatisticsCommand.h"
#include "app/TableWindowCommands.h"
#include "db/GlobalConnections.h"
#include "editor/QtMessageService.h"
#include "export/CStatReportEngine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace
{
bool report(const QString& name, bool saved)
{
    std::printf("%s %s\n", qPrintable(name), saved ? "saved" : "NOT SAVED");
    return saved;
}

// The main frame as the progress display, pictured once the statistics are halfway: what the
// display server shows at that moment, as the work has painted it (the work does not wait for
// the event loop here, so a window left unpainted would show so).
class PicturingProgress : public IProgress
{
public:
    PicturingProgress(CMainFrame* frame, QString file) : m_frame(frame), m_file(std::move(file)) {}
    void ShowProgress() override { m_frame->ShowProgress(); }
    void HideProgress() override { m_frame->HideProgress(); }
    void SetProgressRange(int16_t lower, int16_t upper) override
    {
        m_upper = upper;
        m_frame->SetProgressRange(lower, upper);
    }
    void SetProgressPos(int position) override
    {
        m_frame->SetProgressPos(position);
        if (!m_saved && m_upper > 20 && position >= m_upper / 2)
            m_saved = report("progress_statistics.png",
                             m_frame->screen()->grabWindow(m_frame->winId()).save(m_file, "PNG"));
    }
    void SetProgressText(const std::string& text) override { m_frame->SetProgressText(text); }
    void LayoutProgressBar() override { m_frame->LayoutProgressBar(); }

private:
    CMainFrame* m_frame;
    QString m_file;
    int m_upper = 0;
    bool m_saved = false;
};

// A project large enough for the bar to be seen moving: 400 boreholes of 5 layers.
bool addHoles(RunningProgram& program)
{
    return program.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao, ShiFouCanYu) "
        "SELECT 0, 1, 1000 + i, 'ZKX' || i, 1 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
        "JieShuShenDu, TuCengLeiXingXuHao) SELECT 0, 1, 1001 + (i - 1) / 5, (i - 1) % 5 + 1, ((i - 1) % 5) * 4.0, "
        "((i - 1) % 5) * 4.0 + 4.0, (SELECT MIN(TuCengLeiXingXuHao) FROM g_TuCeng WHERE GongChengXuHao = 1) FROM n;");
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_longwork_screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    // The boxes' buttons as the program words them.
    CTQ_MainApp::InstallQtTranslations();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    RunningProgram program;
    if (!program.openStatisticsProject() || !program.installReports() || !addHoles(program)) {
        std::fprintf(stderr, "the program did not start on the statistics project\n");
        return 1;
    }
    CMainFrame* frame = program.frame();
    frame->ShowWorkspaceBar(true);
    frame->SetStatusPaneText(1, g_strCurProjectName);
    frame->SetStatusPaneText(2, g_strCurProjectCode);
    QTest::qWait(500);

    PicturingProgress progress(frame, QDir(folder).filePath("progress_statistics.png"));
    StatisticsCommand::ComputeAll(program.app->Session(), &progress);

    // Another program holds the write lock: the frame is pictured halfway through the wait, by a
    // timer that can fire only while the wait lets the window's events run.
    const auto screen = [&](const char* name) {
        QTest::qWait(300);
        return report(name, QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name), "PNG"));
    };
    sqlite3* other = nullptr;
    sqlite3_open(program.database().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    program.app->Session().fee.SetBusyTimeout(3000);
    bool waitPictured = false;
    QTimer::singleShot(1500, [&] {
        waitPictured = report("busy_statistics_wait.png", QGuiApplication::primaryScreen()->grabWindow(0).save(
                                                              QDir(folder).filePath("busy_statistics_wait.png"), "PNG"));
    });
    const auto busyResults = StatisticsCommand::ComputeAll(program.app->Session(), frame);
    bool warning = false;
    bool busyPictured = false;
    QTimer::singleShot(500, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            busyPictured = screen("busy_statistics_message.png");
            box->button(QMessageBox::Ok)->click();
        }
    });
    QtMessageService(frame).messageBox(StatisticsCommand::Summary(busyResults, warning), "警告",
                                       IMessageService::Buttons::Ok, IMessageService::Icon::Warning,
                                       IMessageService::Answer::Ok);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    program.app->Session().fee.SetBusyTimeout(5000);
    if (!waitPictured || !busyPictured)
        return 1;

    // A workbook made with no program on this desktop that opens it: the real box, pictured with
    // the whole screen, then answered "否".
    bool offered = false;
    QtMessageService boxes;
    std::optional<FeeSession> reportSession = TableWindowCommands::ReportSession(*program.app, "没有生成Excel文件!");
    if (!reportSession)
        return 1;
    FeeSession& session = *reportSession;
    session.messages = &boxes;
    session.progress = frame;
    CStatReportEngine engine(session, program.app->DesktopOpener());
    QTimer picture;
    QObject::connect(&picture, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!box->text().contains("没有可以打开此类文件的程序")) {
            box->button(box->buttons().contains(box->button(QMessageBox::Yes)) ? QMessageBox::Yes : QMessageBox::Ok)
                ->click();
            return;
        }
        QTest::qWait(500);
        offered = report("no_program_offer.png",
                         QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath("no_program_offer.png"),
                                                                             "PNG"));
        box->button(QMessageBox::No)->click();
    });
    picture.start(300);
    engine.SetProject(g_strCurProjectCode, g_strCurProjectName);
    engine.GenerateTableExcel("g_ZuanKongTJ");
    picture.stop();
    return offered ? 0 : 1;
}
